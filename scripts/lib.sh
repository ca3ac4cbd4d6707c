# Shared by scripts/run and scripts/test: Debian packages, the build, the virtual display.
# shellcheck shell=bash

ROT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BYGG="${RASTINO_BUILD_DIR:-$ROT/build}"

PAKET_BYGG=(cmake ninja-build pkg-config g++ qt6-base-dev qt6-translations-l10n libgl-dev
    libavformat-dev libavcodec-dev libswscale-dev libavutil-dev libx11-dev libxi-dev libxcb1-dev
    libxcb-xinput-dev libcanberra-dev fonts-dejavu-core fonts-liberation2)
PAKET_BYGG+=(libwayland-dev wayland-protocols)  # idle information from Wayland compositors
PAKET_TEST=(libgtest-dev libgmock-dev xvfb icewm xdotool x11-utils imagemagick mingw-w64 clang
    libclang-rt-14-dev)
PAKET_TEST+=(dbus-daemon python3-dbus python3-gi)  # a StatusNotifierItem host of the tests' own
PAKET_TEST+=(weston qt6-wayland)  # the program under a real Wayland compositor
PAKET_TEST+=(mutter)  # a compositor with idle information and a way to type into it
PAKET_TEST+=(kwin-wayland plasma-wayland-protocols)  # the one with ext-idle-notify-v1, and its fake input

meddela() { printf 'rastino: %s\n' "$*" >&2; }

# Installs the packages that are missing, as root directly or through sudo.
installera_paket() {
    local saknas=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || saknas+=("$p")
    done
    [ ${#saknas[@]} -eq 0 ] && return 0
    meddela "installerar ${saknas[*]}"
    local som=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || { meddela "sudo saknas: installera ${saknas[*]} som root"; return 1; }
        som=(sudo)
    fi
    "${som[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${som[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${saknas[@]}"
}

# Configures once; ninja re-runs cmake by itself when a CMakeLists.txt changes.
bygg() {
    if [ ! -f "$BYGG/build.ninja" ]; then
        cmake -S "$ROT" -B "$BYGG" -G Ninja -DCMAKE_BUILD_TYPE="${RASTINO_BUILD_TYPE:-RelWithDebInfo}" "$@"
    fi
    cmake --build "$BYGG"
}

# starta_xvfb <width>x<height>: Xvfb on a display it picks itself (-displayfd), so servers started
# side by side never share one; -noreset keeps it from resetting when its last client leaves, which
# refuses the next connection for a moment. Exports DISPLAY, sets XVFB_PID; the caller stops it.
starta_xvfb() {
    local fil nr i
    fil="$(mktemp)"
    Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp -noreset 3>"$fil" >/dev/null 2>&1 &
    XVFB_PID=$!
    for ((i = 0; i < 200; i++)); do
        [ -s "$fil" ] && break
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.05
    done
    nr="$(head -n1 "$fil")"
    rm -f "$fil"
    [ -n "$nr" ] || return 1
    export DISPLAY=":$nr"
}

# Starts Xvfb with the icewm tray and exports DISPLAY; the caller stops XVFB_PID and ICEWM_PID.
starta_virtuell_skarm() {
    starta_xvfb 1280x800 || { meddela "Xvfb startade inte"; return 1; }
    icewm >/dev/null 2>&1 &
    ICEWM_PID=$!
    local i
    for i in $(seq 50); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break
        sleep 0.1
    done
}
