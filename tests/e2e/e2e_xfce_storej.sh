#!/usr/bin/env bash
# XFCE's do-not-disturb, switched in a real xfconfd on the test's session bus: an exercise that falls
# due (intervall 1) while it is on waits, the tooltip says for what, and once it is off the exercise
# comes at the scheduler's pace: 30 s after the last 4-second check that found it on, so 28 to 32 s
# after the switch, and the window's opening on top. About 100 seconds.
source "$(dirname "$0")/e2e.sh"
e2e_borja xfce_storej
e2e_sessionsbuss
export XDG_CURRENT_DESKTOP=XFCE
XFCONFD=/usr/lib/x86_64-linux-gnu/xfce4/xfconf/xfconfd
"$XFCONFD" >"$E2E_TMP/xfconfd.log" 2>&1 &
E2E_PIDER+=($!)
xfconf_pa_bussen() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
        string:org.xfce.Xfconf | grep -q true
}
e2e_vanta 10 xfconf_pa_bussen || { cat "$E2E_TMP/xfconfd.log" >&2; e2e_fel "xfconfd startade inte"; }
stor_ej() { xfconf-query -c xfce4-notifyd -p /do-not-disturb -n -t bool -s "$1" || e2e_fel "xfconf-query satte inte $1"; }
stor_ej true
e2e_logg "Stör ej: $(xfconf-query -c xfce4-notifyd -p /do-not-disturb)"
e2e_installningar Intervall=1 timertyp=0 muskontroll=0 keykontroll=0 antalpergang=1 modellnamn=Nicke
ovningsfonster() { e2e_fonster_av_storlek 559x421; }
har_ovningsfonster() { ovningsfonster >/dev/null; }

# The tooltip's text read off the screen; fails when no tooltip shows. Its picture is kept.
tipstext() {
    local id xy
    id="$(e2e_tips_fonster)" || return 1
    xy="$(e2e_utsnitt "$id")" || return 1
    import -window root -crop "$xy" +repage -resize 400% -colorspace Gray "$E2E_BILDER/2-tips.png" 2>/dev/null ||
        return 1
    tesseract "$E2E_BILDER/2-tips.png" - --psm 6 2>/dev/null | tr '\n' ' '
}

e2e_starta
e2e_vanta 10 e2e_har_ikon || e2e_fel "ingen ikon i systemfältet"
start=$(date +%s)

# Due a minute after the start; two checks later it has still not come.
sleep $((start + 70 - $(date +%s)))
e2e_skarmbild 1-stor-ej
! har_ovningsfonster || e2e_fel "övningen kom fast Stör ej är på"
text=""
for _ in 1 2 3; do
    e2e_peka_pa_ikon
    if e2e_vanta 5 e2e_tips_synligt && text="$(tipstext)" && [ -n "$text" ]; then break; fi
done
e2e_logg "tooltip: $text"
# Read without the Swedish letters: "Övningen väntar tills Stör ej slås av".
[[ "$text" =~ v.ntar\ tills\ St.r\ ej ]] || e2e_fel "tooltipen säger inte vad övningen väntar på: $text"
xdotool mousemove 640 400

stor_ej false
av=$(date +%s)
e2e_vanta 45 har_ovningsfonster || e2e_fel "övningen kom inte efter Stör ej"
efter=$(($(date +%s) - av))
e2e_logg "övningen kom $efter s efter att Stör ej slogs av"
e2e_skarmbild 3-efter-stor-ej
[ "$efter" -ge 25 ] || e2e_fel "övningen kom redan efter $efter s"
[ "$efter" -le 36 ] || e2e_fel "övningen kom först efter $efter s"
