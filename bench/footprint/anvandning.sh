#!/usr/bin/env bash
# Memory across use, each figure on a line of its own (the figures of one moment are fotavtryck.sh's):
#   bench/footprint/anvandning.sh [build folder] [seconds of use]
# Runs the real program on Xvfb with the icewm tray in a temporary HOME, with the generated data.
set -euo pipefail
source "$(dirname "$0")/../../tests/e2e/e2e.sh"
BYGG="$(cd "${1:-$ROT/build}" && pwd)"
ANVAND="${2:-3600}"
export RASTINO="$BYGG/app/rastino" RASTINO_DATA="$BYGG/data" E2E_UT="$BYGG/bench"
export RASTINO_INSTALLNINGSGRUPP="$BYGG/tests/support/installningsgrupp"
e2e_borja anvandning
e2e_installningar

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
# Memory of the process's own: private pages, not the shared libraries' pages that other programs
# map too.
privat_kb() { awk '/^Private_(Clean|Dirty):/ { s += $2 } END { print s }' "/proc/$1/smaps_rollup"; }
stoppa() {
    kill -TERM "$RASTINO_PID"
    e2e_vanta_slut 5 || true
}
rad() { printf '%-48s %s\n' "$1" "$2"; }

e2e_starta
e2e_vanta 10 e2e_har_ikon || e2e_fel "ingen ikon"
sleep 3

# Fifty exercise windows through the real menu, each closed with Escape.
fore_rss=$(rss_kb "$RASTINO_PID")
for _ in $(seq 50); do
    e2e_menyval ovanu
    sleep 0.6
    xdotool key Escape
    sleep 0.3
done
rad "resident memory after 50 exercise windows" "$(($(rss_kb "$RASTINO_PID") / 1024)) MB ($(( $(rss_kb "$RASTINO_PID") - fore_rss )) kB more)"
stoppa

# An hour of use: the program started again with short intervals stored by hand (a series of two
# exercises every three minutes after the pre-warning, a micro-pause after a minute of steady
# typing); the user types a little every two seconds, plays the first film of each series to its end
# and closes the second window with Escape, closes every other micro-pause with OK and leaves the
# rest to close by themselves.
e2e_installningar Intervall=3 antalpergang=2 mikrointervall=1 mikrokanslighet=10 muskontroll=0 \
    keykontroll=1 timertyp=0 signal=0 varningsfonster=1
e2e_starta
e2e_vanta 10 e2e_har_ikon || e2e_fel "ingen ikon"
sleep 3
fore_rss=$(rss_kb "$RASTINO_PID")
fore_privat=$(privat_kb "$RASTINO_PID")
ovningar=0 filmer=0 mikro=0 senaste_ovning="" senaste_mikro=""
slut=$(($(date +%s) + ANVAND))
while [ "$(date +%s)" -lt "$slut" ]; do
    xdotool key --repeat 3 --delay 150 shift
    id="$(e2e_fonster_av_storlek 559x421 || true)"
    if [ -n "$id" ] && [ "$id" != "$senaste_ovning" ]; then
        senaste_ovning="$id"
        ovningar=$((ovningar + 1))
        sleep 1
        xdotool windowactivate --sync "$id" 2>/dev/null || true
        if [ $((ovningar % 2)) -eq 1 ]; then
            xdotool key Return # Starta has the focus
            filmer=$((filmer + 1))
        else
            xdotool key Escape
        fi
    fi
    id="$(e2e_fonster Mikropaus || true)"
    if [ -n "$id" ] && [ "$id" != "$senaste_mikro" ]; then
        senaste_mikro="$id"
        mikro=$((mikro + 1))
        if [ $((mikro % 2)) -eq 1 ]; then
            sleep 1
            xdotool windowactivate --sync "$id" 2>/dev/null || true
            xdotool key Return # OK has the focus
        fi
    fi
    sleep 1.5
done
kill -0 "$RASTINO_PID" || e2e_fel "programmet slutade under användningen"
rad "resident memory after $((ANVAND / 60)) minutes of use" "$(($(rss_kb "$RASTINO_PID") / 1024)) MB, $(($(rss_kb "$RASTINO_PID") - fore_rss)) kB more than at its start, $(($(privat_kb "$RASTINO_PID") - fore_privat)) kB more private ($ovningar exercise windows, $filmer films played, $mikro micro-pauses)"
stoppa

# The micro-pause window has no menu item a user can reach: the window loop opens both kinds in
# the real program's setting.
(cd "$E2E_DATA" && "$BYGG/bench/footprint/rastino-fonsterloop" 50) | while read -r r; do rad "window loop" "$r"; done
