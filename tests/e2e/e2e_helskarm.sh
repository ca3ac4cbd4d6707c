#!/usr/bin/env bash
# Two monitors and a fullscreen window: with the pointer on the right monitor "&Öva nu" opens the
# exercise window centred there; an exercise that falls due (intervall 1) while a window that the
# window manager made fullscreen is active waits, and opens about 30 seconds after the window leaves
# fullscreen. About two minutes.
source "$(dirname "$0")/e2e.sh"
export E2E_SKARMSTORLEK=2560x800
e2e_borja helskarm
e2e_tva_monitorer
e2e_installningar Intervall=1 timertyp=0 muskontroll=0 keykontroll=0 antalpergang=1 modellnamn=Nicke

e2e_starta
e2e_vanta 10 e2e_har_ikon || e2e_fel "ingen ikon i systemfältet"

# ---- The right monitor ----
e2e_oppna_meny || e2e_fel "menyn öppnades inte"
# The pointer goes over to the right monitor while the menu is open; the access key chooses.
xdotool mousemove 1900 300
sleep 0.3
xdotool key odiaeresis
e2e_vanta 10 e2e_har_ovningsfonster || e2e_fel "Öva nu öppnade inget övningsfönster"
sleep 1
e2e_skarmbild 1-hoger-monitor
read -r x y < <(e2e_mitt "$(e2e_ovningsfonster)")
e2e_logg "övningsfönstrets mitt vid $x,$y"
# The right monitor is 1280..2559 wide, its centre x 1920; the frame's title moves the client area
# down a little.
if ! { [ "$x" -ge 1910 ] && [ "$x" -le 1930 ]; }; then
    e2e_fel "övningsfönstret står inte mitt på högra monitorn (x $x)"
fi
if ! { [ "$y" -ge 390 ] && [ "$y" -le 440 ]; }; then
    e2e_fel "övningsfönstret står inte mitt på högra monitorn (y $y)"
fi
xdotool windowactivate --sync "$(e2e_ovningsfonster)" key Escape
e2e_vanta 10 e2e_inget_ovningsfonster || e2e_fel "övningsfönstret stängdes inte med Escape"
slut=$(date +%s)

# ---- A fullscreen window holds the next exercise back ----
xmessage -name film -title film -geometry 300x100+100+100 "En film" &
E2E_PIDER+=($!)
e2e_vanta 10 e2e_har_fonster film || e2e_fel "filmfönstret kom inte"
film="$(e2e_fonster film)"
wmctrl -i -r "$film" -b add,fullscreen
wmctrl -i -a "$film"
aktiv_helskarm() { [ "$(($(e2e_aktivt_fonster)))" = "$film" ] && e2e_ar_helskarm "$film"; }
e2e_vanta 10 aktiv_helskarm || e2e_fel "filmfönstret blev inte aktivt i helskärm"
e2e_logg "icewm: aktivt fönster $(e2e_aktivt_fonster), $(xprop -id "$film" _NET_WM_STATE)"
# Due one minute after the series; two checks later it has still not come.
sleep $((slut + 60 + 10 - $(date +%s)))
e2e_skarmbild 2-helskarm
e2e_inget_ovningsfonster || e2e_fel "övningen kom över helskärmsfönstret"
aktiv_helskarm || e2e_fel "filmfönstret är inte längre aktivt i helskärm"

wmctrl -i -r "$film" -b remove,fullscreen
lamnade=$(date +%s)
e2e_ovning_efter "$lamnade" helskärmen 3-efter-helskarm
