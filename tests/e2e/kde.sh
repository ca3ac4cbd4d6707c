# Helpers of the end-to-end tests under KDE Plasma on X11: kwin_x11, kded5 and plasmashell with its
# default panel on the test's Xvfb and session bus. Source it after e2e.sh and e2e_borja.
# shellcheck shell=bash

KDE_WATCHER=org.kde.StatusNotifierWatcher

# e2e_borja starts icewm as the window manager and tray; Plasma brings both itself.
kde_utan_icewm() {
    local pid
    for pid in "${E2E_PIDER[@]}"; do
        if [ "$(ps -o comm= -p "$pid" 2>/dev/null)" = icewm ]; then
            kill "$pid"
            e2e_vanta 5 kde_slut "$pid" || e2e_fel "icewm slutade inte"
        fi
    done
}
kde_slut() { ! kill -0 "$1" 2>/dev/null; }
# The window manager that the root window names (EWMH) is KWin.
kde_kwin_styr() {
    local id
    id="$(xprop -root _NET_SUPPORTING_WM_CHECK | awk '/window id/ { print $NF }')"
    [ -n "$id" ] && xprop -id "$id" _NET_WM_NAME 2>/dev/null | grep -q '"KWin"'
}

# kde_buss <service> <path> <interface.method> [args...]: one call on the session bus, its reply.
kde_buss() {
    local tjanst="$1" sokvag="$2" metod="$3"
    shift 3
    dbus-send --session --print-reply --dest="$tjanst" "$sokvag" "$metod" "$@" 2>/dev/null
}
kde_pa_bussen() { kde_buss org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner "string:$1" | grep -q true; }
kde_watcher_egenskap() {
    kde_buss "$KDE_WATCHER" /StatusNotifierWatcher org.freedesktop.DBus.Properties.Get \
        "string:$KDE_WATCHER" "string:$1"
}
kde_vard_finns() { kde_watcher_egenskap IsStatusNotifierHostRegistered | grep -q true; }
# The program's item is registered with the watcher (its service names the process).
kde_har_objekt() { kde_watcher_egenskap RegisteredStatusNotifierItems | grep -q -- "-$RASTINO_PID-"; }

# The session as Plasma's startup makes it, in the order it does: the window manager, kded with the
# StatusNotifierItem watcher (a module that the session manager would load), then the shell, whose
# first start on a fresh home lays out the default panel with the System Tray. Software rendering.
kde_starta() {
    export XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true KDE_SESSION_VERSION=5 XDG_SESSION_TYPE=x11
    export QT_QUICK_BACKEND=software LIBGL_ALWAYS_SOFTWARE=1
    kde_utan_icewm
    kwin_x11 >"$E2E_TMP/kwin.log" 2>&1 &
    E2E_PIDER+=($!)
    e2e_vanta 20 kde_kwin_styr || { cat "$E2E_TMP/kwin.log" >&2; e2e_fel "kwin_x11 startade inte"; }
    kded5 >"$E2E_TMP/kded.log" 2>&1 &
    E2E_PIDER+=($!)
    e2e_vanta 20 kde_pa_bussen org.kde.kded5 || { cat "$E2E_TMP/kded.log" >&2; e2e_fel "kded5 startade inte"; }
    kde_buss org.kde.kded5 /kded org.kde.kded5.loadModule string:statusnotifierwatcher >/dev/null ||
        e2e_fel "kded5 laddade inte statusnotifierwatcher"
    plasmashell >"$E2E_TMP/plasma.log" 2>&1 &
    E2E_PIDER+=($!)
    e2e_vanta 60 kde_vard_finns || { tail -n 30 "$E2E_TMP/plasma.log" >&2; e2e_fel "plasmashell:s systemfält kom inte"; }
    e2e_logg "KDE Plasma igång: kwin_x11, kded5, plasmashell"
}

# The panel's right half, where the System Tray sits, as a picture.
kde_faltbild() {
    local b h
    read -r b h < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2]; exit }')
    import -window root -crop "$((b / 2))x${KDE_PANELHOJD:-44}+$((b / 2))+$((h - ${KDE_PANELHOJD:-44}))" +repage \
        "$1" 2>/dev/null
}

# kde_faltbild_still <picture>: the tray once it is drawn and still: two pictures half a second apart
# are the same and show more than an empty panel.
kde_faltbild_still() {
    kde_faltbild "$E2E_TMP/falt-a.png" || return 1
    sleep 0.5
    kde_faltbild "$1" || return 1
    [ "$(convert "$1" -format %k info:)" -gt 20 ] || return 1
    [ "$(compare -metric AE "$E2E_TMP/falt-a.png" "$1" null: 2>&1)" = 0 ]
}

# kde_andrat <picture> <picture>: the box "WxH+x+y" around what differs between them.
kde_andrat() { convert "$1" "$2" -compose difference -composite -threshold 10% -format '%@' info:; }

# kde_ny_ikon <before> <after>: "x y" on the screen of the middle of the icon that came into the tray
# between the two pictures. The tray grows by one icon and the program's goes first (application
# status comes before the other categories), so the first changed column is its left edge; the icon
# is square.
kde_ny_ikon() {
    local b h ruta bredd hojd x y
    read -r b h < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2]; exit }')
    ruta="$(kde_andrat "$1" "$2")"
    [[ "$ruta" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
    bredd="${BASH_REMATCH[1]}" hojd="${BASH_REMATCH[2]}" x="${BASH_REMATCH[3]}" y="${BASH_REMATCH[4]}"
    if [ "$bredd" -lt "$hojd" ] || [ "$hojd" -lt 8 ]; then return 1; fi
    echo "$((b / 2 + x + hojd / 2)) $((h - ${KDE_PANELHOJD:-44} + y + hojd / 2))"
}

# A menu on the screen: a visible override-redirect window of the program's (its own menu) or of
# plasmashell's (the exported one, drawn by the tray), larger than the helpers' small windows.
kde_menyfonster() {
    local id info
    for id in $(xwininfo -root -children | awk '$1 ~ /^0x/ { print $1 }'); do
        info="$(xwininfo -id "$id" 2>/dev/null)" || continue
        grep -q 'IsViewable' <<<"$info" || continue
        grep -q 'Override Redirect State: yes' <<<"$info" || continue
        [ "$(awk '/Width:/ { print $2 }' <<<"$info")" -ge 60 ] || continue
        [ "$(awk '/Height:/ { print $2 }' <<<"$info")" -ge 60 ] || continue
        xprop -id "$id" WM_CLASS 2>/dev/null | grep -q -i -e '"rastino"' -e '"plasmashell"' || continue
        xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q TOOLTIP && continue
        echo "$id"
        return 0
    done
    return 1
}
kde_meny_oppen() { kde_menyfonster >/dev/null; }
kde_meny_stangd() { ! kde_menyfonster >/dev/null; }
