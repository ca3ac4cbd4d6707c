#!/usr/bin/env bash
# The same user's afternoon: steady typing brings a micro-pause, closed with OK; in Manuell the
# pre-warning blinks with the tray icon and, left alone, skips the exercise; Avstängd stops the
# countdown. The intervals are stored by hand below the settings dialog's ranges (one minute of
# intensive work, three minutes between exercises), so that the afternoon takes about four and a half
# minutes; the rules are the same at any length.
source "$(dirname "$0")/e2e.sh"
e2e_borja dag_eftermiddag
e2e_installningar Intervall=3 mikrointervall=1 mikrokanslighet=10 muskontroll=0 keykontroll=1 timertyp=0 \
    signal=0 varningsfonster=0 modellnamn=Lotta
mikrofonster() { e2e_fonster Mikropaus; }
blinkfonster() {
    e2e_trad | awk '/"Rastino"/ && / 32x32\+/ && index($0, " +1200+40") { print $1; exit }'
}
har_blinkfonster() { [ -n "$(blinkfonster)" ]; }
inget_blinkfonster() { [ -z "$(blinkfonster)" ]; }
ingen_ovning() { e2e_ingen_storlek 559x421; }

e2e_starta
e2e_vanta 10 e2e_har_ikon || e2e_fel "ingen ikon i systemfältet"
start=$(date +%s)
(while :; do xdotool key shift; sleep 2; done) &
SKRIVER=$!
E2E_PIDER+=("$SKRIVER")
disown

# ---- A micro-pause after a minute of intensive work ----
e2e_vanta 90 e2e_har_fonster Mikropaus || e2e_fel "ingen mikropaus efter 90 s"
efter=$(($(date +%s) - start))
e2e_logg "mikropausen kom efter $efter s"
if ! { [ "$efter" -ge 59 ] && [ "$efter" -le 75 ]; }; then
    e2e_fel "mikropausen kom efter $efter s"
fi
sleep 1
e2e_skarmbild 1-mikropaus
xdotool windowactivate --sync "$(mikrofonster)" 2>/dev/null || true
xdotool key Return # OK has the focus
e2e_vanta 5 e2e_inget_fonster Mikropaus || e2e_fel "OK stängde inte mikropausen"
e2e_logg "mikropausen stängd med OK"

# ---- Manuell: the pre-warning waits for a click; left alone it skips the exercise ----
e2e_ikonbild "$E2E_BILDER/ikon-aktiverad.png"
e2e_menyval manuell
e2e_vanta 3 e2e_lagrat_ar Mode 1 || e2e_fel "Manuell lagrades inte"
sleep 0.5
e2e_ikonbild "$E2E_BILDER/ikon-manuell.png"
[ "$(compare -metric AE "$E2E_BILDER/ikon-aktiverad.png" "$E2E_BILDER/ikon-manuell.png" null: 2>&1)" != 0 ] ||
    e2e_fel "Manuell ändrade inte ikonen"
kill "$SKRIVER"
e2e_vanta 140 har_blinkfonster || e2e_fel "ingen förvarning när övningen var inne"
visad=$(date +%s)
e2e_logg "förvarningen kom $((visad - start)) s efter starten"
sleep 0.5
e2e_skarmbild 2-forvarning
# The tray icon blinks while the pre-warning waits: two pictures a second apart take turns.
for i in 1 2 3 4 5; do
    e2e_ikonbild "$E2E_BILDER/blink-$i.png"
    sleep 0.4
done
olika=$(for b in "$E2E_BILDER"/blink-*.png; do convert "$b" rgb:- | md5sum; done | sort -u | wc -l)
[ "$olika" -eq 2 ] || e2e_fel "ikonen blinkar inte under förvarningen ($olika olika bilder)"
e2e_vanta 75 inget_blinkfonster || e2e_fel "förvarningen gav inte upp"
vantade=$(($(date +%s) - visad))
e2e_logg "förvarningen gav upp efter $vantade s"
[ "$vantade" -ge 55 ] || e2e_fel "förvarningen gav upp redan efter $vantade s"
sleep 3
ingen_ovning || e2e_fel "övningen kom fast förvarningen lämnades"
e2e_ikonbild "$E2E_BILDER/ikon-efter-hopp.png"
[ "$(compare -metric AE "$E2E_BILDER/ikon-manuell.png" "$E2E_BILDER/ikon-efter-hopp.png" null: 2>&1)" = 0 ] ||
    e2e_fel "ikonen är inte Manuell efter den överhoppade övningen"
e2e_skarmbild 3-overhoppad
e2e_logg "övningen hoppades över; ikonen är Manuell igen"

# ---- Avstängd: another icon, no countdown ----
e2e_menyval avstangd
e2e_vanta 3 e2e_lagrat_ar Mode 2 || e2e_fel "Avstängd lagrades inte"
sleep 0.5
e2e_ikonbild "$E2E_BILDER/ikon-avstangd.png"
[ "$(compare -metric AE "$E2E_BILDER/ikon-manuell.png" "$E2E_BILDER/ikon-avstangd.png" null: 2>&1)" != 0 ] ||
    e2e_fel "Avstängd ändrade inte ikonen"
e2e_peka_pa_ikon
sleep 1.5
e2e_skarmbild 4-avstangd
kill -0 "$RASTINO_PID" || e2e_fel "programmet slutade"
