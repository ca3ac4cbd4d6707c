#!/usr/bin/env bash
# A first start with nothing stored: the wizard walks through its five pages, Slutför stores the
# choices with the wizard done, the splash follows for its two seconds and the program runs Aktiverad.
source "$(dirname "$0")/e2e.sh"
e2e_borja wizard
[ ! -e "$XDG_CONFIG_HOME/Rastino/Rastino.ini" ] || e2e_fel "inställningsfilen finns redan"

# A click at a point of the wizard's client area.
klicka() {
    xdotool mousemove --window "$WIZARD" "$1" "$2"
    sleep 0.1
    xdotool click 1
    sleep 0.4
}
nasta() { klicka 365 295; }
slutfor() { klicka 451 295; }
# The splash: a visible window of the program of 391 x 151.
splash() { e2e_har_storlek 391x151; }
ingen_splash() { e2e_ingen_storlek 391x151; }

e2e_starta
e2e_vanta 15 e2e_har_fonster "Uppstart av Rastino" || e2e_fel "guiden visades inte"
WIZARD="$(e2e_fonster "Uppstart av Rastino")"
storlek="$(e2e_storlek "$WIZARD")"
[ "$storlek" = "497x316" ] || e2e_fel "guiden är $storlek"
hint="$(e2e_fast_storlek "$WIZARD")" || e2e_fel "guiden kan ändra storlek: $hint"
e2e_har_ikon || e2e_fel "ingen ikon i systemfältet medan guiden visas"
sleep 0.5
e2e_skarmbild 1-sida1

nasta
# The lists take the focus in turn from the buttons; typing replaces the selected text.
xdotool key Tab
xdotool type --delay 60 60
xdotool key Tab
xdotool type --delay 60 3
sleep 0.3
e2e_skarmbild 2-sida2

nasta
xdotool key Tab
xdotool type --delay 60 10
sleep 0.3
e2e_skarmbild 3-sida3

nasta
xdotool key Tab Down Down
sleep 0.3
e2e_skarmbild 4-sida4

nasta
sleep 0.3
e2e_skarmbild 5-sida5
slutfor

# showsplash comes with the wizard's values: the splash follows at once and goes by itself.
e2e_vanta 5 splash || e2e_fel "ingen splash efter guiden"
e2e_skarmbild 6-splash
e2e_inget_fonster "Uppstart av Rastino" || e2e_fel "guiden stängdes inte"
for par in Intervall=60 antalpergang=3 mikrointervall=10 modellnamn=Lotta wizard=1 showsplash=1 \
    signal=1 mikrokanslighet=20 timertyp=1 pagecontrol=Tab1 Nuvarandeovning=1; do
    e2e_vanta 3 e2e_lagrat_ar "${par%%=*}" "${par#*=}" ||
        e2e_fel "${par%%=*} = '$(e2e_lagrat "${par%%=*}")', väntat ${par#*=}"
done
e2e_logg "Slutför lagrade 60, 3, 10, Lotta och wizard=1"
e2e_vanta 5 ingen_splash || e2e_fel "splashen stängdes inte"
e2e_vanta 5 e2e_lagrat_ar Mode 0 || e2e_fel "Mode = '$(e2e_lagrat Mode)', väntat 0 (Aktiverad)"
e2e_peka_pa_ikon
sleep 1
e2e_skarmbild 7-aktiverad
kill -0 "$RASTINO_PID" || e2e_fel "programmet slutade"
e2e_logg "programmet kör i läget Aktiverad"
