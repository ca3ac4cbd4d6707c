#!/usr/bin/env bash
# Runs the Windows activity library under wine: builds a small host with mingw-w64 against the
# rastextras.dll that test_rastextras_mingw made, then lets the host start the hooks, send input with SendInput and count the messages,
# on an Xvfb of its own so that the input never reaches a real desktop. Skipped (77) without wine.
set -euo pipefail
gcc="$1" rot="$2" dll="$3" ut="$4"
wine="$(command -v wine || true)"
if [ -z "$wine" ]; then
    echo "wine saknas: Windows-biblioteket provas inte (installera wine och wine64)"
    exit 77
fi
mkdir -p "$ut"
flaggor=(-std=c11 -O2 -Wall -Wextra -Wpedantic -Werror -D_WIN32_WINNT=0x0601 -I"$rot")
cp "$dll/rastextras.dll" "$ut/"
"$gcc" "${flaggor[@]}" "$rot/tests/hooks/wine_vard.c" -L"$dll" -lrastextras -o "$ut/vard.exe"

# A wine prefix of this test's own, made at the first run and kept; no Mono or Gecko is offered.
export WINEPREFIX="$ut/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cd "$ut"
exec "$rot/tests/hooks/med_xvfb.sh" "$wine" "$ut/vard.exe"
