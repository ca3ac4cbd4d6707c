# Shared helpers of the end-to-end tests: the real program on Xvfb with the icewm tray, driven with
# xdotool, looked at with xwininfo and screenshots. Source it from a test script:
#   source "$(dirname "$0")/e2e.sh"; e2e_borja <name>
# Environment from ctest: RASTINO (the program), RASTINO_DATA (the generated data directory, may be
# missing), E2E_UT (where screenshots are kept).
# shellcheck shell=bash
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"

E2E_PIDER=()

e2e_logg() { printf '[%s] %s\n' "$(date +%T)" "$*" >&2; }
e2e_fel() {
    e2e_logg "FEL: $*"
    e2e_skarmbild fel || true
    exit 1
}

# A fresh HOME, settings and runtime folder, a data directory (a copy of the generated one, the media
# linked), a virtual screen with the tray.
e2e_borja() {
    E2E_NAMN="$1"
    E2E_TMP="$(mktemp -d "/tmp/rastino-e2e-$E2E_NAMN.XXXXXX")"
    export HOME="$E2E_TMP/home" XDG_CONFIG_HOME="$E2E_TMP/config" XDG_RUNTIME_DIR="$E2E_TMP/run"
    export XDG_DATA_HOME="$E2E_TMP/share"
    # No sound card here: the sound theme plays to nothing instead of printing ALSA errors.
    export CANBERRA_DRIVER=null
    mkdir -p "$HOME" "$XDG_CONFIG_HOME/Rastino" "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME"
    chmod 700 "$XDG_RUNTIME_DIR"
    E2E_DATA="$E2E_TMP/data"
    mkdir -p "$E2E_DATA"
    if [ -n "${RASTINO_DATA:-}" ] && [ -d "$RASTINO_DATA" ]; then
        local post
        for post in "$RASTINO_DATA"/*; do
            [ -e "$post" ] || continue
            case "$(basename "$post")" in
            ovn.rsd) cp "$post" "$E2E_DATA/" ;;
            *) ln -s "$post" "$E2E_DATA/" ;;
            esac
        done
    fi
    E2E_BILDER="${E2E_UT:-$E2E_TMP}/$E2E_NAMN"
    rm -rf "$E2E_BILDER"
    mkdir -p "$E2E_BILDER"
    trap e2e_stada EXIT
    e2e_skarm
}

e2e_stada() {
    local kod=$? pid
    # TERM first, so that Xvfb takes its lock file with it.
    for pid in "${E2E_PIDER[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
    sleep 0.2
    for pid in "${E2E_PIDER[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
    if [ "$kod" -ne 0 ] && [ -s "$E2E_TMP/rastino.log" ]; then
        e2e_logg "programmets utskrift:"
        cat "$E2E_TMP/rastino.log" >&2
    fi
    [ -n "${E2E_TMP:-}" ] && rm -rf "$E2E_TMP"
    return "$kod"
}

e2e_skarm() {
    starta_xvfb 1280x800 || e2e_fel "Xvfb startade inte"
    E2E_PIDER+=("$XVFB_PID")
    disown "$XVFB_PID"
    icewm >"$E2E_TMP/icewm.log" 2>&1 &
    E2E_PIDER+=($!)
    disown
    e2e_vanta 10 e2e_har_systemfalt || { cat "$E2E_TMP/icewm.log" >&2; e2e_fel "icewm:s systemfält kom inte"; }
}

# The whole window tree. xwininfo stops half-way with BadWindow when a window goes away while it
# walks the tree (a menu or tooltip closing), so a failed walk is taken again.
e2e_trad() {
    local i ut
    for ((i = 0; i < 10; i++)); do
        ut="$(xwininfo -root -tree 2>/dev/null)" && { printf '%s\n' "$ut"; return 0; }
        sleep 0.05
    done
    return 1
}

e2e_har_systemfalt() { e2e_trad | grep -q '"SystemTray"'; }

# e2e_vanta <seconds> <command...>: true as soon as the command succeeds.
e2e_vanta() {
    local grans=$(($(date +%s%N) + $1 * 1000000000))
    shift
    while [ "$(date +%s%N)" -lt $grans ]; do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

# e2e_installningar key=value...: the [Config] group of the settings file, as a returning user has
# it unless overridden.
e2e_installningar() {
    local -A v=([Intervall]=45 [mikrointervall]=15 [mikrokanslighet]=20 [signal]=0 [varningsfonster]=0
        [pagecontrol]=Tab1 [antalpergang]=1 [muskontroll]=1 [keykontroll]=1 [timertyp]=1
        [modellnamn]=Slumpmässig [Nuvarandeovning]=1 [wizard]=1 [showsplash]=0 [Mode]=0)
    local par
    for par in "$@"; do v["${par%%=*}"]="${par#*=}"; done
    {
        echo "[Config]"
        for par in "${!v[@]}"; do echo "$par=${v[$par]}"; done
    } >"$XDG_CONFIG_HOME/Rastino/Rastino.ini"
}

# The stored value of a setting (names without regard to case).
e2e_lagrat() {
    awk -F= -v n="$1" 'tolower($1) == tolower(n) { sub(/^[^=]*=/, ""); print; exit }' \
        "$XDG_CONFIG_HOME/Rastino/Rastino.ini"
}

e2e_lagrat_ar() { [ "$(e2e_lagrat "$1")" = "$2" ]; }

# Starts the program in the data directory; RASTINO_PID is its process.
e2e_starta() {
    (cd "$E2E_DATA" && exec "$RASTINO" >>"$E2E_TMP/rastino.log" 2>&1) &
    RASTINO_PID=$!
    E2E_PIDER+=("$RASTINO_PID")
}

# The X window of the program's icon in the tray (empty when it has none).
e2e_ikon() {
    e2e_ikoner | head -n 1
}
e2e_ikoner() {
    e2e_trad | awk '/YXTrayEmbedder/ { inne = 1; next } inne && /child/ { next }
        inne && /"Rastino"/ { print $1 } { inne = 0 }'
}
e2e_antal_ikoner() { e2e_ikoner | wc -l; }
e2e_har_ikon() { [ -n "$(e2e_ikon)" ]; }
# The icon is painted: its window shows more than the tray's plain background. It is embedded a
# moment before it is drawn.
e2e_ikon_syns() {
    e2e_har_ikon || return 1
    e2e_ikonbild "$E2E_TMP/ikon-nu.png" || return 1
    [ "$(convert "$E2E_TMP/ikon-nu.png" -format %k info:)" -gt 2 ]
}
e2e_ingen_ikon() { [ -z "$(e2e_ikon)" ]; }

# The centre of a window on the screen: "x y".
e2e_mitt() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
        /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x + int(w / 2), y + int(h / 2) }'
}

e2e_peka_pa_ikon() {
    local ikon xy
    e2e_vanta 5 e2e_har_ikon || e2e_fel "ingen ikon i systemfältet"
    ikon="$(e2e_ikon)"
    xy="$(e2e_mitt "$ikon")"
    xdotool mousemove 10 10
    sleep 0.2
    # shellcheck disable=SC2086
    xdotool mousemove $xy
    sleep 0.1
    # shellcheck disable=SC2086
    xdotool mousemove $xy mousemove_relative 1 1
}

# Opens the tray menu with a right click; true when it is on the screen.
e2e_oppna_meny() {
    e2e_peka_pa_ikon
    xdotool click 3
    e2e_vanta 5 e2e_meny_oppen
}
# An open popup menu of the program: a visible override-redirect window that is no tooltip. The
# tooltip of the tray icon (the countdown) is a window of the tooltip type.
e2e_meny_oppen() {
    local id
    for id in $(xdotool search --onlyvisible --class rastino 2>/dev/null); do
        xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' || continue
        xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q TOOLTIP || return 0
    done
    return 1
}
e2e_tips_synligt() {
    local id
    for id in $(xdotool search --onlyvisible --class rastino 2>/dev/null); do
        xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q TOOLTIP && return 0
    done
    return 1
}

# Chooses a menu item by its access key (u: Avsluta), also while some items are disabled.
e2e_menytangent() {
    e2e_oppna_meny || e2e_fel "menyn öppnades inte"
    sleep 0.3
    xdotool key "$1"
}

# Chooses the menu item at a 0-based position among the visible items (separators do not count):
# 0 Aktiverad, 1 Manuell, 2 Avstängd, 3 Öva nu, 4 Inställningar, 5 Tipsa En Vän, 6 Online, 7 Om,
# 8 Avsluta; with all items enabled (the arrow keys pass over disabled ones).
e2e_menyval() {
    local n="$1" i
    e2e_oppna_meny || e2e_fel "menyn öppnades inte"
    sleep 0.3
    for ((i = 0; i <= n; i++)); do xdotool key Down; done
    xdotool key Return
}

# e2e_skarmbild <name>: the whole screen, kept in the build tree.
e2e_skarmbild() {
    import -window root "$E2E_BILDER/$1.png" 2>/dev/null && e2e_logg "skärmbild $E2E_BILDER/$1.png"
}

# e2e_vanta_slut <seconds>: the program's exit code once it has ended, 124 when it runs on.
# Call it as `kod=0; e2e_vanta_slut 5 || kod=$?`.
e2e_vanta_slut() {
    local i
    for ((i = 0; i < $1 * 10; i++)); do
        if ! kill -0 "$RASTINO_PID" 2>/dev/null; then
            wait "$RASTINO_PID"
            return $?
        fi
        sleep 0.1
    done
    return 124
}

# A visible window of the program by its exact title (empty when there is none).
e2e_fonster() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
e2e_har_fonster() { [ -n "$(e2e_fonster "$1")" ]; }
e2e_inget_fonster() { [ -z "$(e2e_fonster "$1")" ]; }
# A visible window titled "Rastino" of the given client size, e.g. 559x421 (the exercise window).
e2e_fonster_av_storlek() {
    local id
    for id in $(xdotool search --onlyvisible --name '^Rastino$' 2>/dev/null); do
        [ "$(xwininfo -id "$id" 2>/dev/null | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')" = "$1" ] &&
            { echo "$id"; return 0; }
    done
    return 1
}
e2e_har_storlek() { e2e_fonster_av_storlek "$1" >/dev/null; }
e2e_ingen_storlek() { ! e2e_fonster_av_storlek "$1" >/dev/null; }
# e2e_klicka_i <window> <x> <y>: a left click at a point of the window's client area.
e2e_klicka_i() {
    local x y
    read -r x y < <(xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
        END { print x, y }')
    xdotool mousemove $((x + $2)) $((y + $3))
    sleep 0.1
    xdotool click 1
}
# The picture of the tray icon now, as a small PNG (for telling icons apart).
e2e_ikonbild() {
    local xy
    xy="$(xwininfo -id "$(e2e_ikon)" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
        /Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h "+" x "+" y }')"
    import -window root -crop "$xy" +repage "$1" 2>/dev/null
}
# The desktop's browser replaced by a script that records the addresses it is given.
e2e_spela_in_webblasare() {
    mkdir -p "$E2E_TMP/bin"
    E2E_ADRESSER="$E2E_TMP/adresser.txt"
    : >"$E2E_ADRESSER"
    printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>"%s"\n' "$E2E_ADRESSER" >"$E2E_TMP/bin/xdg-open"
    chmod +x "$E2E_TMP/bin/xdg-open"
    ln -sf xdg-open "$E2E_TMP/bin/webblasare"
    export PATH="$E2E_TMP/bin:$PATH" BROWSER="$E2E_TMP/bin/webblasare"
}

# A private session bus of the test's own; exports DBUS_SESSION_BUS_ADDRESS.
e2e_sessionsbuss() {
    local fil="$E2E_TMP/buss.adress" i
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$fil" >/dev/null 2>&1 &
    E2E_PIDER+=($!)
    disown
    for ((i = 0; i < 100; i++)); do
        [ -s "$fil" ] && break
        sleep 0.05
    done
    [ -s "$fil" ] || e2e_fel "dbus-daemon startade inte"
    DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$fil")"
    export DBUS_SESSION_BUS_ADDRESS
}

# e2e_vanta_pa_rad <seconds> <file> <text>: waits until the file has a line with the text.
e2e_vanta_pa_rad() { e2e_vanta "$1" grep -q -- "$3" "$2"; }

# e2e_kompositor <name> <command...>: a Wayland compositor of the test's own on the socket
# WAYLAND_DISPLAY (exported), its output in <name>.log.
e2e_kompositor() {
    local namn="$1" i
    shift
    export WAYLAND_DISPLAY="wayland-rastino-$$"
    "$@" >"$E2E_TMP/$namn.log" 2>&1 &
    E2E_PIDER+=($!)
    disown
    for ((i = 0; i < 150; i++)); do
        [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && return 0
        sleep 0.1
    done
    cat "$E2E_TMP/$namn.log" >&2
    e2e_fel "$namn startade inte"
}

# A headless Weston (no idle information, no tray).
e2e_weston() {
    e2e_kompositor weston weston --backend=headless-backend.so --socket="wayland-rastino-$$" --idle-time=0 \
        --width=1280 --height=800
}

# The program's Wayland windows in the order they were made: seconds since its first request (it asks
# for the registry first), the fixed size and the title (from its protocol log, WAYLAND_DEBUG=client).
e2e_wayland_fonster() {
    awk -F'[][]' '/^\[ *[0-9.]+\]/ { t = $2 + 0; if (!borjan) borjan = t }
        /xdg_toplevel@[0-9]+\.set_min_size\(/ { match($0, /\([0-9]+, [0-9]+\)/); storlek = substr($0, RSTART + 1, RLENGTH - 2); sub(/, /, "x", storlek) }
        /xdg_toplevel@[0-9]+\.set_title\(/ { match($0, /set_title\("[^"]*"/)
            printf "%d %s %s\n", (t - borjan) / 1000, storlek, substr($0, RSTART + 11, RLENGTH - 12) }' \
        "$E2E_TMP/wayland.log"
}

# A headless Mutter on the test's session bus (its idle monitor and remote-desktop interface).
e2e_mutter() {
    e2e_kompositor mutter mutter --headless --wayland --no-x11 --virtual-monitor 1280x800 \
        --wayland-display="wayland-rastino-$$"
}

# e2e_starta_wayland: the program as a Wayland client; only the requests that make windows are kept
# from its protocol log (see e2e_wayland_fonster), with its own lines.
e2e_starta_wayland() {
    (
        cd "$E2E_DATA"
        unset DISPLAY
        export QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client
        exec "$RASTINO" > >(grep --line-buffered -e get_registry -e xdg_toplevel -e Rastino >"$E2E_TMP/wayland.log") 2>&1
    ) &
    RASTINO_PID=$!
    E2E_PIDER+=("$RASTINO_PID")
}
e2e_minst_fonster() { [ "$(e2e_wayland_fonster | wc -l)" -ge "$1" ]; }
e2e_wayland_har() { e2e_wayland_fonster | grep -q " $1\$"; }

# e2e_sni_vard_starta <phase> [args]: the test's StatusNotifierItem host (sni_vard.py), once it owns
# the watcher's name; e2e_sni_vard_klar waits until it is done, shows its findings on stderr and
# fails the test when they did not hold. e2e_sni_vard does both.
e2e_sni_vard_starta() {
    E2E_SNI_LOGG="$E2E_TMP/vard-$1.log"
    E2E_SNI_FAS="$1"
    /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/sni_vard.py" "$@" >"$E2E_SNI_LOGG" 2>&1 &
    E2E_SNI_PID=$!
    E2E_PIDER+=("$E2E_SNI_PID")
    e2e_vanta_pa_rad 10 "$E2E_SNI_LOGG" klar || { cat "$E2E_SNI_LOGG" >&2; e2e_fel "värden startade inte"; }
}
e2e_sni_vard_klar() {
    local kod=0
    wait "$E2E_SNI_PID" || kod=$?
    cat "$E2E_SNI_LOGG" >&2
    [ "$kod" -eq 0 ] || e2e_fel "värden ($E2E_SNI_FAS): det som skulle hålla höll inte"
}
e2e_sni_vard() {
    e2e_sni_vard_starta "$@"
    e2e_sni_vard_klar
}

# "Avsluta" from the exported menu (with the settings dialog open) ends the program with code 0;
# e2e_avsluta_ur_sni aktivera: after a left click on the item.
e2e_avsluta_ur_sni() {
    local kod=0
    e2e_sni_vard avsluta "$@"
    e2e_vanta_slut 10 || kod=$?
    [ "$kod" -eq 0 ] || e2e_fel "Avsluta gav kod $kod"
    e2e_logg "Avsluta ur den exporterade menyn: kod 0"
}

# A KWin of the test's own (virtual output) with its permission checks off, so that the test's
# client may type through the fake-input protocol. Debian gives kwin_wayland a file capability
# (realtime scheduling) that a container may not grant at exec; a copy without it runs the same.
e2e_kwin() {
    cp "$(command -v kwin_wayland)" "$E2E_TMP/kwin_wayland"
    KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 QT_QPA_PLATFORM=wayland e2e_kompositor kwin "$E2E_TMP/kwin_wayland" \
        --virtual --socket "wayland-rastino-$$" --width 1280 --height 800
}

# The tests make their own desktop: nothing of the session they were started from leaks in.
unset WAYLAND_DISPLAY XDG_SESSION_TYPE

# SIGTERM ends the program with code 0.
e2e_avsluta_med_term() {
    local kod=0
    kill -TERM "$RASTINO_PID"
    e2e_vanta_slut 10 || kod=$?
    [ "$kod" -eq 0 ] || e2e_fel "SIGTERM gav kod $kod"
}

# Settings for a micro-pause after one intensive minute, "timertyp" on; the exercise far enough
# away that the micro-pause is never left out for it.
e2e_mikropaus_efter_minuten() {
    e2e_installningar timertyp=1 Intervall=45 mikrointervall=1 mikrokanslighet=20
}

# A key typed into the test's Mutter every 2 seconds for 90 seconds (mutter_inmatning.py), from the
# moment its remote-desktop session has started.
e2e_skriv_i_mutter() {
    /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/mutter_inmatning.py" 90 2 >"$E2E_TMP/inmatning.log" 2>&1 &
    E2E_PIDER+=($!)
    e2e_vanta 15 grep -q klar "$E2E_TMP/inmatning.log" ||
        { cat "$E2E_TMP/inmatning.log" "$E2E_TMP/mutter.log" >&2; e2e_fel "ingen fjärrskrivbordssession i mutter"; }
}
