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
    starta_xvfb "${E2E_SKARMSTORLEK:-1280x800}" || e2e_fel "Xvfb startade inte"
    E2E_PIDER+=("$XVFB_PID")
    disown "$XVFB_PID"
    # A Swedish keyboard, as the program's users have: "ö" has a key of its own, so xdotool never
    # remaps the keyboard under the running program to type an access key.
    setxkbmap -layout se || e2e_fel "setxkbmap satte inte den svenska tangentbordslayouten"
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
# it (from the program's table of settings) unless overridden.
e2e_installningar() {
    "${RASTINO_INSTALLNINGSGRUPP:?the settings group tool is not set}" signal=0 "$@" \
        >"$XDG_CONFIG_HOME/Rastino/Rastino.ini" || e2e_fel "inställningsfilen kunde inte skrivas"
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

# e2e_geometri <window>: "x y width height" of the window's client area on the screen; the one place
# that reads xwininfo's layout.
e2e_geometri() {
    xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
        /Width:/ { w = $2 } /Height:/ { h = $2 } END { if (w == "") exit 1; print x, y, w, h }'
}
# "x y" of the window's upper-left corner, "WxH" of its size, "x y" of its centre.
e2e_lage() { e2e_geometri "$1" | awk '{ print $1, $2 }'; }
e2e_storlek() { e2e_geometri "$1" | awk '{ print $3 "x" $4 }'; }
e2e_mitt() { e2e_geometri "$1" | awk '{ print $1 + int($3 / 2), $2 + int($4 / 2) }'; }
# The crop geometry "WxH+x+y" of the window, for ImageMagick.
e2e_utsnitt() { e2e_geometri "$1" | awk '{ print $3 "x" $4 "+" $1 "+" $2 }'; }

# e2e_farg <picture> <x> <y>: "r,g,b" of one pixel, 0 to 255.
e2e_farg() {
    convert "$1" -format "%[fx:int(255*p{$2,$3}.r+0.5)],%[fx:int(255*p{$2,$3}.g+0.5)],%[fx:int(255*p{$2,$3}.b+0.5)]" info:
}
# e2e_ljushet / e2e_spridning <picture> <WxH+x+y>: mean and spread of grey in a part of a picture
# (spread 0 for an even surface).
e2e_ljushet() { convert "$1" -crop "$2" +repage -colorspace Gray -format '%[fx:mean]' info:; }
e2e_spridning() { convert "$1" -crop "$2" +repage -colorspace Gray -format '%[fx:standard_deviation]' info:; }

# e2e_valj_ovningar <numbers,...>: exactly these exercises of the test's exercise file are selected.
e2e_valj_ovningar() {
    "${RASTINO_OVNINGSVAL:?the exercise selection tool is not set}" "$E2E_DATA/ovn.rsd" "$1"
}

e2e_peka_pa_ikon() {
    local ikon xy
    e2e_vanta 5 e2e_har_ikon || e2e_fel "ingen ikon i systemfältet"
    ikon="$(e2e_ikon)"
    xy="$(e2e_mitt "$ikon")"
    xdotool mousemove 10 10
    sleep 0.2
    # shellcheck disable=SC2086  # x and y, two words
    xdotool mousemove $xy
    sleep 0.1
    # shellcheck disable=SC2086  # x and y, two words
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
e2e_menyfonster() {
    local id
    for id in $(xdotool search --onlyvisible --class rastino 2>/dev/null); do
        xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' || continue
        xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q TOOLTIP || { echo "$id"; return 0; }
    done
    return 1
}
e2e_meny_oppen() { e2e_menyfonster >/dev/null; }
# The menu is on the screen and drawn: its items are there to be chosen.
e2e_meny_syns() {
    local id
    id="$(e2e_menyfonster)" || return 1
    import -window root -crop "$(e2e_utsnitt "$id")" +repage "$E2E_TMP/meny-nu.png" 2>/dev/null || return 1
    [ "$(convert "$E2E_TMP/meny-nu.png" -format %k info:)" -gt 2 ]
}
e2e_tips_synligt() {
    local id
    for id in $(xdotool search --onlyvisible --class rastino 2>/dev/null); do
        xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q TOOLTIP && return 0
    done
    return 1
}

# Chooses a menu item by its access key once the menu is seen (u: Avsluta), also while some items are
# disabled. Keys are xdotool key names; several are pressed in turn.
e2e_menytangent() {
    e2e_oppna_meny || e2e_fel "menyn öppnades inte"
    e2e_vanta 5 e2e_meny_syns || e2e_fel "menyn ritades inte"
    xdotool key "$@"
}

# e2e_menyval <item>: chooses a menu item by name, through its access key: aktiverad, manuell,
# avstangd, ovanu, installningar, tips, online, om, avsluta. "Rastino &Online" and "&Om Rastino"
# share their key: the first press marks Online, a second one Om, and Return chooses.
e2e_menyval() {
    case "$1" in
    aktiverad) e2e_menytangent a ;;
    manuell) e2e_menytangent m ;;
    avstangd) e2e_menytangent v ;;
    ovanu) e2e_menytangent odiaeresis ;;
    installningar) e2e_menytangent i ;;
    tips) e2e_menytangent t ;;
    online) e2e_menytangent o Return ;;
    om) e2e_menytangent o o Return ;;
    avsluta) e2e_menytangent u ;;
    *) e2e_fel "inget menyval heter '$1'" ;;
    esac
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

# e2e_fast_storlek <window>: the window manager is told that the window has one size (its smallest
# and largest are the same, which is what window managers go by: Qt's Motif hints always name
# resizing) and offers no maximising (Motif function 0x10). Prints what it read.
e2e_fast_storlek() {
    local hint minsta storsta motif flaggor funktioner
    hint="$(xprop -id "$1" WM_NORMAL_HINTS 2>/dev/null)" || return 1
    minsta="$(sed -n 's/.*minimum size: \([0-9]* by [0-9]*\).*/\1/p' <<<"$hint")"
    storsta="$(sed -n 's/.*maximum size: \([0-9]* by [0-9]*\).*/\1/p' <<<"$hint")"
    motif="$(xprop -id "$1" -notype _MOTIF_WM_HINTS 2>/dev/null | sed -n 's/.*= //p')"
    echo "minsta ${minsta:-ingen}, största ${storsta:-ingen}, motif ${motif:-inga}"
    [ -n "$minsta" ] && [ "$minsta" = "$storsta" ] || return 1
    IFS=', ' read -r flaggor funktioner _ <<<"$motif"
    # Flag 0x1: the functions are given; without it every function is offered.
    [ -n "$flaggor" ] && ((flaggor & 1)) && ! ((funktioner & 0x11))
}

# A visible window of the program by its exact title (empty when there is none).
e2e_fonster() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
e2e_har_fonster() { [ -n "$(e2e_fonster "$1")" ]; }
e2e_inget_fonster() { [ -z "$(e2e_fonster "$1")" ]; }
# A visible window titled "Rastino" of the given client size, e.g. 559x421 (the exercise window).
e2e_fonster_av_storlek() {
    local id
    for id in $(xdotool search --onlyvisible --name '^Rastino$' 2>/dev/null); do
        [ "$(e2e_storlek "$id")" = "$1" ] && { echo "$id"; return 0; }
    done
    return 1
}
e2e_har_storlek() { e2e_fonster_av_storlek "$1" >/dev/null; }
e2e_ingen_storlek() { ! e2e_fonster_av_storlek "$1" >/dev/null; }

# The exercise window, and whether it is open.
e2e_ovningsfonster() { e2e_fonster_av_storlek 559x421; }
e2e_har_ovningsfonster() { e2e_ovningsfonster >/dev/null; }
e2e_inget_ovningsfonster() { ! e2e_ovningsfonster >/dev/null; }

# e2e_ovning_efter <since> <what> <picture>: an exercise held back by <what>, which ended at <since>
# (date +%s), opens 25 to 36 seconds after it.
e2e_ovning_efter() {
    local efter
    e2e_vanta 45 e2e_har_ovningsfonster || e2e_fel "övningen kom inte efter $2"
    efter=$(($(date +%s) - $1))
    e2e_logg "övningen kom $efter s efter $2"
    e2e_skarmbild "$3"
    [ "$efter" -ge 25 ] || e2e_fel "övningen kom redan efter $efter s"
    [ "$efter" -le 36 ] || e2e_fel "övningen kom först efter $efter s"
}
# e2e_klicka_i <window> <x> <y>: a left click at a point of the window's client area.
e2e_klicka_i() {
    local x y
    read -r x y < <(e2e_lage "$1")
    xdotool mousemove $((x + $2)) $((y + $3))
    sleep 0.1
    xdotool click 1
}
# The picture of the tray icon now, as a small PNG (for telling icons apart).
e2e_ikonbild() {
    import -window root -crop "$(e2e_utsnitt "$(e2e_ikon)")" +repage "$1" 2>/dev/null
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

# Starts the program as e2e_starta does, with the named files of the data directory read-only for
# it, root included: as root in a mount namespace of its own with read-only bind mounts, otherwise
# by taking away the write permission.
e2e_starta_skrivskyddad() {
    local f montera=""
    if [ "$(id -u)" -ne 0 ]; then
        for f in "$@"; do chmod a-w "$E2E_DATA/$f"; done
        e2e_starta
        return
    fi
    for f in "$@"; do
        montera+="mount --bind '$E2E_DATA/$f' '$E2E_DATA/$f' && mount -o remount,bind,ro '$E2E_DATA/$f' && "
    done
    (cd "$E2E_DATA" && exec unshare -m --propagation private sh -c "${montera}exec \"\$0\"" "$RASTINO" \
        >>"$E2E_TMP/rastino.log" 2>&1) &
    RASTINO_PID=$!
    E2E_PIDER+=("$RASTINO_PID")
}

# The settings dialog, and a message box by its caption: visible, and the dialog's own (transient
# for it, as the window manager keeps a transient above its owner).
e2e_installningsdialog() { xdotool search --onlyvisible --name "^Rastino - Inst" 2>/dev/null | head -n 1; }
e2e_har_installningsdialog() { [ -n "$(e2e_installningsdialog)" ]; }
e2e_ingen_installningsdialog() { [ -z "$(e2e_installningsdialog)" ]; }
# From the tray menu, once the icon has come; DIALOG is its window.
e2e_oppna_installningsdialog() {
    e2e_vanta 10 e2e_har_ikon || e2e_fel "ingen ikon i systemfältet"
    e2e_menyval installningar
    e2e_vanta 5 e2e_har_installningsdialog || e2e_fel "inställningarna öppnades inte"
    DIALOG="$(e2e_installningsdialog)"
    sleep 0.5
}
e2e_agare() { xprop -id "$1" WM_TRANSIENT_FOR 2>/dev/null | awk '/window id/ { print $NF }'; }
e2e_agd_av() { [ "$(e2e_agare "$1")" = "$(printf '0x%x' "$2")" ]; }
# e2e_nara <window> <window> <pixels>: the centres of the two windows lie within that distance.
e2e_nara() {
    local a b c d
    read -r a b < <(e2e_mitt "$1")
    read -r c d < <(e2e_mitt "$2")
    [ $(((a - c) * (a - c) + (b - d) * (b - d))) -le $(($3 * $3)) ]
}
# Answers the box with its default button.
e2e_svara_ruta() {
    xdotool windowactivate --sync "$1" 2>/dev/null || true
    sleep 0.2
    xdotool key Return
}
# e2e_klicka_fram_ruta <x> <y> <caption> <screenshot>: a click in the settings dialog that raises a
# box; RUTA is the box, which must be the dialog's own.
e2e_klicka_fram_ruta() {
    e2e_klicka_i "$DIALOG" "$1" "$2"
    e2e_vanta 5 e2e_har_fonster "$3" || e2e_fel "ingen ruta \"$3\" kom"
    RUTA="$(e2e_fonster "$3")"
    sleep 0.4
    e2e_skarmbild "$4"
    e2e_agd_av "$RUTA" "$DIALOG" || e2e_fel "rutan \"$3\" hör inte till dialogen (ägare: $(e2e_agare "$RUTA"))"
}

# Two monitors side by side on the one wide screen, as RandR monitors of half its width each. Set
# before the program starts, so that it sees them (e2e_borja with E2E_SKARMSTORLEK=2560x800).
e2e_tva_monitorer() {
    local b h
    read -r b h < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2]; exit }')
    xrandr --setmonitor VANSTER "$((b / 2))/300x$h/200+0+0" screen >/dev/null
    xrandr --setmonitor HOGER "$((b / 2))/300x$h/200+$((b / 2))+0" none >/dev/null
    e2e_logg "monitorer: $(xrandr --listmonitors | tail -n +2 | tr -s ' ' | tr '\n' ';')"
}

# The window that the window manager calls active, and whether it is fullscreen (EWMH).
e2e_aktivt_fonster() { xprop -root _NET_ACTIVE_WINDOW | awk '{ print $NF }'; }
e2e_ar_helskarm() { xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN; }
# e2e_aktivt_ar <id>: the window with this id is the active one.
e2e_aktivt_ar() { [ "$(($(e2e_aktivt_fonster)))" = "$1" ]; }

# A window to type in, made active; E2E_SKRIVARE is its id.
e2e_skrivfonster() {
    xmessage -name skrivare -title skrivare -geometry 300x100+100+100 "Text" &
    E2E_PIDER+=($!)
    e2e_vanta 10 e2e_har_fonster skrivare || e2e_fel "skrivfönstret kom inte"
    E2E_SKRIVARE="$(e2e_fonster skrivare)"
    wmctrl -i -a "$E2E_SKRIVARE"
    e2e_vanta 5 e2e_aktivt_ar "$E2E_SKRIVARE" || e2e_fel "skrivfönstret blev inte aktivt"
}

# Steady typing in the background, 25 keys a second with blanks and Enter among them (the activity
# library then reports only every two seconds), until E2E_SKRIVNING is killed. A key that reached a
# micro-pause would press its OK.
e2e_skriv() {
    (while :; do xdotool key --delay 40 a space a Return a space a a space a a space a Return a space a a space a; done) &
    E2E_SKRIVNING=$!
    E2E_PIDER+=("$E2E_SKRIVNING")
}

# The X window of the tray icon's tooltip (empty when none shows).
e2e_tips_fonster() {
    local id
    for id in $(xdotool search --onlyvisible --class rastino 2>/dev/null); do
        xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q TOOLTIP && { echo "$id"; return 0; }
    done
    return 1
}
# The countdown that the tooltip shows now, in seconds, read off the screen; fails when no tooltip
# shows or no time can be read. The picture is kept as tips-<n>.png.
e2e_nedrakning_sek() {
    local id xy bild text n
    id="$(e2e_tips_fonster)" || return 1
    xy="$(xwininfo -id "$id" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
        /Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h "+" x "+" y }')"
    n=$(find "$E2E_BILDER" -name 'tips-*.png' | wc -l)
    bild="$E2E_BILDER/tips-$((n + 1)).png"
    import -window root -crop "$xy" +repage -resize 400% -colorspace Gray "$bild" 2>/dev/null || return 1
    text="$(tesseract "$bild" - --psm 7 2>/dev/null)"
    e2e_logg "tooltip: $text"
    [[ "$text" =~ ([0-9]{2})[:.]([0-9]{2})[:.]([0-9]{2}) ]] || return 1
    echo $((10#${BASH_REMATCH[1]} * 3600 + 10#${BASH_REMATCH[2]} * 60 + 10#${BASH_REMATCH[3]}))
}

# e2e_egen_buss <variable> <name> <error>: a dbus-daemon of the test's own; exports its address as
# the variable.
e2e_egen_buss() {
    local fil="$E2E_TMP/$2.adress" i
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$fil" >/dev/null 2>&1 &
    E2E_PIDER+=($!)
    disown
    for ((i = 0; i < 100; i++)); do
        [ -s "$fil" ] && break
        sleep 0.05
    done
    [ -s "$fil" ] || e2e_fel "$3"
    printf -v "$1" '%s' "$(head -n1 "$fil")"
    export "${1?}"
}

# A private session bus of the test's own; exports DBUS_SESSION_BUS_ADDRESS.
e2e_sessionsbuss() { e2e_egen_buss DBUS_SESSION_BUS_ADDRESS buss "dbus-daemon startade inte"; }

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
    # The protocol log's stamps are milliseconds of a 32-bit microsecond count: they wrap every
    # 4294967.296 ms, so a big step back is a wrap, not time running backwards.
    awk -F'[][]' '/^\[ *[0-9.]+\]/ { r = $2 + 0; if (!har) { borjan = r; har = 1; tillagg = 0 }
            else if (r < forra - 2147483.648) tillagg += 4294967.296
            forra = r; t = r + tillagg }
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
        QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client \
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

# e2e_avsluta_med_term [seconds]: SIGTERM ends the program with code 0 within that time (10 s).
e2e_avsluta_med_term() {
    local kod=0
    kill -TERM "$RASTINO_PID"
    e2e_vanta_slut "${1:-10}" || kod=$?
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
