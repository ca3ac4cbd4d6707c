#!/usr/bin/env bash
# A write-protected exercise file: OK in the settings dialog gives the dialog's own warning that the
# choice could not be saved and why, the dialog stays open and the file is as it was.
source "$(dirname "$0")/e2e.sh"
e2e_borja ovningsval_skrivskydd
e2e_installningar Intervall=45 pagecontrol=Tab1
[ -f "$E2E_DATA/ovn.rsd" ] || e2e_fel "ingen ovn.rsd i datakatalogen"
fore="$(md5sum <"$E2E_DATA/ovn.rsd")"

e2e_starta_skrivskyddad ovn.rsd
e2e_oppna_installningsdialog

# OK lies at 78,368 (75 x 25) in the client area.
e2e_klicka_fram_ruta 115 380 Varning 1-varning
e2e_har_installningsdialog || e2e_fel "dialogen stängdes"
[ "$(md5sum <"$E2E_DATA/ovn.rsd")" = "$fore" ] || e2e_fel "ovn.rsd ändrades"

e2e_svara_ruta "$RUTA"
e2e_vanta 5 e2e_inget_fonster Varning || e2e_fel "varningen stängdes inte"
sleep 0.3
e2e_skarmbild 2-dialogen-kvar
e2e_har_installningsdialog || e2e_fel "dialogen stängdes efter varningen"
kill -0 "$RASTINO_PID" || e2e_fel "programmet avslutades"
e2e_logg "varningen visades, dialogen står kvar och ovn.rsd är orörd"
