#!/usr/bin/env bash
# A pause from the tray: "Pausa" → "30 minuter" gives the pause icon and "Pausad till HH:MM" in the
# tooltip, "Skjut upp nästa övning 10 minuter" moves the countdown by ten minutes, a restart during a
# pause stays paused without the question about Avstängd, and a hand-edited pause one minute ahead ends
# by itself: the mode before it comes back and an exercise follows one interval later.
source "$(dirname "$0")/e2e.sh"
source "$(dirname "$0")/paus_hjalp.sh"
e2e_borja paus
e2e_installningar timertyp=0

e2e_starta
e2e_vanta 10 e2e_har_ikon || e2e_fel "ingen ikon i systemfältet"
e2e_vanta 5 paus_ikon_inte_pausad || e2e_fel "ikonen ritas inte, eller som pausad"

# The countdown, then ten minutes later.
fore="$(paus_las_tips 'om: [0-9]{2}[:.][0-9]{2}[:.][0-9]{2}')" || e2e_fel "nedräkningen gick inte att läsa"
xdotool mousemove 10 10
paus_menyval 4
sleep 0.5
efter="$(paus_las_tips 'om: 00[:.]5[0-9][:.][0-9]{2}')" || e2e_fel "nedräkningen flyttades inte fram"
sek() {
    [[ "$1" =~ ([0-9]{2})[:.]([0-9]{2})[:.]([0-9]{2}) ]] || return 1
    echo $((10#${BASH_REMATCH[1]} * 3600 + 10#${BASH_REMATCH[2]} * 60 + 10#${BASH_REMATCH[3]}))
}
skillnad=$(($(sek "$efter") - $(sek "$fore")))
if [ "$skillnad" -le 570 ] || [ "$skillnad" -gt 600 ]; then
    e2e_fel "uppskjutningen flyttade nedräkningen $skillnad s"
fi
e2e_logg "Skjut upp: nedräkningen $skillnad s senare"
xdotool mousemove 10 10

# The submenu, for the eye.
e2e_oppna_meny || e2e_fel "menyn öppnades inte"
e2e_vanta 5 e2e_meny_syns || e2e_fel "menyn ritades inte"
xdotool key p
sleep 0.5
e2e_skarmbild 1-pausmeny
xdotool key Escape Escape
sleep 0.3

# Pausa → 30 minuter.
slut="$(date -d '+30 min' +%H:%M)"
paus_menyval 0
e2e_vanta 5 paus_ikon_pausad || e2e_fel "ingen pausikon"
[ -n "$(e2e_lagrat pausatill)" ] || e2e_fel "pausatill lagrades inte"
text="$(paus_las_tips "Pausad till [0-9]{2}[:.][0-9]{2}")" || e2e_fel "tooltipen säger inte Pausad till"
[[ "$text" == *"${slut:0:2}"?"${slut:3:2}"* ]] || [[ "$text" == *"$(date -d '+31 min' +%H)"?"$(date -d '+31 min' +%M)"* ]] ||
    e2e_fel "tooltipen säger '$text', inte till $slut"
e2e_skarmbild 2-pausad
e2e_logg "30 minuter: pausikonen och '$text'"
xdotool mousemove 10 10

# A restart during a pause from Avstängd: no question, still paused.
e2e_menyval avsluta
e2e_vanta_slut 5 || e2e_fel "Avsluta gav kod $?"
e2e_installningar timertyp=0 Mode=2 "pausatill=$(date -d '+30 min' '+%Y-%m-%d %H:%M')"
e2e_starta
e2e_vanta 10 e2e_har_ikon || e2e_fel "ingen ikon efter omstarten"
e2e_vanta 5 paus_ikon_pausad || e2e_fel "ingen pausikon efter omstarten"
! e2e_vanta 4 e2e_har_fonster "Fråga!" || e2e_fel "frågan om Avstängd ställdes under en paus"
e2e_lagrat_ar Mode 2 || e2e_fel "Mode blev $(e2e_lagrat Mode)"
e2e_logg "omstart under paus: pausad, ingen fråga"
e2e_menyval avsluta
e2e_vanta_slut 5 || e2e_fel "Avsluta gav kod $?"

# A hand-edited pause 40 seconds ahead, with one-minute intervals.
e2e_installningar timertyp=0 intervall=1 "pausatill=$(date -d '+40 sec' '+%Y-%m-%dT%H:%M:%S')"
e2e_starta
e2e_vanta 10 e2e_har_ikon || e2e_fel "ingen ikon med den korta pausen"
e2e_vanta 5 paus_ikon_pausad || e2e_fel "ingen pausikon med den korta pausen"
e2e_vanta 50 e2e_lagrat_ar pausatill "" || e2e_fel "pausen slutade inte"
slutade=$(date +%s)
e2e_vanta 5 paus_ikon_inte_pausad || e2e_fel "pausikonen stod kvar"
e2e_lagrat_ar Mode 0 || e2e_fel "läget före pausen kom inte tillbaka (Mode=$(e2e_lagrat Mode))"
e2e_har_storlek 559x421 && e2e_fel "en övning kom under pausen"
e2e_vanta 70 e2e_har_storlek 559x421 || e2e_fel "ingen övning efter pausen"
vantat=$(($(date +%s) - slutade))
e2e_skarmbild 3-ovning-efter-pausen
[ "$vantat" -ge 50 ] || e2e_fel "övningen kom $vantat s efter pausen, inte ett intervall"
e2e_logg "den korta pausen slutade av sig själv; övningen kom $vantat s senare"
