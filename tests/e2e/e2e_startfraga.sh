#!/usr/bin/env bash
# Started in Avstängd, the program asks whether to activate again: the question stands in the middle
# of the screen (its owner, the main window, is never shown), and Ja activates.
source "$(dirname "$0")/e2e.sh"
e2e_borja startfraga
e2e_installningar Mode=2

e2e_starta
e2e_vanta 15 e2e_har_fonster "Fråga!" || e2e_fel "ingen fråga om Avstängd"
FRAGA="$(e2e_fonster "Fråga!")"
sleep 0.4
e2e_skarmbild 1-fraga
read -r x y < <(e2e_mitt "$FRAGA")
# The screen is 1280 x 800 less the task bar; a box grows a little after Qt has placed it.
[ $(((x - 640) * (x - 640) + (y - 400) * (y - 400))) -le $((80 * 80)) ] ||
    e2e_fel "frågan står vid $x,$y, inte mitt på skärmen"
e2e_svara_ruta "$FRAGA"
e2e_vanta 5 e2e_inget_fonster "Fråga!" || e2e_fel "frågan stängdes inte"
e2e_vanta 5 e2e_lagrat_ar Mode 0 || e2e_fel "Ja aktiverade inte (Mode=$(e2e_lagrat Mode))"
e2e_logg "frågan stod mitt på skärmen och Ja aktiverade"
