#!/usr/bin/env bash
# Pictures of the Statistik window over a year of generated history (bench_historik's), in the view
# of 7 days and of 12 weeks, from the real program on Xvfb with the icewm tray:
#   bench/historik/skarmbilder.sh [build folder] [folder for the pictures]
set -euo pipefail
source "$(dirname "$0")/../../tests/e2e/e2e.sh"
BYGG="$(cd "${1:-$ROT/build}" && pwd)"
export RASTINO="$BYGG/app/rastino" RASTINO_DATA="$BYGG/data" E2E_UT="$BYGG/bench"
export RASTINO_INSTALLNINGSGRUPP="$BYGG/tests/support/installningsgrupp"
UT="${2:-$BYGG/bench/statistik}"
GENERATOR="$BYGG/bench/historik/bench_historik"
[ -x "$GENERATOR" ] || { echo "$GENERATOR saknas: bygg först" >&2; exit 1; }
e2e_borja statistikbilder
e2e_installningar
mkdir -p "$XDG_DATA_HOME/Rastino" "$UT"
QT_QPA_PLATFORM=offscreen "$GENERATOR" "$XDG_DATA_HOME/Rastino/historik.sqlite" >&2

e2e_starta
e2e_vanta 10 e2e_har_ikon || e2e_fel "ingen ikon i systemfältet"
e2e_menytangent s # &Statistik
e2e_vanta 10 e2e_har_fonster Statistik || e2e_fel "Statistik öppnade inget fönster"
sleep 1
read -r x y < <(e2e_lage "$(e2e_fonster Statistik)")
bild() {
    e2e_skarmbild "$1"
    convert "$E2E_BILDER/$1.png" -crop "520x340+$x+$y" +repage "$UT/statistik-$1.png"
    e2e_logg "$UT/statistik-$1.png"
}
bild vecka
xdotool mousemove $((x + 196 + 10)) $((y + 36 + 10)) click 1 # 12 veckor
sleep 0.5
bild 12-veckor
