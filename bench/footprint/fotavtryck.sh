#!/usr/bin/env bash
# The program's footprint as a user feels it, each figure on a line of its own:
#   bench/footprint/fotavtryck.sh [build folder] [idle seconds] [seconds of use]
# Runs the real program on Xvfb with the icewm tray in a temporary HOME, with the generated data.
set -euo pipefail
source "$(dirname "$0")/../../tests/e2e/e2e.sh"
BYGG="$(cd "${1:-$ROT/build}" && pwd)"
VILA="${2:-120}"
ANVAND="${3:-3600}"
export RASTINO="$BYGG/app/rastino" RASTINO_DATA="$BYGG/data" E2E_UT="$BYGG/bench"
e2e_borja fotavtryck
e2e_installningar

# On-CPU time of every thread of a process, in nanoseconds (exact, unlike the tick counts of stat).
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ s += $1 } END { printf "%d", s }'; }
procent() { awk -v ns="$1" -v s="$2" 'BEGIN { printf "%.2f %% of one core", ns / 1e9 / s * 100 }'; }
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
hwm_kb() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }
# Memory of the process's own: private pages, not the shared libraries' pages that other programs
# map too.
privat_kb() { awk '/^Private_(Clean|Dirty):/ { s += $2 } END { print s }' "/proc/$1/smaps_rollup"; }
stoppa() {
    kill -TERM "$RASTINO_PID"
    e2e_vanta_slut 5 || true
}
rad() { printf '%-48s %s\n' "$1" "$2"; }

# Start to icon in the tray, the median of five starts.
tider=()
for _ in 1 2 3 4 5; do
    borjan=$(date +%s%N)
    e2e_starta
    until e2e_har_ikon; do sleep 0.005; done
    tider+=($((($(date +%s%N) - borjan) / 1000000)))
    stoppa
done
rad "start to icon in the tray (median of 5)" "$(printf '%s\n' "${tider[@]}" | sort -n | sed -n 3p) ms"

e2e_starta
e2e_vanta 10 e2e_har_ikon || e2e_fel "ingen ikon"
sleep 3
rad "resident memory after start-up" "$(($(rss_kb "$RASTINO_PID") / 1024)) MB ($(($(privat_kb "$RASTINO_PID") / 1024)) MB private)"

# Idle: the program wakes every 4 s for the micro-pause check. A shell loop that wakes as often shows
# what a wake-up alone costs on this machine.
bash -c 'while sleep 4; do :; done' &
jamfor=$!
fore=$(cpu_ns "$RASTINO_PID")
jfore=$(cpu_ns "$jamfor")
sleep "$VILA"
efter=$(cpu_ns "$RASTINO_PID")
jefter=$(cpu_ns "$jamfor")
kill "$jamfor"
rad "CPU idle in Aktiverad" "$(awk -v ns=$((efter - fore)) -v j=$((jefter - jfore)) -v s="$VILA" \
    'BEGIN { printf "%.2f s per hour (a shell loop waking every 4 s: %.2f s per hour)", ns / 1e9 * 3600 / s, j / 1e9 * 3600 / s }')"

# A flood of input: key presses and wheel turns as fast as xdotool sends them, for 20 seconds, over
# another application's window (not the tray icon, which would take the wheel turns as its own
# events, nor the desktop, where the window manager would switch workspaces).
xmessage -geometry 300x100+300+200 "En annan tillämpning" >/dev/null 2>&1 &
E2E_PIDER+=($!)
disown
sleep 1
xdotool mousemove 450 250
fore=$(cpu_ns "$RASTINO_PID")
xdotool key --repeat 10000 --delay 2 shift >/dev/null 2>&1 &
tangenter=$!
xdotool click --repeat 10000 --delay 2 5 >/dev/null 2>&1 &
klick=$!
sleep 20
kill "$tangenter" "$klick" 2>/dev/null || true
efter=$(cpu_ns "$RASTINO_PID")
rad "CPU under an input flood (20 s)" "$(procent $((efter - fore)) 20)"

# A film playing: "Öva nu" from the menu, then Starta.
fore_rss=$(rss_kb "$RASTINO_PID")
fore_privat=$(privat_kb "$RASTINO_PID")
e2e_menyval 3
sleep 1.5
xdotool key Return
sleep 1
fore=$(cpu_ns "$RASTINO_PID")
sleep 10
efter=$(cpu_ns "$RASTINO_PID")
e2e_skarmbild film
rad "CPU while a film plays (10 s)" "$(procent $((efter - fore)) 10)"
rad "memory while a film plays" "$(($(rss_kb "$RASTINO_PID") / 1024)) MB resident, $(( ($(hwm_kb "$RASTINO_PID") - fore_rss) / 1024 )) MB above idle at the peak, $(( ($(privat_kb "$RASTINO_PID") - fore_privat) / 1024 )) MB more private"
xdotool key Escape
sleep 1

# Fifty exercise windows through the real menu, each closed with Escape.
fore_rss=$(rss_kb "$RASTINO_PID")
for _ in $(seq 50); do
    e2e_menyval 3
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
