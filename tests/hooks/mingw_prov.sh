#!/usr/bin/env bash
# Compiles the Windows activity source with mingw-w64 into rastextras.dll (warnings are errors),
# checks that it exports its functions undecorated, and links a small program against it.
set -euo pipefail
gcc="$1" objdump="$2" rot="$3" ut="$4"
mkdir -p "$ut"
flaggor=(-std=c11 -O2 -Wall -Wextra -Wpedantic -Werror -D_WIN32_WINNT=0x0601 -I"$rot")

"$gcc" "${flaggor[@]}" -shared -DRASTEXTRAS_BUILD \
    "$rot/hooks/rastextras_win32.c" "$rot/hooks/rastextras_regler.c" \
    -o "$ut/rastextras.dll" -Wl,--out-implib,"$ut/librastextras.dll.a"

export_tabell="$("$objdump" -p "$ut/rastextras.dll")"
for namn in MouseHook_Start KeyboardHook_Start MouseHook_Stop KeyboardHook_Stop MouseHook_LastInputAge \
    KeyboardHook_LastInputAge; do
    grep -Eq "^[[:space:]]*\[[[:space:]]*[0-9]+\] $namn\$" <<<"$export_tabell" \
        || { echo "rastextras.dll exporterar inte $namn" >&2; exit 1; }
done
if grep -Eq "\] rx_" <<<"$export_tabell"; then
    echo "rastextras.dll exporterar interna funktioner" >&2
    exit 1
fi
grep -q "DLL Name: USER32.dll" <<<"$export_tabell" || { echo "rastextras.dll använder inte user32" >&2; exit 1; }

"$gcc" "${flaggor[@]}" "$rot/tests/hooks/mingw_anvandare.c" -L"$ut" -lrastextras -o "$ut/anvandare.exe"
echo "rastextras.dll: alla exporter, länkbar"
