#!/usr/bin/env bash
# Where a DESTDIR install puts the desktop entries, for a few prefixes: the autostart entry goes to
# the system configuration folder that desktops read (/etc/xdg for the prefix /usr).
set -euo pipefail
kalla="$1"
T="$(mktemp -d)"
trap 'rm -rf "$T"' EXIT
fel=0
while read -r prefix autostart; do
    rm -rf "$T/b" "$T/d"
    cmake -S "$kalla" -B "$T/b" -G Ninja -DCMAKE_INSTALL_PREFIX="$prefix" -DRASTINO_TESTS=OFF >"$T/konf.log" 2>&1 \
        || { cat "$T/konf.log"; exit 1; }
    DESTDIR="$T/d" cmake --install "$T/b" --component skrivbord >/dev/null
    for fil in "$autostart/rastino.desktop" "$prefix/share/applications/rastino.desktop"; do
        if [ -f "$T/d$fil" ]; then echo "ok: $prefix: $fil"; else echo "FEL: $prefix: $fil saknas"; fel=1; fi
    done
    echo "   $(cd "$T/d" && find . -type f | sort | tr '\n' ' ')"
done <<'FALL'
/usr /etc/xdg/autostart
/usr/local /usr/local/etc/xdg/autostart
/opt/rastino /etc/opt/rastino/xdg/autostart
FALL
exit $fel
