#!/usr/bin/env bash
# The program's footprint as a user feels it, beside a bare Qt 6 tray program built with it
# (rastino-nakenfack), in several rounds on one Xvfb with the icewm tray; the medians of the rounds
# as a table with the ratio of the two:
#   bench/footprint/fotavtryck.sh [build folder] [rounds] [idle seconds]
# FOTAVTRYCK_RASTINO and FOTAVTRYCK_DATA measure another build of the program (and its data) with
# this build's yardstick and tools, e.g. the one before a change; the launcher is taken from that
# build too.
#
# - start to icon: from just before the start to the tray mapping the icon in its embedder, read off
#   the X server's events (rastino-ikonvakt), five starts a round; the program's also through the
#   launcher of its build, laid out as an installation is (links to the program and the data), after
#   one start that has made the user's data folder, so that these are ordinary starts;
# - resident memory idle: 5 s after the icon came;
# - CPU idle: the on-CPU time of every thread over the idle seconds, given per 60 s;
# - under input: 30 s of about 230 pointer moves and 20 key presses a second over another
#   application's window (rastino-flod, through XTEST): the CPU time and the wake-ups (context
#   switches of every thread) of the 30 s;
# - after the first text: the tray menu opened once and closed again, 5 s later the resident memory
#   (the first text a program draws brings in the font database, FreeType, HarfBuzz and the fonts);
# - a film (the program only): "Öva nu" with exercise 2 alone (Nicke's film, which moves from 0.8 s
#   to 2.4 s before its first hold), Starta, and 1.5 s later, while the video moves, the resident
#   memory and the libraries mapped, with the CPU from 0.3 s to 2.3 s; then the window closed and
#   35 s later, when the video module has gone, the same again, also set beside the figure after
#   the first text;
# - fifty exercise windows (the program only): after the film, fifty more windows, each opened from
#   the menu, its film cued and the window closed with Escape; 35 s after the last the resident and
#   the anonymous memory beside those 35 s after the film, so that what each window leaves adds up.
set -euo pipefail
source "$(dirname "$0")/../../tests/e2e/e2e.sh"
BYGG="$(cd "${1:-$ROT/build}" && pwd)"
RUNDOR="${2:-4}"
VILA="${3:-60}"
PROGRAM="${FOTAVTRYCK_RASTINO:-$BYGG/app/rastino}"
export RASTINO_DATA="${FOTAVTRYCK_DATA:-$BYGG/data}" RASTINO="$PROGRAM" E2E_UT="$BYGG/bench"
export RASTINO_OVNINGSVAL="$BYGG/tests/support/ovningsval"
export RASTINO_INSTALLNINGSGRUPP="$BYGG/tests/support/installningsgrupp"
NAKEN="$BYGG/bench/footprint/rastino-nakenfack"
STARTARE_KALLA="$(dirname "$PROGRAM")/../tools/rastino"
VAKT="$BYGG/bench/footprint/rastino-ikonvakt"
FLOD="$BYGG/bench/footprint/rastino-flod"
for f in "$PROGRAM" "$NAKEN" "$VAKT" "$FLOD" "$RASTINO_OVNINGSVAL" "$RASTINO_INSTALLNINGSGRUPP"; do
    [ -x "$f" ] || { echo "$f saknas: bygg först (rastino-ikonvakt och rastino-flod behöver libxcb-xtest0-dev)" >&2; exit 1; }
done
e2e_borja fotavtryck
e2e_installningar modellnamn=Nicke
e2e_valj_ovningar 2

# The launcher where an installation puts it, with the program and the data where it looks for them.
STARTARE=""
if [ -f "$STARTARE_KALLA" ]; then
    till_program="$(sed -n 's|^program=\$har/||p' "$STARTARE_KALLA")"
    till_data="$(sed -n 's|^data=\$har/||p' "$STARTARE_KALLA")"
    [ -n "$till_program" ] && [ -n "$till_data" ] || e2e_fel "$STARTARE_KALLA säger inte var programmet och data ligger"
    STARTARE="$E2E_TMP/installerat/bin/rastino"
    mkdir -p "${STARTARE%/*}"
    install -m 755 "$STARTARE_KALLA" "$STARTARE"
    mkdir -p "$(dirname "${STARTARE%/*}/$till_program")" "$(dirname "${STARTARE%/*}/$till_data")"
    ln -s "$PROGRAM" "${STARTARE%/*}/$till_program"
    ln -s "$RASTINO_DATA" "${STARTARE%/*}/$till_data"
fi

# On-CPU time of every thread, in ns (exact, unlike the tick counts of stat).
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ s += $1 } END { printf "%d", s }'; }
vackningar() {
    cat /proc/"$1"/task/*/status | awk '/^(non)?voluntary_ctxt_switches:/ { s += $2 } END { print s }'
}
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
anon_kb() { awk '/^Anonymous:/ { print $2 }' "/proc/$1/smaps_rollup"; }
bibliotek() { grep -oE '/[^ ]+\.so[^ /]*$' "/proc/$1/maps" | sort -u | wc -l; }
median() { printf '%s\n' "$@" | sort -g | awk '{ a[NR] = $1 } END { print NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

# starta <program>: PID and the ms to the icon.
starta() {
    local rad
    rad="$(cd "$E2E_DATA" && "$VAKT" 15 "$1" 2>>"$E2E_TMP/rastino.log")" || e2e_fel "ingen ikon från $1 ($rad)"
    PID="${rad% *}" MS="${rad#* }"
    E2E_PIDER+=("$PID")
}
stoppa() {
    local i
    kill -TERM "$1" 2>/dev/null || return 0
    for ((i = 0; i < 50; i++)); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.1
    done
    kill -KILL "$1" 2>/dev/null || true
}

# fem_starter <figure> <program> [kvar]: five starts to the icon, each a value of the figure; with kvar
# the last goes on running, as PID.
fem_starter() {
    local i
    for i in 1 2 3 4 5; do
        starta "$2"
        lagg "$1" "$MS"
        [ "$i" -lt 5 ] || [ -z "${3:-}" ] || return 0
        stoppa "$PID"
    done
}

# Opens the tray menu of the program with PID $1 by a right click on its icon, and closes it.
meny_en_gang() {
    local f ikon="" x y b h
    for f in $(xdotool search --pid "$1" 2>/dev/null); do
        xwininfo -id "$f" 2>/dev/null | grep -q 'Map State: IsViewable' || continue
        read -r x y b h < <(e2e_geometri "$f") || continue
        [ "$b" -le 64 ] && [ "$h" -le 64 ] && ikon=$f && break
    done
    [ -n "$ikon" ] || e2e_fel "ingen ikon i systemfältet för $1"
    xdotool mousemove $((x + b / 2)) $((y + h / 2)) click 3
    sleep 1
    xdotool key Escape
    xdotool mousemove 500 400
}

# An exercise window from the tray menu, its film cued, closed with Escape.
ett_ovningsfonster() {
    e2e_menyval ovanu
    if ! e2e_vanta 3 e2e_har_storlek 559x421; then
        xdotool key odiaeresis # the menu took the keyboard after the key came
        e2e_vanta 10 e2e_har_storlek 559x421 || e2e_fel "inget övningsfönster"
    fi
    sleep 0.4
    xdotool key Escape
    e2e_vanta 5 e2e_ingen_storlek 559x421 || e2e_fel "övningsfönstret stängdes inte"
}

# Another application's window, where the pointer moves and the keys go.
xmessage -geometry 400x200+300+200 "En annan tillämpning" >/dev/null 2>&1 &
E2E_PIDER+=($!)
disown
sleep 1

declare -A varden
lagg() { varden[$1]="${varden[$1]:-} $2"; }

for ((r = 1; r <= RUNDOR; r++)); do
    for vem in rastino naken; do
        prog="$PROGRAM"
        [ "$vem" = naken ] && prog="$NAKEN"
        if [ "$vem" = rastino ] && [ -n "$STARTARE" ]; then
            if [ "$r" -eq 1 ]; then
                starta "$STARTARE"
                stoppa "$PID"
            fi
            fem_starter startare "$STARTARE"
        fi
        fem_starter "$vem.start" "$prog" kvar
        sleep 5
        lagg "$vem.rss" "$(rss_kb "$PID")"
        lagg "$vem.bibl" "$(bibliotek "$PID")"
        c0=$(cpu_ns "$PID")
        sleep "$VILA"
        lagg "$vem.vila" "$(awk -v ns=$(($(cpu_ns "$PID") - c0)) -v s="$VILA" 'BEGIN { print ns / 1e6 * 60 / s }')"
        c0=$(cpu_ns "$PID") v0=$(vackningar "$PID")
        "$FLOD" 230 20 30 310 210 380 180 >>"$E2E_TMP/flod.txt"
        lagg "$vem.flod" "$(awk -v ns=$(($(cpu_ns "$PID") - c0)) 'BEGIN { print ns / 1e6 }')"
        lagg "$vem.vack" $(($(vackningar "$PID") - v0))
        meny_en_gang "$PID"
        sleep 5
        lagg "$vem.text" "$(rss_kb "$PID")"
        if [ "$vem" = rastino ]; then
            RASTINO_PID="$PID"
            e2e_menyval ovanu
            e2e_vanta 10 e2e_har_storlek 559x421 || e2e_fel "inget övningsfönster"
            sleep 1
            xdotool key Return # Starta has the focus
            sleep 0.3
            c0=$(cpu_ns "$PID")
            sleep 1.2
            lagg film.rss "$(rss_kb "$PID")"
            lagg film.bibl "$(bibliotek "$PID")"
            sleep 0.8
            lagg film.cpu "$(awk -v ns=$(($(cpu_ns "$PID") - c0)) 'BEGIN { print ns / 1e9 / 2.0 * 100 }')"
            [ "$r" -eq 1 ] && e2e_skarmbild film
            xdotool key Escape
            sleep 35
            efter=$(rss_kb "$PID") efter_anon=$(anon_kb "$PID")
            lagg efter.rss "$efter"
            lagg efter.bibl "$(bibliotek "$PID")"
            for ((i = 0; i < 50; i++)); do ett_ovningsfonster; done
            sleep 35
            lagg femtio.rss "$(rss_kb "$PID")"
            lagg femtio.okning $(($(rss_kb "$PID") - efter))
            lagg femtio.anon $(($(anon_kb "$PID") - efter_anon))
        fi
        stoppa "$PID"
    done
    e2e_logg "omgång $r av $RUNDOR klar"
done

m() { median ${varden[$1]}; }
mb() { awk -v k="$(m "$1")" 'BEGIN { printf "%.1f MB", k / 1024 }'; }
kb() { awk -v k="$(m "$1")" 'BEGIN { printf "%+.0f kB", k }'; }
kvot() { awk -v a="$(m "$1")" -v b="$(m "$2")" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "–" }'; }
rad() { printf '| %s | %s | %s | %s |\n' "$1" "$2" "$3" "$4"; }
echo "$(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg) at the end; $RUNDOR rounds, medians; program $PROGRAM"
echo "flood: $(tail -n 1 "$E2E_TMP/flod.txt")"
rad figure Rastino "a bare Qt 6 tray program" ratio
rad --- --- --- ---
rad "start to icon in the tray" "$(m rastino.start) ms" "$(m naken.start) ms" "$(kvot rastino.start naken.start)"
[ -n "$STARTARE" ] &&
    rad "start to icon through the installed launcher" "$(m startare) ms" "$(m naken.start) ms" "$(kvot startare naken.start)"
rad "resident memory idle" "$(mb rastino.rss) ($(m rastino.bibl) libraries mapped)" "$(mb naken.rss) ($(m naken.bibl) libraries mapped)" "$(kvot rastino.rss naken.rss)"
rad "CPU per 60 s idle" "$(printf '%.1f' "$(m rastino.vila)") ms" "$(printf '%.1f' "$(m naken.vila)") ms" \
    "$(kvot rastino.vila naken.vila)"
rad "CPU per 30 s input flood" "$(printf '%.1f' "$(m rastino.flod)") ms" "$(printf '%.1f' "$(m naken.flod)") ms" \
    "$(kvot rastino.flod naken.flod)"
rad "wake-ups per 30 s flood" "$(m rastino.vack)" "$(m naken.vack)" "$(kvot rastino.vack naken.vack)"
over() { awk -v a="$(m "$1")" -v b="$(m "${2:-rastino.rss}")" 'BEGIN { printf "%+.1f MB", (a - b) / 1024 }'; }
rad "resident memory after the tray menu was opened once" "$(mb rastino.text) ($(over rastino.text) over idle)" \
    "$(mb naken.text) ($(over naken.text naken.rss) over idle)" "$(kvot rastino.text naken.text)"
rad "resident memory while a film plays" "$(mb film.rss) ($(over film.rss) over idle; $(m film.bibl) libraries mapped)" – –
rad "CPU while the film's video moves" "$(printf '%.2f' "$(m film.cpu)") % of a core" – –
rad "resident memory 35 s after the film" \
    "$(mb efter.rss) ($(over efter.rss) over idle, $(over efter.rss rastino.text) over the menu once; $(m efter.bibl) libraries mapped)" – –
rad "resident memory 35 s after fifty more exercise windows" \
    "$(mb femtio.rss) ($(kb femtio.okning) over 35 s after the film, anonymous $(kb femtio.anon))" – –
