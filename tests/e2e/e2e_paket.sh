#!/usr/bin/env bash
# The Debian package: built by scripts/package without its tests, its file list, installed with dpkg
# into a scratch root, started through /usr/bin/rastino in a fresh home (the icon docks, the wizard
# opens, the user's data folder is made), and removed again with nothing left.
source "$(dirname "$0")/e2e.sh"
e2e_borja paket
for verktyg in dpkg-buildpackage dh fakeroot lintian desktop-file-validate appstreamcli; do
    command -v "$verktyg" >/dev/null || e2e_fel "$verktyg saknas (scripts/test installerar det)"
done
ROT_KALLA="$(cd "$(dirname "$0")/../.." && pwd)"
PAKET="$E2E_TMP/paket"
ROTFS="$E2E_TMP/rot"
jobb="$(nproc)"
[ "$jobb" -le 4 ] || jobb=4

e2e_logg "bygger paketet"
RASTINO_PACKAGE_DIR="$PAKET" DEB_BUILD_OPTIONS="nocheck parallel=$jobb" "$ROT_KALLA/scripts/package" \
    >"$E2E_TMP/package.log" 2>&1 || { tail -n 30 "$E2E_TMP/package.log" >&2; e2e_fel "scripts/package misslyckades"; }
if grep -E '^[EW]: ' "$PAKET/lintian.txt"; then e2e_fel "lintian har fel eller varningar"; fi
deb="$(ls "$PAKET"/rastino_*.deb)"
ls "$PAKET"/rastino-dbgsym_*.deb >/dev/null || e2e_fel "inget paket med felsökningssymboler"
e2e_logg "paketet: $(basename "$deb"), $(du -k "$deb" | cut -f1) KB"

# The file list.
dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|' >"$E2E_TMP/filer.txt"
multi="$(dpkg-architecture -qDEB_HOST_MULTIARCH)"
lib="/usr/lib/$multi/rastino"
vantat=(/usr/bin/rastino "$lib/rastino" "$lib/librastextras.so" "$lib/librastino_video.so"
    /usr/share/rastino/data/ovn.rsd /usr/share/rastino/data/film.rsd /usr/share/applications/rastino.desktop
    /etc/xdg/autostart/rastino.desktop /usr/share/icons/hicolor/scalable/apps/rastino.svg
    /usr/share/metainfo/example.rastino.Rastino.metainfo.xml /usr/share/man/man1/rastino.1.gz
    /usr/share/doc/rastino/copyright /usr/share/doc/rastino/changelog.gz)
for s in 16 22 24 32 48 64 128 256; do vantat+=("/usr/share/icons/hicolor/${s}x$s/apps/rastino.png"); done
for m in mpeg rtf preview mikrotext modeller; do vantat+=("/usr/share/rastino/data/$m/"); done
for fil in "${vantat[@]}"; do
    grep -qxF "$fil" "$E2E_TMP/filer.txt" || e2e_fel "paketet saknar $fil"
done
if grep -vE '^/(usr/((bin|lib|share)/.*)?|etc/(xdg/(autostart/.*)?)?)?$' "$E2E_TMP/filer.txt"; then
    e2e_fel "paketet har filer utanför sina mappar"
fi
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || e2e_fel "beroendena kommer inte från biblioteken"
# Qt's private interface, through which the windows are scaled, holds only for the Qt built against.
dpkg-deb -f "$deb" Depends | grep -q 'qt6-base-abi (= ' || e2e_fel "paketet kräver inte den Qt det byggdes mot"
dpkg-deb -f "$deb" Recommends | grep -q 'libcanberra-pulse' || e2e_fel "ljuddrivrutinen rekommenderas inte"

# Installed into a scratch root of its own, with fakeroot where we are not root.
mkdir -p "$ROTFS/var/lib/dpkg/info" "$ROTFS/var/lib/dpkg/updates" "$ROTFS/var/lib/dpkg/triggers"
: >"$ROTFS/var/lib/dpkg/status"
: >"$ROTFS/var/lib/dpkg/available"
dpkg_rot() {
    local som=()
    [ "$(id -u)" -eq 0 ] || som=(fakeroot)
    "${som[@]}" dpkg --root="$ROTFS" --force-not-root --force-depends --force-script-chrootless \
        --log=/dev/null "$@" >>"$E2E_TMP/dpkg.log" 2>&1 || { cat "$E2E_TMP/dpkg.log" >&2; e2e_fel "dpkg $* misslyckades"; }
}
dpkg_rot -i "$deb"
for fil in "${vantat[@]}"; do
    [ -e "$ROTFS$fil" ] || [ -L "$ROTFS$fil" ] || e2e_fel "installationen saknar $fil"
done
# The autostart entry is a link (absolute, as links across top-level folders are in Debian) to the
# entry that starts the launcher.
mal="$(readlink "$ROTFS/etc/xdg/autostart/rastino.desktop")"
grep -q '^Exec=rastino$' "$ROTFS$mal" || e2e_fel "autostarten leder inte till programmet ($mal)"
for elf in "$ROTFS$lib"/*; do
    readelf -S "$elf" | grep -qE '\.(symtab|debug_info)' && e2e_fel "$elf är inte strippad"
done

# A first start through the launcher on the PATH, as the menu and the autostart start it.
PATH="$ROTFS/usr/bin:$PATH"
(cd / && exec rastino >>"$E2E_TMP/rastino.log" 2>&1) &
RASTINO_PID=$!
E2E_PIDER+=("$RASTINO_PID")
e2e_vanta 20 e2e_har_fonster "Uppstart av Rastino" || e2e_fel "guiden öppnades inte"
e2e_vanta 10 e2e_ikon_syns || e2e_fel "ingen ikon i systemfältet"
ANV="$XDG_DATA_HOME/Rastino"
if ! { [ -f "$ANV/ovn.rsd" ] && [ -L "$ANV/mpeg" ]; }; then
    e2e_fel "användarens datamapp gjordes inte i $ANV"
fi
program=""
for pid in $(pgrep -x rastino); do
    [ "$(readlink -f "/proc/$pid/exe")" = "$(readlink -f "$ROTFS$lib/rastino")" ] && program=$pid
done
[ -n "$program" ] || e2e_fel "programmet körs inte från paketet"
sleep 0.5
e2e_skarmbild 1-guide
kill -TERM "$program"
kod=0
e2e_vanta_slut 10 || kod=$?
[ "$kod" -ne 124 ] || e2e_fel "programmet slutade inte"

# Removed: nothing of the package stays (the autostart entry is a link, no conffile); a purge then
# finds nothing more to take.
dpkg_rot -r rastino
kvar="$(find "$ROTFS" -mindepth 1 -path "$ROTFS/var" -prune -o -print)"
[ -z "$kvar" ] || e2e_fel "kvar efter borttagning: $kvar"
dpkg_rot --purge rastino
kvar="$(find "$ROTFS" -mindepth 1 -path "$ROTFS/var" -prune -o -print)"
[ -z "$kvar" ] || e2e_fel "kvar efter rensning: $kvar"
[ -f "$ANV/ovn.rsd" ] || e2e_fel "användarens övningsval försvann"
e2e_logg "paketet byggt, installerat, startat och borttaget"
