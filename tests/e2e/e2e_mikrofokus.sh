#!/usr/bin/env bash
# A micro-pause that comes while the user types leaves the keyboard to the window being typed in,
# and takes the focus at the first pause in typing. Hand-edited mikrointervall=1. About 85 seconds.
source "$(dirname "$0")/e2e.sh"
e2e_borja mikrofokus
e2e_installningar Intervall=180 mikrointervall=1 mikrokanslighet=60 muskontroll=0 keykontroll=1
mikropaus() { e2e_fonster Mikropaus; }
har_mikropaus() { [ -n "$(mikropaus)" ]; }
aktivt_ar() { [ "$(($(e2e_aktivt_fonster)))" = "$1" ]; }

e2e_starta
e2e_vanta 10 e2e_har_ikon || e2e_fel "ingen ikon i systemfältet"

xmessage -name skrivare -title skrivare -geometry 300x100+100+100 "Text" &
E2E_PIDER+=($!)
e2e_vanta 10 e2e_har_fonster skrivare || e2e_fel "skrivfönstret kom inte"
skrivare="$(e2e_fonster skrivare)"
wmctrl -i -a "$skrivare"
e2e_vanta 5 aktivt_ar "$skrivare" || e2e_fel "skrivfönstret blev inte aktivt"

# Steady typing, 25 keys a second with blanks and Enter among them (the activity library then
# reports only every two seconds), until the micro-pause is there. A key that reached it would
# press its OK.
(while :; do xdotool key --delay 40 a space a Return a space a a space a a space a Return a space a a space a; done) &
skrivning=$!
E2E_PIDER+=("$skrivning")
e2e_vanta 90 har_mikropaus || e2e_fel "ingen mikropaus efter en minuts skrivande"
sleep 0.5
e2e_skarmbild 1-under-skrivning
har_mikropaus || e2e_fel "skrivandet stängde mikropausen"
aktivt_ar "$skrivare" || e2e_fel "mikropausen tog fokus mitt i skrivandet"
for _ in 1 2 3; do
    sleep 1
    har_mikropaus || e2e_fel "skrivandet stängde mikropausen"
    aktivt_ar "$skrivare" || e2e_fel "mikropausen tog fokus medan skrivandet pågick"
done
kill "$skrivning"
e2e_vanta 5 aktivt_ar "$(mikropaus)" || e2e_fel "mikropausen tog inte fokus i pausen"
e2e_skarmbild 2-i-pausen
