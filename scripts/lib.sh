# Shared by scripts/run, scripts/test and scripts/package: Debian packages, the build, the virtual
# display.
# shellcheck shell=bash

ROT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BYGG="${RASTINO_BUILD_DIR:-$ROT/build}"

# What the program needs to be built and to run; nothing more is installed by scripts/run.
PAKET_BYGG=(cmake ninja-build pkg-config g++ qt6-base-dev qt6-translations-l10n libgl-dev
    libavformat-dev libavcodec-dev libswscale-dev libavutil-dev libx11-dev libxi-dev libxcb1-dev
    libxcb-xinput-dev libcanberra-dev fonts-dejavu-core fonts-liberation2)
PAKET_BYGG+=(libmpeg2-4-dev)  # the video player's decoder
PAKET_BYGG+=(libwayland-dev wayland-protocols plasma-wayland-protocols)  # idle information from Wayland compositors
PAKET_BYGG+=(libpipewire-0.3-dev libpulse-dev)  # calls seen through PipeWire or PulseAudio (headers only)
PAKET_BYGG+=(libsqlite3-dev)  # the history of the breaks
PAKET_BYGG+=(qt6-base-private-dev)  # the windows scaled for the desktop's font: Qt's platform theme and high-DPI scale
# The virtual display with a tray, for scripts/run on a machine without a display.
# shellcheck disable=SC2034  # read by scripts/run
PAKET_SKARM=(xvfb icewm x11-utils imagemagick)
# The tests and benchmarks.
PAKET_TEST=(libgtest-dev libgmock-dev xvfb icewm xdotool x11-utils imagemagick mingw-w64 clang
    libclang-rt-14-dev)
PAKET_TEST+=(sqlite3)  # the history's end-to-end test reads the file and checks its integrity
PAKET_TEST+=(x11-xkb-utils)  # the end-to-end tests' Swedish keyboard (setxkbmap)
PAKET_TEST+=(wmctrl x11-xserver-utils)  # the fullscreen end-to-end test: wmctrl and xrandr
PAKET_TEST+=(dbus-daemon)  # the do-not-disturb test runs its own session bus
PAKET_TEST+=(python3-dbus python3-gi)  # a StatusNotifierItem host of the tests' own
PAKET_TEST+=(weston qt6-wayland)  # the program under a real Wayland compositor
PAKET_TEST+=(mutter)  # a compositor with idle information and a way to type into it
PAKET_TEST+=(kwin-wayland plasma-wayland-protocols)  # the one with ext-idle-notify-v1, and its fake input

# Building and checking the Debian package (its own build dependencies are in debian/control).
PAKET_PAKET=(debhelper dpkg-dev fakeroot lintian desktop-file-utils appstream)
PAKET_TEST+=(wine wine64)  # the Windows activity library run under wine
PAKET_TEST+=("${PAKET_PAKET[@]}")  # the package test
PAKET_TEST+=(strace)  # the launcher's forks counted
PAKET_TEST+=(librsvg2-bin)  # the scalable icon compared with the drawn one

PAKET_TEST+=(tesseract-ocr tesseract-ocr-eng)  # reads the tray tooltip's countdown in the end-to-end tests
PAKET_TEST+=(libxcb-xtest0-dev)  # the footprint bench's input flood (bench/footprint/flod.c)
PAKET_TEST+=(clang-format-14 shellcheck)  # the style checks: the version the tree is formatted with
PAKET_TEST+=(gnome-shell gnome-shell-extension-appindicator)  # GNOME Shell with its tray extension
PAKET_TEST+=(sway waybar wtype grim)  # a wlroots compositor, its panel, typed keys and screenshots
PAKET_TEST+=(libglib2.0-bin)  # gdbus: the sway test reads the tray item's tooltip over the session bus
PAKET_TEST+=(kwin-x11 plasma-workspace kded5)  # KDE Plasma on X11 with its System Tray
PAKET_TEST+=(plasma-desktop)  # the desktop shell that plasmashell loads, with its default panel
PAKET_TEST+=(xfconf xfce4-notifyd)  # XFCE's settings daemon and its do-not-disturb
PAKET_TEST+=(at-spi2-core python3-pyatspi)  # the accessibility tree read through a real AT-SPI bus
# The call tests: PipeWire with WirePlumber, pw-record and pw-cli, its PulseAudio server, a camera
# made and read by GStreamer
PAKET_TEST+=(pipewire wireplumber pipewire-bin pipewire-pulse gstreamer1.0-pipewire gstreamer1.0-tools
    gstreamer1.0-plugins-base)

meddela() { printf 'rastino: %s\n' "$*" >&2; }

# som_root <command...>: runs it as root, directly or through sudo.
som_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
        return
    fi
    command -v sudo >/dev/null || { meddela "sudo saknas: kör som root: $*"; return 1; }
    sudo "$@"
}

# apt_get <arguments...>: apt-get as root, after a refresh of the package lists.
apt_get() {
    som_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
        som_root env DEBIAN_FRONTEND=noninteractive apt-get -y -qq --no-install-recommends "$@"
}

# Installs the packages that are missing.
installera_paket() {
    local saknas=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || saknas+=("$p")
    done
    [ ${#saknas[@]} -eq 0 ] && return 0
    meddela "installerar ${saknas[*]}"
    apt_get install "${saknas[@]}"
}

# konfigurera [-DNAME=VALUE...]: configures once; ninja re-runs cmake by itself when a
# CMakeLists.txt changes. Again only when a given setting is not yet in the cache.
konfigurera() {
    local d
    if [ -f "$BYGG/build.ninja" ]; then
        for d in "$@"; do
            grep -q "^${d#-D}$" <(sed 's/:[A-Z]*=/=/' "$BYGG/CMakeCache.txt") || { cmake "$BYGG" "$@"; return; }
        done
        return 0
    fi
    cmake -S "$ROT" -B "$BYGG" -G Ninja -DCMAKE_BUILD_TYPE="${RASTINO_BUILD_TYPE:-RelWithDebInfo}" "$@"
}

# konfigurera_om [-DNAME=VALUE...]: as konfigurera, and on a build configured before runs CMake again,
# so that tools installed since then are looked for anew (CMake repeats a lookup that found nothing
# and keeps one that found something): a build that scripts/run configured before the test packages
# were there gets its tests all the same.
konfigurera_om() {
    if [ -f "$BYGG/build.ninja" ]; then
        cmake "$BYGG" "$@" >/dev/null
    else
        konfigurera "$@"
    fi
}

# bygg [target...]: builds the given targets, or everything.
bygg() {
    if [ $# -gt 0 ]; then
        cmake --build "$BYGG" --target "$@"
    else
        cmake --build "$BYGG"
    fi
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
    # shellcheck disable=SC2034  # the caller stops it
    ICEWM_PID=$!
    local i
    for i in $(seq 50); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break
        sleep 0.1
    done
}
