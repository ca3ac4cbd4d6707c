#!/usr/bin/env bash
# Exercise breaks from end to end with the generated data: "&Öva nu" from the real tray menu opens the
# exercise window with its film, text, name and position picture; "Starta" plays the film (two
# screenshots a second apart differ in the video area) until the gauge is full and the window closes
# by itself; with "antalpergang" 2 the second window follows; "Skjut upp" minimizes a window that
# blinks until it is restored with its film cued again; Avbryt in a first window ends the series.
# About a minute.
source "$(dirname "$0")/e2e.sh"
e2e_borja ovning
if ! { [ -e "$E2E_DATA/film.rsd" ] && [ -e "$E2E_DATA/mpeg" ]; }; then
    e2e_fel "de genererade data saknas ($RASTINO_DATA)"
fi
e2e_installningar Intervall=180 mikrointervall=60 antalpergang=2 modellnamn=Nicke timertyp=0

# Only exercise 2 selected, so that every window shows its film "mpeg/2.m1v" (Nicke, 21.6 s, still
# for its first 2.7 s of exercise time only after that).
e2e_valj_ovningar 2

ovningsfonster() { e2e_fonster_av_storlek 559x421; }
har_ovningsfonster() { [ -n "$(ovningsfonster)" ]; }
inget_ovningsfonster() { [ -z "$(ovningsfonster)" ]; }
annat_ovningsfonster() { local id; id="$(ovningsfonster)" && [ "$id" != "$1" ]; }
# The window has closed (another may already stand in its place).
borta() { [ "$(ovningsfonster)" != "$1" ]; }
# "x y" of the window's client area on the screen.
har_innehall() { awk -v s="$(e2e_spridning "$1" "$2")" 'BEGIN { exit !(s > 0.02) }'; }
skillnad() { compare -metric AE -crop "$3" "$1" "$2" null: 2>&1 || true; }
klicka() { xdotool mousemove "$1" "$2" click 1; }

e2e_starta
e2e_vanta 10 e2e_har_ikon || e2e_fel "ingen ikon i systemfältet"

# ---- A series of two: the first runs to its end ----
e2e_menyval ovanu
e2e_vanta 10 har_ovningsfonster || e2e_fel "Öva nu öppnade inget övningsfönster"
forsta="$(ovningsfonster)"
read -r x y < <(e2e_lage "$forsta")
e2e_logg "övningsfönstret vid $x,$y"
hint="$(e2e_fast_storlek "$forsta")" || e2e_fel "övningsfönstret kan ändra storlek: $hint"
sleep 1.5
e2e_skarmbild 1-koad
bild="$E2E_BILDER/1-koad.png"
[ "$(e2e_farg "$bild" $((x + 2)) $((y + 2)))" = "0,100,100" ] || e2e_fel "bakgrunden är $(e2e_farg "$bild" $((x + 2)) $((y + 2)))"
# Film 2 is 288 x 320: Panel2 (4, 11) + the video area (175 - 144, 347 - 320), inside its border.
video="284x316+$((x + 4 + 31 + 2))+$((y + 11 + 27 + 2))"
har_innehall "$bild" "$video" || e2e_fel "videoytan är tom"
har_innehall "$bild" "165x130+$((x + 372))+$((y + 29))" || e2e_fel "ingen instruktionstext"
har_innehall "$bild" "70x14+$((x + 15))+$((y + 5))" || e2e_fel "inget övningsnamn i fliken"
har_innehall "$bild" "113x113+$((x + 439))+$((y + 168))" || e2e_fel "ingen lägesbild"
convert "$bild" -crop "559x421+$x+$y" +repage "$E2E_BILDER/2-fonstret.png"

klicka $((x + 393)) $((y + 308)) # Starta
sleep 0.3
e2e_skarmbild 3-spelar
sleep 1
e2e_skarmbild 4-spelar
andrat=$(skillnad "$E2E_BILDER/3-spelar.png" "$E2E_BILDER/4-spelar.png" "$video")
e2e_logg "videoytan: $andrat bildpunkter ändrade på en sekund"
[ "${andrat%% *}" -gt 200 ] 2>/dev/null || e2e_fel "figuren rör sig inte ($andrat)"
startad=$(date +%s)

e2e_vanta 40 borta "$forsta" || e2e_fel "övningen tog inte slut av sig själv"
sekunder=$(($(date +%s) - startad))
e2e_logg "första övningen stängde sig själv efter $sekunder s"
[ "$sekunder" -ge 19 ] || e2e_fel "övningen stängdes redan efter $sekunder s (Langd 21,6 s)"
e2e_vanta 10 annat_ovningsfonster "$forsta" || e2e_fel "det andra fönstret i serien kom inte"
andra="$(ovningsfonster)"
e2e_logg "det andra fönstret kom: $andra"
sleep 1
e2e_skarmbild 5-andra
# Escape ends only this exercise; it was the last of the series.
xdotool windowactivate --sync "$andra" key Escape || xdotool key Escape
e2e_vanta 10 borta "$andra" || e2e_fel "Escape stängde inte det andra fönstret"
sleep 2
inget_ovningsfonster || e2e_fel "ett tredje fönster kom"
e2e_lagrat_ar Nuvarandeovning 2 || e2e_fel "Nuvarandeovning sparades som $(e2e_lagrat Nuvarandeovning)"

# ---- A second series: "Skjut upp" and back, then Avbryt ends the series ----
e2e_menyval ovanu
e2e_vanta 10 har_ovningsfonster || e2e_fel "Öva nu öppnade inget fönster den andra gången"
tredje="$(ovningsfonster)"
read -r x y < <(e2e_lage "$tredje")
sleep 1
klicka $((x + 457)) $((y + 308)) # Skjut upp
minimerat() { xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state: Iconic'; }
bradskande() { xprop -id "$1" WM_HINTS 2>/dev/null | grep -q 'urgency hint bit is set'; }
e2e_vanta 5 minimerat "$tredje" || e2e_fel "Skjut upp minimerade inte fönstret"
e2e_vanta 3 bradskande "$tredje" || e2e_fel "det minimerade fönstret blinkar inte"
e2e_skarmbild 6-uppskjuten
xdotool windowactivate --sync "$tredje" 2>/dev/null || xdotool windowmap "$tredje"
e2e_vanta 5 har_ovningsfonster || e2e_fel "fönstret kom inte tillbaka"
sleep 1.5
e2e_skarmbild 7-tillbaka
har_innehall "$E2E_BILDER/7-tillbaka.png" "$video" || e2e_fel "filmen köades inte igen"
bradskande "$tredje" && e2e_fel "fönstret blinkar fortfarande"
e2e_logg "Skjut upp: minimerat, blinkande, tillbaka med filmen köad"
klicka $((x + 522)) $((y + 308)) # Avbryt
e2e_vanta 10 borta "$tredje" || e2e_fel "Avbryt stängde inte fönstret"
sleep 3
inget_ovningsfonster || e2e_fel "serien gick vidare efter Avbryt"
e2e_skarmbild 8-avbruten
kill -0 "$RASTINO_PID" || e2e_fel "programmet slutade"
e2e_har_ikon || e2e_fel "ikonen försvann"
e2e_logg "Avbryt avslutade serien"
