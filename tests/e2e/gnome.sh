# Helpers of the end-to-end test under a real GNOME Shell on Wayland: a headless shell of the test's
# own with Xwayland and the AppIndicator extension, a probe extension of ours inside it that answers
# what only the shell knows (gnome/rastino-prov@rastino.se), input through Mutter's remote desktop.
# Source it after e2e.sh, once e2e_borja and e2e_sessionsbuss have run.
# shellcheck shell=bash

GNOME_MAPP="$(dirname "${BASH_SOURCE[0]}")/gnome"
GNOME_PROV=rastino-prov@rastino.se
GNOME_TRAYTILLAGG=ubuntu-appindicators@ubuntu.com

# A bus of the test's own where the shell looks for logind and the rest of the system: without it
# the shell would reach the machine's.
gnome_systembuss() { e2e_egen_buss DBUS_SYSTEM_BUS_ADDRESS systembuss "systembussen startade inte"; }

# The shell's settings in a key file of the test's own: the tray extension and the probe enabled, no
# welcome tour.
gnome_installningar() {
    export GSETTINGS_BACKEND=keyfile
    mkdir -p "$XDG_CONFIG_HOME/glib-2.0/settings" "$XDG_DATA_HOME/gnome-shell/extensions"
    cat >"$XDG_CONFIG_HOME/glib-2.0/settings/keyfile" <<EOF
[org/gnome/shell]
enabled-extensions=['$GNOME_TRAYTILLAGG', '$GNOME_PROV']
disable-user-extensions=false
welcome-dialog-last-shown-version='999'
EOF
    cp -r "$GNOME_MAPP/$GNOME_PROV" "$XDG_DATA_HOME/gnome-shell/extensions/"
}

gnome_har_namn() {
    [[ "$(gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus \
        -m org.freedesktop.DBus.NameHasOwner "$1" 2>/dev/null)" == *true* ]]
}

# gnome-shell --wayland --headless on a virtual monitor, with Xwayland; exports WAYLAND_DISPLAY,
# DISPLAY and XAUTHORITY as a GNOME session gives them to its programs. Ready once the probe and the
# tray extension's watcher answer.
gnome_starta() {
    local i
    gnome_systembuss
    gnome_installningar
    # The Xvfb of e2e_borja is not this desktop.
    unset DISPLAY
    XDG_CURRENT_DESKTOP=GNOME e2e_kompositor gnome-shell gnome-shell --wayland --headless \
        --virtual-monitor 1280x800 --wayland-display="wayland-rastino-$$"
    e2e_vanta 30 gnome_har_namn se.rastino.Prov || { cat "$E2E_TMP/gnome-shell.log" >&2; e2e_fel "provet i skalet svarar inte"; }
    e2e_vanta 10 gnome_har_namn org.kde.StatusNotifierWatcher ||
        { cat "$E2E_TMP/gnome-shell.log" >&2; e2e_fel "systemfältstillägget startade inte"; }
    DISPLAY="$(sed -n '/Using public X11 display/ { s/.*Using public X11 display \(:[0-9]*\).*/\1/p; q }' "$E2E_TMP/gnome-shell.log")"
    [ -n "$DISPLAY" ] || { cat "$E2E_TMP/gnome-shell.log" >&2; e2e_fel "skalet startade ingen Xwayland"; }
    for ((i = 0; i < 50; i++)); do
        XAUTHORITY="$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -name '.mutter-Xwaylandauth.*' -print -quit)"
        [ -n "$XAUTHORITY" ] && break
        sleep 0.1
    done
    export DISPLAY XAUTHORITY XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_DESKTOP=gnome \
        DESKTOP_SESSION=gnome
    e2e_vanta 10 xdpyinfo || e2e_fel "Xwayland på $DISPLAY svarar inte"
    e2e_logg "GNOME Shell på $WAYLAND_DISPLAY, Xwayland på $DISPLAY"
}

gnome_prov() {
    gdbus call --session -d se.rastino.Prov -o /se/rastino/Prov -m "se.rastino.Prov.$1" "${@:2}"
}
# The JSON of a probe's answer: gdbus prints it as a GVariant string, ('…',).
gnome_json() {
    gnome_prov "$@" | /usr/bin/python3 -c 'import ast, sys; print(ast.literal_eval(sys.stdin.read())[0])'
}

# The shell's windows as "x y width height title" of the client area, one a line; the focused window
# with "fokus" before it.
gnome_fonster() {
    gnome_json Fonster | /usr/bin/python3 -c '
import json, sys
d = json.load(sys.stdin)
for f in d["fonster"]:
    y = f["yta"]
    print(y["x"], y["y"], y["b"], y["h"], f["titel"])
print("fokus", (d["fokus"] or {}).get("titel", ""))'
}
# The window that has the keyboard focus, by its title.
gnome_fokus() { gnome_fonster | sed -n 's/^fokus //p'; }
gnome_fokus_ar() { [ "$(gnome_fokus)" = "$1" ]; }
# "x y width height" of the client area of the shell's window with this title and size (WxH), empty
# when none.
gnome_fonster_av() {
    gnome_fonster | awk -v t="$1" -v s="${2:-}" '$1 != "fokus" { titel = $0
        for (i = 0; i < 4; i++) sub(/^[^ ]+ /, "", titel)
        if (!funnen && titel == t && (s == "" || $3 "x" $4 == s)) { print $1, $2, $3, $4; funnen = 1 } }'
}
gnome_har_fonster() { [ -n "$(gnome_fonster_av "$@")" ]; }
gnome_inget_fonster() { [ -z "$(gnome_fonster_av "$@")" ]; }

# The items of the tray item's menu with this title, as the extension shows them once opened: one a
# line, "-" before a disabled one.
gnome_meny() {
    gnome_json Meny "$1" | /usr/bin/python3 -c '
import json, sys
d = json.load(sys.stdin)
if d is None:
    sys.exit(1)
for p in d["poster"]:
    if p["synlig"]:
        print(("" if p["aktiv"] else "-") + p["text"])'
}
# The items registered with the tray extension's watcher, for the word on a failure.
gnome_sni_poster() {
    gdbus call --session -d org.kde.StatusNotifierWatcher -o /StatusNotifierWatcher \
        -m org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher RegisteredStatusNotifierItems 2>&1
}
# Chooses an item of that menu by its text, as a click on it would.
gnome_menyval() { [[ "$(gnome_prov Valj "$1" "$2")" == *true* ]]; }

# gnome_skarmbild <name>: the shell's own picture of the screen, kept with the test's pictures.
gnome_skarmbild() {
    # shellcheck disable=SC2153  # set by e2e_borja
    [[ "$(gnome_prov Skarmbild "$E2E_BILDER/$1.png")" == *true* ]] && e2e_logg "skärmbild $E2E_BILDER/$1.png"
}

# The window the user types in (gnome/skrivfonster.py, native Wayland), its keys noted in
# skrivna.log; it has the focus when this returns.
gnome_skrivfonster() {
    : >"$E2E_TMP/skrivna.log"
    (unset DISPLAY; GDK_BACKEND=wayland exec /usr/bin/python3 "$GNOME_MAPP/skrivfonster.py" "$E2E_TMP/skrivna.log") \
        >"$E2E_TMP/skrivfonster.log" 2>&1 &
    E2E_PIDER+=($!)
    e2e_vanta 10 gnome_fokus_ar Skrivfonster ||
        { cat "$E2E_TMP/skrivfonster.log" >&2; e2e_fel "skrivfönstret fick inte fokus: $(gnome_fonster | tr '\n' ';')"; }
}
gnome_antal_skrivna() { wc -l <"$E2E_TMP/skrivna.log"; }

# gnome_tangent <evdev key code>: one key pressed and let go through Mutter's remote desktop.
gnome_tangent() { /usr/bin/python3 "$GNOME_MAPP/tangent.py" "$1" >>"$E2E_TMP/tangent.log" 2>&1; }

# The errors and warnings in the shell's log, from the given line on, that the item's answers caused
# in the tray extension: a D-Bus error from it, or one of its properties or its menu named. Each with
# the stack lines under it, one blank line after it. The extension's own faults when it drops an item
# on a busy machine are not the item's; the menu's checks see whether the item is there.
gnome_traylogg() {
    tail -n +"${1:-1}" "$E2E_TMP/gnome-shell.log" | awk -v tillagg="$GNOME_TRAYTILLAGG" '
        function visa() {
            if (post != "" && (index(post, tillagg) || post ~ /[Aa]pp[Ii]ndicator/) &&
                post ~ /GDBus\.Error|AccessibleDesc|StatusNotifierItem\.|dbusmenu/) print post "\n"
            post = ""
        }
        /JS (ERROR|WARNING)|Gjs-(CRITICAL|WARNING)|AppIndicators-(CRITICAL|WARNING)/ { visa(); post = $0; next }
        post != "" && /^ *[^ ]*@.*:[0-9]+:[0-9]+$|^### / { post = post "\n" $0; next }
        { visa() }
        END { visa() }'
}
gnome_loggrader() { wc -l <"$E2E_TMP/gnome-shell.log"; }
