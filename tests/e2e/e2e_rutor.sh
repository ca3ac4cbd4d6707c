#!/usr/bin/env bash
# A box of the settings dialog belongs to the dialog: while the help box is open it stands above the
# dialog and in its middle, a click on Avbryt does nothing and the settings file stays as it was, and
# the tray menu still opens. After the box the dialog works again.
source "$(dirname "$0")/e2e.sh"
e2e_borja rutor
e2e_installningar Intervall=45 pagecontrol=Tab1
INI="$XDG_CONFIG_HOME/Rastino/Rastino.ini"

e2e_starta
e2e_oppna_installningsdialog
fore="$(md5sum <"$INI")"

# The "?" of "Intervall för övning" lies at 293,135 in the dialog's client area.
e2e_klicka_fram_ruta 293 135 Rastino 1-hjalpruta
e2e_nara "$RUTA" "$DIALOG" 40 || e2e_fel "hjälprutan står inte mitt på dialogen"

# Avbryt (159,368, 75 x 25) under the box: nothing happens.
e2e_klicka_i "$DIALOG" 196 380
sleep 1
e2e_skarmbild 2-avbryt-under-rutan
e2e_har_installningsdialog || e2e_fel "Avbryt stängde dialogen medan hjälprutan var öppen"
e2e_har_fonster Rastino || e2e_fel "hjälprutan försvann"
[ "$(md5sum <"$INI")" = "$fore" ] || e2e_fel "inställningsfilen ändrades"
e2e_logg "Avbryt under hjälprutan gjorde ingenting"

# The tray menu still opens while the box waits.
e2e_oppna_meny || e2e_fel "menyn öppnades inte medan hjälprutan var öppen"
sleep 0.3
e2e_skarmbild 3-menyn-under-rutan
xdotool key Escape
sleep 0.5

# OK on the box; then the dialog takes the click on Avbryt and closes without saving.
e2e_svara_ruta "$RUTA"
e2e_vanta 5 e2e_inget_fonster Rastino || e2e_fel "hjälprutan stängdes inte"
e2e_har_installningsdialog || e2e_fel "dialogen stängdes med hjälprutan"
e2e_skarmbild 4-efter-rutan
e2e_klicka_i "$DIALOG" 196 380
e2e_vanta 5 e2e_ingen_installningsdialog || e2e_fel "Avbryt stängde inte dialogen"
[ "$(md5sum <"$INI")" = "$fore" ] || e2e_fel "inställningsfilen ändrades vid Avbryt"
kill -0 "$RASTINO_PID" || e2e_fel "programmet avslutades"
e2e_logg "dialogen stängdes med Avbryt, inställningsfilen är orörd"
