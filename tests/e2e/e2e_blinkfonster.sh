#!/usr/bin/env bash
# The pre-warning from end to end: with "varningsfonster" on, the small window blinks at the top right
# of the screen when the exercise interval (one minute, stored by hand) has run out, leaves the
# keyboard focus with the application the user is typing in, shows the screen behind its corners, and
# closes after about four seconds before the exercise series. About a minute and a quarter.
source "$(dirname "$0")/e2e.sh"
e2e_borja blinkfonster
e2e_installningar Intervall=1 varningsfonster=1 signal=0 muskontroll=0 keykontroll=0 timertyp=0

plats="+$((1280 - 80))+40"
# The client window at its absolute place (the window manager's frame holds it at +0+0).
blinkfonster() {
    e2e_trad | awk -v p="$plats" '/"Rastino"/ && / 32x32\+/ && index($0, " " p) { print $1; exit }'
}
har_blinkfonster() { [ -n "$(blinkfonster)" ]; }
inget_blinkfonster() { [ -z "$(blinkfonster)" ]; }

# The application the user is typing in.
xmessage -title Skrivfonster -geometry 400x120+100+100 "Har skriver anvandaren." 2>/dev/null &
E2E_PIDER+=($!)
e2e_vanta 5 xdotool search --name '^Skrivfonster$' || e2e_fel "skrivfönstret kom inte"
skriv="$(xdotool search --name '^Skrivfonster$' | head -n 1)"

e2e_starta
e2e_vanta 10 e2e_har_ikon || e2e_fel "ingen ikon i systemfältet"
start=$(date +%s%N)
xdotool windowactivate --sync "$skriv" 2>/dev/null || xdotool windowfocus --sync "$skriv"
fokus="$(xdotool getwindowfocus)"

e2e_vanta 80 har_blinkfonster || e2e_fel "ingen förvarning efter 80 s"
visad=$(date +%s%N)
e2e_logg "förvarningen visades efter $(((visad - start) / 1000000)) ms vid $plats"
# The moment it closes, noted beside the checks below, which may take a while on a busy machine.
(e2e_vanta 10 inget_blinkfonster && date +%s%N >"$E2E_TMP/stangd") &
E2E_PIDER+=($!)
nu_fokus="$(xdotool getwindowfocus)"; [ "$nu_fokus" = "$fokus" ] || e2e_fel "förvarningen tog fokus: $nu_fokus (förut $fokus, förvarningen $(blinkfonster))"

sleep 1
e2e_skarmbild 1-forvarning
nu_fokus="$(xdotool getwindowfocus)"
[ "$nu_fokus" = "$fokus" ] || e2e_fel "förvarningen tog fokus: $nu_fokus (förut $fokus, förvarningen $(blinkfonster))"

e2e_vanta 10 test -s "$E2E_TMP/stangd" || e2e_fel "förvarningen stängdes inte"
stangd_ms=$((($(cat "$E2E_TMP/stangd") - visad) / 1000000))
e2e_logg "förvarningen stängdes efter $stangd_ms ms"
if ! { [ "$stangd_ms" -ge 3500 ] && [ "$stangd_ms" -le 5500 ]; }; then
    e2e_fel "förvarningen stängdes efter $stangd_ms ms"
fi

# Red ground at its left edge; its corner shows what lies beside it on the screen.
bild="$E2E_BILDER/1-forvarning.png"
convert "$bild" -crop 96x72+1168+20 +repage -scale 400% "$E2E_BILDER/2-forvarning-forstorad.png"
[ "$(e2e_farg "$bild" 1201 56)" = "215,30,30" ] || e2e_fel "ingen röd bild: $(e2e_farg "$bild" 1201 56)"
[ "$(e2e_farg "$bild" 1200 40)" = "$(e2e_farg "$bild" 1196 40)" ] ||
    e2e_fel "hörnet visar inte bakgrunden: $(e2e_farg "$bild" 1200 40) mot $(e2e_farg "$bild" 1196 40)"

# The exercise series follows (an exercise window, or the notice that none can be shown).
sleep 1
e2e_skarmbild 3-serien
kill -0 "$RASTINO_PID" || e2e_fel "programmet slutade"
