# Helpers of the end-to-end tests under sway: a headless sway with Xwayland in place of Xvfb and
# icewm, waybar with its tray on sway's layer, keys through the virtual keyboard (wtype), a click
# through the virtual pointer (SWAY_PEKARE), screenshots with grim. Source it after e2e.sh.
# shellcheck shell=bash

# sway will not run as root: under root it runs as this unprivileged user, in a runtime folder of
# its own. Its clients stay root and reach it through the socket's full path in WAYLAND_DISPLAY.
E2E_SWAY_ANVANDARE=65534

# e2e_borja's desktop: sway with one 1280x800 output and Xwayland. Exports WAYLAND_DISPLAY, SWAYSOCK
# and DISPLAY (sway's Xwayland, which lets the test's user in).
e2e_skarm() {
    local mapp="$E2E_TMP/sway" i sock
    mkdir -p "$mapp"
    chmod 700 "$mapp"
    cat >"$mapp/config" <<KONFIG
output HEADLESS-1 resolution 1280x800 position 0 0
xwayland enable
exec sh -c 'xhost +si:localuser:$(id -un) >"\$XDG_RUNTIME_DIR/xhost.log" 2>&1 && echo "\$DISPLAY" >"\$XDG_RUNTIME_DIR/display"'
KONFIG
    local byt=()
    if [ "$(id -u)" -eq 0 ]; then
        chmod 711 "$E2E_TMP"
        chown -R "$E2E_SWAY_ANVANDARE:$E2E_SWAY_ANVANDARE" "$mapp"
        byt=(setpriv --reuid="$E2E_SWAY_ANVANDARE" --regid="$E2E_SWAY_ANVANDARE" --clear-groups)
    fi
    env -i PATH="$PATH" HOME="$mapp" XDG_RUNTIME_DIR="$mapp" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
        WLR_RENDERER=pixman "${byt[@]}" sway -c "$mapp/config" >"$E2E_TMP/sway.log" 2>&1 &
    E2E_PIDER+=($!)
    disown
    for ((i = 0; i < 150; i++)); do
        [ -s "$mapp/display" ] && break
        sleep 0.1
    done
    [ -s "$mapp/display" ] || { cat "$E2E_TMP/sway.log" "$mapp/xhost.log" >&2 2>/dev/null; e2e_fel "sway startade inte"; }
    sock="$(find "$mapp" -maxdepth 1 -type s -name 'wayland-*' | head -n 1)"
    export WAYLAND_DISPLAY="$sock"
    SWAYSOCK="$(find "$mapp" -maxdepth 1 -type s -name 'sway-ipc.*' | head -n 1)"
    DISPLAY="$(cat "$mapp/display")"
    export SWAYSOCK DISPLAY
    e2e_logg "sway $(sway --version | awk '{print $3}'): WAYLAND_DISPLAY=$WAYLAND_DISPLAY, Xwayland DISPLAY=$DISPLAY"
}

# A screenshot of sway's output (Xwayland's root window shows nothing of the Wayland side).
e2e_skarmbild() {
    # shellcheck disable=SC2153  # set by e2e_borja
    grim "$E2E_BILDER/$1.png" 2>/dev/null && e2e_logg "skärmbild $E2E_BILDER/$1.png"
}

# waybar at the top with only its tray (it is the StatusNotifierItem watcher and host too), on the
# test's session bus.
e2e_waybar() {
    mkdir -p "$E2E_TMP/waybar"
    cat >"$E2E_TMP/waybar/config" <<'KONFIG'
{ "layer": "top", "position": "top", "height": 30, "modules-left": ["tray"],
  "tray": { "icon-size": 22, "spacing": 6 } }
KONFIG
    cat >"$E2E_TMP/waybar/style.css" <<'STIL'
* { font-family: sans-serif; font-size: 13px; min-height: 0; }
window#waybar { background: #202830; }
STIL
    waybar -c "$E2E_TMP/waybar/config" -s "$E2E_TMP/waybar/style.css" >"$E2E_TMP/waybar.log" 2>&1 &
    E2E_PIDER+=($!)
    disown
    e2e_vanta 15 grep -q "Bar configured" "$E2E_TMP/waybar.log" ||
        { cat "$E2E_TMP/waybar.log" >&2; e2e_fel "waybar startade inte"; }
}

# Where the icons are in waybar's bar: the box of what differs from its background, WxH+X+Y (empty
# while the bar is bare).
e2e_waybar_ikoner() {
    grim -g "0,0 1280x30" "$E2E_TMP/bar.png" 2>/dev/null || return 1
    local ruta
    ruta="$(convert "$E2E_TMP/bar.png" -fuzz 8% -format '%@' info: 2>/dev/null)" || return 1
    [ -n "$ruta" ] && [ "${ruta%%+*}" != 1280x30 ] && [ "${ruta%%+*}" != 0x0 ] && echo "$ruta"
}
e2e_waybar_har_ikon() { [ -n "$(e2e_waybar_ikoner)" ]; }

# e2e_waybar_klicka: a left click in the middle of the icons; the pointer stays for 20 s.
e2e_waybar_klicka() {
    local ruta b h x y
    ruta="$(e2e_waybar_ikoner)" || e2e_fel "inga ikoner i waybar"
    IFS='x+' read -r b h x y <<<"$ruta"
    "${SWAY_PEKARE:?}" $((x + b / 2)) $((y + h / 2)) 1280 800 20 >"$E2E_TMP/pekare.log" 2>&1 &
    E2E_PIDER+=($!)
    e2e_vanta 10 grep -q klickat "$E2E_TMP/pekare.log" ||
        { cat "$E2E_TMP/pekare.log" >&2; e2e_fel "klicket kom inte fram"; }
}

# The mean brightness (0 to 1) of a part of the output, WxH+X+Y.
e2e_ljushet() {
    grim "$E2E_TMP/ljus.png" 2>/dev/null || return 1
    convert "$E2E_TMP/ljus.png" -crop "$1" +repage -colorspace Gray -format '%[fx:mean]' info:
}

# e2e_sway_skriv <seconds> <interval>: a key typed through the virtual keyboard every interval.
e2e_sway_skriv() {
    (
        slut=$(($(date +%s) + $1))
        while [ "$(date +%s)" -lt "$slut" ]; do
            wtype -k Shift_L || echo "wtype: $?"
            sleep "$2"
        done
    ) >"$E2E_TMP/inmatning.log" 2>&1 &
    E2E_SKRIV_PID=$!
    E2E_PIDER+=("$E2E_SKRIV_PID")
}

# The program's countdown in its StatusNotifierItem's tooltip, in seconds (empty when none is read).
e2e_sni_nedrakning() {
    local post tjanst sokvag text
    post="$(gdbus call --session -d org.kde.StatusNotifierWatcher -o /StatusNotifierWatcher \
        -m org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher RegisteredStatusNotifierItems |
        grep -o "'[^']*'" | head -n 1 | tr -d "'")" || return 1
    [ -n "$post" ] || return 1
    tjanst="${post%%/*}"
    sokvag="/${post#*/}"
    [ "$sokvag" = "/$post" ] && sokvag=/StatusNotifierItem
    text="$(gdbus call --session -d "$tjanst" -o "$sokvag" -m org.freedesktop.DBus.Properties.Get \
        org.kde.StatusNotifierItem ToolTip)" || return 1
    [[ "$text" =~ ([0-9]{2}):([0-9]{2}):([0-9]{2}) ]] || return 1
    echo $((10#${BASH_REMATCH[1]} * 3600 + 10#${BASH_REMATCH[2]} * 60 + 10#${BASH_REMATCH[3]}))
}
