#!/usr/bin/env bash
# The splash at start-up for about two seconds, then the three information windows from the tray menu.
source "$(dirname "$0")/e2e.sh"
e2e_borja info
e2e_installningar showsplash=1

splash() { e2e_har_storlek 391x151; }
ingen_splash() { e2e_ingen_storlek 391x151; }
nu_ms() { echo $(($(date +%s%N) / 1000000)); }

e2e_starta
e2e_vanta 15 splash || e2e_fel "ingen splash"
borjan=$(nu_ms)
sleep 0.3
e2e_skarmbild 1-splash
e2e_vanta 6 ingen_splash || e2e_fel "splashen stängdes inte"
visad=$(($(nu_ms) - borjan))
e2e_logg "splashen syntes i $visad ms"
# Seen from the first look that finds it, which a loaded machine may make late.
if ! { [ "$visad" -ge 1000 ] && [ "$visad" -le 4000 ]; }; then
    e2e_fel "splashen syntes i $visad ms, inte omkring 2 s"
fi
e2e_vanta 5 e2e_har_ikon || e2e_fel "ingen ikon"

# Tipsa en vän (the sixth item): Escape asks, Ja closes.
e2e_menyval tips
e2e_vanta 5 e2e_har_fonster "Tipsa en vän om Rastino" || e2e_fel "Tipsa-fönstret öppnades inte"
[ "$(e2e_storlek "$(e2e_fonster "Tipsa en vän om Rastino")")" = "261x288" ] || e2e_fel "fel storlek på Tipsa-fönstret"
sleep 0.5
e2e_skarmbild 2-tipsa
storlek="$(e2e_fast_storlek "$(e2e_fonster "Tipsa en vän om Rastino")")" || e2e_fel "Tipsa-fönstret kan ändra storlek: $storlek"
xdotool key Escape
e2e_vanta 5 e2e_har_fonster "Fråga!" || e2e_fel "ingen fråga vid Escape"
sleep 0.3
e2e_skarmbild 3-tipsa-fraga
xdotool key Return
e2e_vanta 5 e2e_inget_fonster "Tipsa en vän om Rastino" || e2e_fel "Tipsa-fönstret stängdes inte"

# Rastino Online (the seventh): the focus is on Stäng, so Enter closes it.
e2e_menyval online
e2e_vanta 5 e2e_har_fonster "Rastino - Online" || e2e_fel "Online-fönstret öppnades inte"
sleep 0.5
e2e_skarmbild 4-online
storlek="$(e2e_fast_storlek "$(e2e_fonster "Rastino - Online")")" || e2e_fel "Online-fönstret kan ändra storlek: $storlek"
xdotool key Return
e2e_vanta 5 e2e_inget_fonster "Rastino - Online" || e2e_fel "Online-fönstret stängdes inte med Stäng"

# Om Rastino (the eighth): Escape does nothing there, Stäng closes.
e2e_menyval om
e2e_vanta 5 e2e_har_fonster "Om Rastino" || e2e_fel "Om-fönstret öppnades inte"
sleep 0.5
e2e_skarmbild 5-om
storlek="$(e2e_fast_storlek "$(e2e_fonster "Om Rastino")")" || e2e_fel "Om-fönstret kan ändra storlek: $storlek"
e2e_logg "Om Rastino: $storlek"
xdotool key Escape
sleep 0.5
e2e_har_fonster "Om Rastino" || e2e_fel "Escape stängde Om-fönstret"
xdotool mousemove --window "$(e2e_fonster "Om Rastino")" 117 340 click 1
e2e_vanta 5 e2e_inget_fonster "Om Rastino" || e2e_fel "Om-fönstret stängdes inte med Stäng"
kill -0 "$RASTINO_PID" || e2e_fel "programmet slutade"
e2e_logg "de tre informationsfönstren öppnades från menyn och stängdes"
