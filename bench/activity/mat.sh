#!/usr/bin/env bash
# The cost of the activity library: CPU time of a host process and wake-ups of the library's thread
# while there is no input, under a sustained flood of key presses and clicks from xdotool, and in the
# quiet after it. Runs on an Xvfb of its own (with the icewm tray for the real program).
#
#   bench/activity/mat.sh [--program vard|rastino|<path>] [--utan-bibliotek] [--sekunder N] [--takt N]
#
# vard (default): the test host build/tests/hooks/rastextras_vard, which counts what arrives; with
# --utan-bibliotek the same host without the library started, as a baseline (the toolkit's own
# handling of the input, which the library does not cause);
# rastino: build/app/rastino, started in an empty temporary data directory with a temporary HOME.
# --takt: key presses and clicks per second each (default 500); --sekunder: length of each phase
# (default 20). RASTINO_BUILD_DIR chooses the build tree (default build/).
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"
PROGRAM=vard
UTAN=()
SEK=20
TAKT=500
while [ $# -gt 0 ]; do
    case "$1" in
    --program) PROGRAM="$2"; shift 2 ;;
    --utan-bibliotek) UTAN=(--utan-bibliotek); shift ;;
    --sekunder) SEK="$2"; shift 2 ;;
    --takt) TAKT="$2"; shift 2 ;;
    *) echo "okänt argument: $1" >&2; exit 2 ;;
    esac
done
case "$PROGRAM" in
vard) BIN="$BYGG/tests/hooks/rastextras_vard" ;;
rastino) BIN="$BYGG/app/rastino" ;;
*) BIN="$PROGRAM" ;;
esac
[ -x "$BIN" ] || { echo "$BIN saknas: bygg först" >&2; exit 1; }
VACKARE="$BYGG/bench/activity/rastextras_vackare"
for verktyg in Xvfb xdotool; do
    command -v "$verktyg" >/dev/null || { echo "$verktyg saknas" >&2; exit 1; }
done

TMP="$(mktemp -d /tmp/rastino-bench-activity.XXXXXX)"
PIDER=()
stada() {
    local pid
    exec 7>&- 2>/dev/null || true
    for pid in "${PIDER[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$TMP"
}
trap stada EXIT

starta_xvfb 1280x800 || { echo "Xvfb startade inte" >&2; exit 1; }
PIDER+=("$XVFB_PID")

if [ "$PROGRAM" = vard ]; then
    mkfifo "$TMP/in"
    "$BIN" "${UTAN[@]}" <"$TMP/in" >"$TMP/ut" 2>"$TMP/fel" &
    PID=$!
    exec 7>"$TMP/in"
else
    # The real program needs a tray, settings that skip the wizard and splash, and a data directory.
    icewm >/dev/null 2>&1 &
    PIDER+=($!)
    export HOME="$TMP/home" XDG_CONFIG_HOME="$TMP/config" XDG_RUNTIME_DIR="$TMP/run"
    mkdir -p "$HOME" "$XDG_CONFIG_HOME/Rastino" "$XDG_RUNTIME_DIR" "$TMP/data"
    chmod 700 "$XDG_RUNTIME_DIR"
    printf '[Config]\nIntervall=45\nmikrointervall=15\nmikrokanslighet=20\nwizard=1\nshowsplash=0\nMode=0\n' \
        >"$XDG_CONFIG_HOME/Rastino/Rastino.ini"
    sleep 1
    (cd "$TMP/data" && exec "$BIN" >"$TMP/ut" 2>"$TMP/fel") &
    PID=$!
fi
PIDER+=("$PID")

TID=""
for _ in $(seq "$([ ${#UTAN[@]} -eq 0 ] && echo 100 || echo 20)"); do
    for t in /proc/"$PID"/task/*; do
        [ "$(cat "$t/comm" 2>/dev/null)" = rastextras ] && TID="${t##*/}"
    done
    [ -n "$TID" ] && break
    sleep 0.1
done
if [ -z "$TID" ] && [ ${#UTAN[@]} -eq 0 ]; then
    echo "bibliotekets tråd hittades inte i $BIN" >&2
    cat "$TMP/fel" >&2
    exit 1
fi
HZ="$(getconf CLK_TCK)"
PERF_HZ=4000

# CPU time of the whole process in clock ticks (all threads, also ended ones).
process_cpu() { awk '{ print $14 + $15 }' "/proc/$PID/stat"; }
# CPU time of the library's thread in ns, and its context switches (each one a wake-up).
trad_ns() { if [ -n "$TID" ]; then awk '{ print $1 }' "/proc/$PID/task/$TID/schedstat"; else echo 0; fi; }
vaxlingar() {
    [ -n "$TID" ] || { echo 0; return; }
    awk '/^voluntary_ctxt_switches/ { v = $2 } /^nonvoluntary_ctxt_switches/ { n = $2 } END { print v + n }' \
        "/proc/$PID/task/$TID/status"
}

# CPU time in ns of every thread: "tid name ns".
tradar_ns() {
    local t
    for t in /proc/"$PID"/task/*; do
        printf '%s %s %s\n' "${t##*/}" "$(tr ' ' _ <"$t/comm")" "$(awk '{ print $1 }' "$t/schedstat")"
    done
}

# matning <name> <command...>: runs the command (the phase) and prints the figures of the phase,
# the threads of the process by their share of it, and per wake-up of the library's thread.
matning() {
    local namn="$1"
    shift
    local c0 t0 v0 b0 b1 c1 t1 v1 sek
    local perf=""
    tradar_ns >"$TMP/tradar0"
    # Where perf is at hand it samples the library's thread as well: a virtual machine can charge a
    # thread for time in which it did not run, a sampler sees only what ran.
    if [ -n "$TID" ] && command -v perf >/dev/null; then
        perf record -q -F "$PERF_HZ" -t "$TID" -o "$TMP/perf.data" >/dev/null 2>&1 &
        perf=$!
    fi
    c0=$(process_cpu) t0=$(trad_ns) v0=$(vaxlingar) b0=$(date +%s%N)
    "$@"
    c1=$(process_cpu) t1=$(trad_ns) v1=$(vaxlingar) b1=$(date +%s%N)
    tradar_ns >"$TMP/tradar1"
    local prov=""
    if [ -n "$perf" ]; then
        kill -INT "$perf" 2>/dev/null || true
        wait "$perf" 2>/dev/null || true
        prov="$(perf report -i "$TMP/perf.data" --stdio 2>/dev/null | awk '/^# Samples:/ { print $3; exit }')"
    fi
    sek=$(awk -v a="$b0" -v b="$b1" 'BEGIN { printf "%.2f", (b - a) / 1e9 }')
    awk -v s="$sek" 'NR == FNR { fore[$1] = $3; next } {
        d = $3 - fore[$1]; if (d > 0) printf "    tråd %-8s %-16s %7.4f %%\n", $1, $2, 100 * d / 1e9 / s }' \
        "$TMP/tradar0" "$TMP/tradar1" | sort -k4 -rn -t' ' >"$TMP/fordelning"
    awk -v n="$namn" -v s="$sek" -v c=$((c1 - c0)) -v hz="$HZ" -v t=$((t1 - t0)) -v v=$((v1 - v0)) 'BEGIN {
        printf "%-16s %7.2f s  process %6.3f %% av en kärna  tråd %7.4f %%  väckningar %6d (%.2f/s)\n",
            n, s, 100 * c / hz / s, 100 * t / 1e9 / s, v, v / s
        if (v > 0) printf "    %.1f µs per väckning av bibliotekets tråd\n", t / 1e3 / v }'
    if [ -n "$prov" ]; then
        awk -v p="$prov" -v hz="$PERF_HZ" -v s="$sek" -v v=$((v1 - v0)) 'BEGIN {
            ms = 1000 * p / hz; printf "    perf: %d prov = %.1f ms körning, %.4f %% av en kärna", p, ms, ms / 10 / s
            if (v > 0) printf ", %.1f µs per väckning", 1000 * ms / v; print "" }'
    fi
    cat "$TMP/fordelning"
}

tystnad() { sleep "$SEK"; }
flod() {
    local n=$((TAKT * SEK)) delay
    delay=$(awk -v t="$TAKT" 'BEGIN { d = 1000 / t; print (d < 1 ? 1 : int(d)) }')
    local b0 b1
    b0=$(date +%s%N)
    # A second's worth of keys per xdotool call keeps its command line short.
    local tangenter
    tangenter="$(awk -v n="$TAKT" 'BEGIN { for (i = 0; i < n; i++) printf "a "; }')"
    xdotool mousemove 640 60
    (
        for ((i = 0; i < SEK; i++)); do
            # shellcheck disable=SC2086
            xdotool key --delay "$delay" $tangenter
        done
    ) &
    local k=$!
    xdotool click --repeat "$n" --delay "$delay" 1 &
    local m=$!
    # Beside the flood, a thread that only wakes up as often as the library's thread may (four
    # notifications a second of each kind, each with a wake-up to listen again).
    local r=""
    if [ -x "$VACKARE" ]; then
        "$VACKARE" 16 "$SEK" >"$TMP/referens" &
        r=$!
    fi
    wait "$k" "$m"
    b1=$(date +%s%N)
    if [ -n "$r" ]; then
        wait "$r"
        sed 's/^/    /' "$TMP/referens" >&2
    fi
    awk -v n="$n" -v a="$b0" -v b="$b1" 'BEGIN {
        s = (b - a) / 1e9; printf "flod: %d tangenttryck och %d klick på %.1f s (%.0f/s var)\n", n, n, s, n / s }' >&2
}

echo "program: $BIN ${UTAN[*]} (pid $PID, bibliotekets tråd ${TID:-ingen}), Xvfb $DISPLAY, $(nproc) kärnor"
sleep 2
matning "ingen indata" tystnad
matning "flod" flod
sleep 1
matning "tyst efter flod" tystnad

if [ "$PROGRAM" = vard ]; then
    exec 7>&-
    wait "$PID" || true
    echo "värden tog emot: $(cat "$TMP/ut" | grep '^mus=')"
fi
