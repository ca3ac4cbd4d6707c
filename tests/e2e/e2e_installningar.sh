#!/usr/bin/env bash
# The settings dialog from the real tray menu: each page shown, an interval typed and applied with OK
# reaches the settings file, and the tray's countdown starts from it.
source "$(dirname "$0")/e2e.sh"
e2e_borja installningar
e2e_installningar Intervall=45 timertyp=0 pagecontrol=Tab1

# A key for the dialog, and a moment for it to repaint.
tangent() {
    xdotool key "$@"
    sleep 0.4
}

e2e_starta
e2e_vanta 10 e2e_har_ikon || e2e_fel "ingen ikon i systemfältet"

e2e_menyval installningar
e2e_vanta 5 e2e_har_installningsdialog || e2e_fel "inställningarna öppnades inte"
DIALOG="$(e2e_installningsdialog)"
geometri="$(e2e_storlek "$DIALOG")"
[ "$geometri" = "321x401" ] || e2e_fel "dialogen är $geometri"
hint="$(e2e_fast_storlek "$DIALOG")" || e2e_fel "dialogen kan ändra storlek: $hint"
sleep 0.4
e2e_skarmbild 1-paminnelse

# The focus starts on the page tabs; Tab enters the interval field with its text selected.
tangent Tab
xdotool type --delay 80 "20"
sleep 0.3
e2e_skarmbild 2-intervall-20

# Ctrl+Tab switches the pages; on "Övningar" the focus goes to the exercise list, where Ctrl+Tab
# switches the inner pages.
tangent ctrl+Tab
e2e_skarmbild 3-ovningar
tangent ctrl+Tab
e2e_skarmbild 4-prioritet
tangent ctrl+shift+Tab Tab
tangent ctrl+Tab
e2e_skarmbild 5-avancerat

# OK lies at 78,368 (75 x 25) in the client area.
e2e_klicka_i "$DIALOG" 115 380
e2e_vanta 5 e2e_ingen_installningsdialog || e2e_fel "OK stängde inte dialogen"
e2e_vanta 3 e2e_lagrat_ar Intervall 20 || e2e_fel "Intervall är $(e2e_lagrat Intervall), inte 20"
e2e_lagrat_ar pagecontrol Tab4 || e2e_fel "sidan som visades sist är $(e2e_lagrat pagecontrol)"
e2e_lagrat_ar mikrointervall 15 || e2e_fel "mikrointervall ändrades till $(e2e_lagrat mikrointervall)"
e2e_logg "Intervall=20 och pagecontrol=Tab4 sparades"

# The countdown restarted from the new interval: the tooltip reads just under 00:20:00.
e2e_peka_pa_ikon
e2e_vanta 5 e2e_tips_synligt || e2e_fel "ingen nedräkning vid hovring"
sleep 0.3
e2e_skarmbild 6-nedrakning
