#!/usr/bin/env bash
# korvag_prov.sh <executable>...: each finds librastextras.so through a run path relative to itself
# ($ORIGIN), and its run path has no entry that the loader takes relative to the working directory
# (an empty or a relative one): the program runs in its data directory.
set -euo pipefail
fel=0
for prog in "$@"; do
    rad="$(readelf -d "$prog" | grep -E '\((RUNPATH|RPATH)\)' || true)"
    if [ -z "$rad" ]; then
        echo "$prog: ingen körväg" >&2
        fel=1
        continue
    fi
    korvag="$(sed -E 's/.*\[(.*)\].*/\1/' <<<"$rad")"
    bra=1 hittad=0
    # A ':' at either end or two in a row is an empty entry.
    case ":$korvag:" in
    *::*) echo "$prog: tom post i körvägen [$korvag]: arbetskatalogen genomsöks" >&2; bra=0 ;;
    esac
    IFS=':' read -r -a poster <<<"$korvag"
    for post in "${poster[@]}"; do
        case "$post" in
        '') ;;
        \$ORIGIN | \$ORIGIN/*)
            katalog="$(dirname "$(readlink -f "$prog")")${post#\$ORIGIN}"
            [ -e "$katalog/librastextras.so" ] && hittad=1 ;;
        /*) ;;
        *) echo "$prog: relativ post '$post' i körvägen [$korvag]" >&2; bra=0 ;;
        esac
    done
    [ "$hittad" -eq 1 ] || { echo "$prog: librastextras.so nås inte genom \$ORIGIN [$korvag]" >&2; bra=0; }
    if [ "$bra" -eq 1 ]; then echo "$prog: [$korvag]"; else fel=1; fi
done
exit "$fel"
