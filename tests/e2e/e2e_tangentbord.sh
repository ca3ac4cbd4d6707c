#!/usr/bin/env bash
# The keyboard alone: the first-run wizard driven with Return, Tab, arrows and Space to its last page,
# where Enter twice saves the choices (the focus is on Slutför, not Avbryt); then the settings dialog,
# opened from the tray menu, driven the same way over three pages and saved with OK. Neither window
# has access keys, so none are pressed. The settings file holds what was chosen.
source "$(dirname "$0")/e2e.sh"
e2e_borja tangentbord
[ ! -e "$XDG_CONFIG_HOME/Rastino/Rastino.ini" ] || e2e_fel "inställningsfilen finns redan"

# Keys in turn; the program takes them in the order they come, page changes included.
tangent() { xdotool key --delay 60 "$@"; }
skriv() { xdotool type --delay 60 "$1"; }
# The window with this id holds the keyboard.
aktivt() { e2e_vanta 5 e2e_aktivt_ar "$1" || e2e_fel "$2 fick inte tangentbordet"; }

e2e_starta
e2e_vanta 15 e2e_har_fonster "Uppstart av Rastino" || e2e_fel "guiden visades inte"
WIZARD="$(e2e_fonster "Uppstart av Rastino")"
aktivt "$WIZARD" guiden

# Page 1, the focus on Nästa. Page 2: the interval one step down its list (45 to 50), the exercises
# per break one step (1 to 2), then back over Avbryt and Föregående to Nästa.
tangent Return
tangent Tab Down Tab Down Tab Tab Tab Return
# Page 3: the micro-pause one step up (15 to 10), back to Nästa.
tangent Tab Up shift+Tab Return
# Page 4: past the chosen radio button and Nicke's picture to Lotta's, which Space chooses and hands
# the focus to her radio button; from there over both pictures, Avbryt and Föregående to Nästa.
tangent Tab Tab Tab space Tab Tab Tab Tab Tab Return
sleep 0.3
e2e_skarmbild 1-guiden-sida5
# Page 5: the focus is on Slutför; a second Enter lands on whatever comes next.
tangent Return Return
e2e_vanta 5 e2e_inget_fonster "Uppstart av Rastino" || e2e_fel "Enter på sista sidan stängde inte guiden"
for par in Intervall=50 antalpergang=2 mikrointervall=10 modellnamn=Lotta wizard=1; do
    e2e_vanta 3 e2e_lagrat_ar "${par%%=*}" "${par#*=}" ||
        e2e_fel "guiden: ${par%%=*} = '$(e2e_lagrat "${par%%=*}")', väntat ${par#*=}"
done
! e2e_har_fonster "Fråga!" || e2e_fel "Enter på sista sidan frågade om att avbryta"
e2e_logg "guiden med tangentbordet: 50, 2, 10, Lotta sparade med Enter två gånger"
e2e_vanta 10 e2e_ingen_storlek 391x151 || e2e_fel "splashen stängdes inte"

e2e_oppna_installningsdialog
aktivt "$DIALOG" inställningarna
# Påminnelse, from the tab bar: the interval typed over its selected text, "endast efter klockan" by
# arrow, Ljudsignal (on from the wizard) off; six steps back to the tab bar.
tangent Tab
skriv 20
tangent Tab Down Tab Tab Tab Tab space
sleep 0.3
e2e_skarmbild 2-paminnelse
tangent shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
# Övningar takes the focus to its list; two steps back reach the tab bar again, then Avancerat:
# "Nollställ timer efter" 30, the splash (on from the wizard) off, back to the tab bar.
tangent Right shift+Tab shift+Tab Right
tangent Tab Tab Tab
skriv 30
tangent Tab Tab space
sleep 0.3
e2e_skarmbild 3-avancerat
tangent shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
# Arbetstid: on, Monday from one hour later; back over the tab bar, Verkställ and Avbryt to OK.
tangent Right Tab space Tab Tab Up
sleep 0.3
e2e_skarmbild 4-arbetstid
tangent shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab space
e2e_vanta 5 e2e_ingen_installningsdialog || e2e_fel "OK stängde inte inställningarna"
for par in Intervall=20 timertyp=0 signal=0 mikrokanslighet=30 showsplash=0 arbetstid=1 \
    arbetstidman=09:00-17:00 pagecontrol=TabArbetstid mikrointervall=10 modellnamn=Lotta; do
    e2e_vanta 3 e2e_lagrat_ar "${par%%=*}" "${par#*=}" ||
        e2e_fel "inställningarna: ${par%%=*} = '$(e2e_lagrat "${par%%=*}")', väntat ${par#*=}"
done
kill -0 "$RASTINO_PID" || e2e_fel "programmet slutade"
e2e_logg "inställningarna med tangentbordet: 20, klockan, utan ljud och splash, 30 s, arbetstid 09:00"
