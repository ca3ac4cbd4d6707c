#!/usr/bin/env bash
# A fresh installation into a temporary prefix, started through its launcher in a temporary HOME:
# the per-user data directory is made, the icon docks, a film plays from the installed module and
# data, and nothing of the build tree is mapped into the program. About twenty seconds.
source "$(dirname "$0")/e2e.sh"
e2e_borja installation
BYGG="$(cd "$(dirname "$RASTINO")/.." && pwd)"
PREFIX="$E2E_TMP/prefix"
cmake --install "$BYGG" --prefix "$PREFIX" >"$E2E_TMP/install.log" 2>&1 || e2e_fel "cmake --install misslyckades"
for fil in bin/rastino lib/rastino/rastino lib/rastino/librastextras.so lib/rastino/librastino_video.so \
    share/rastino/data/ovn.rsd share/rastino/data/film.rsd share/applications/rastino.desktop \
    share/icons/hicolor/48x48/apps/rastino.png etc/xdg/autostart/rastino.desktop; do
    [ -e "$PREFIX/$fil" ] || e2e_fel "installationen saknar $fil"
done
grep -q '^Exec=rastino' "$PREFIX/etc/xdg/autostart/rastino.desktop" || e2e_fel "autostarten startar inte rastino"
e2e_installningar Intervall=45 modellnamn=Nicke

# Started through the launcher, as the desktop's autostart does, from some other folder.
(cd / && exec "$PREFIX/bin/rastino" >>"$E2E_TMP/rastino.log" 2>&1) &
RASTINO_PID=$!
E2E_PIDER+=("$RASTINO_PID")
e2e_vanta 10 e2e_har_ikon || e2e_fel "ingen ikon efter start genom startskriptet"
ANV="$XDG_DATA_HOME/Rastino"
if ! { [ -f "$ANV/ovn.rsd" ] && [ ! -L "$ANV/ovn.rsd" ]; }; then
    e2e_fel "ovn.rsd kopierades inte till $ANV"
fi
[ -L "$ANV/mpeg" ] || e2e_fel "filmerna länkades inte i $ANV"
program=""
for pid in $(pgrep -x rastino); do
    [ "$(readlink -f "/proc/$pid/exe")" = "$(readlink -f "$PREFIX/lib/rastino/rastino")" ] && program=$pid
done
[ -n "$program" ] || e2e_fel "programmet körs inte från installationen"
[ "$(readlink "/proc/$program/cwd")" = "$ANV" ] || e2e_fel "programmet körs inte i $ANV"

e2e_menyval ovanu
e2e_vanta 10 e2e_har_storlek 559x421 || e2e_fel "Öva nu öppnade inget övningsfönster"
sleep 1.5
e2e_skarmbild 1-ovning
grep -q "$PREFIX/lib/rastino/librastino_video.so" "/proc/$program/maps" || e2e_fel "videomodulen kom inte från installationen"
if grep -q "$BYGG" "/proc/$program/maps"; then
    e2e_fel "programmet har filer ur byggträdet inlästa: $(grep -o "${BYGG}[^ ]*" "/proc/$program/maps" | sort -u | head -n 3)"
fi
e2e_logg "installerat program i $ANV, video från $PREFIX/lib/rastino, inget ur byggträdet"
e2e_menyval avsluta
kod=0
e2e_vanta_slut 5 || kod=$?
[ "$kod" -eq 0 ] || e2e_fel "Avsluta gav kod $kod"

# Removed as the README says: no file is left, nor a folder of the program's own.
xargs rm -f <"$BYGG/install_manifest.txt"
rm -rf "$PREFIX/lib/rastino" "$PREFIX/share/rastino"
kvar="$(find "$PREFIX" ! -type d)"
[ -z "$kvar" ] || e2e_fel "kvar efter borttagning: $kvar"
