#!/usr/bin/env bash
# The program in a sway session (headless sway 1.7 with Xwayland, waybar's tray): its windows go
# through Xwayland, and its activity comes from the compositor, which sees every key, not from the
# X11 library, which sees none of the keys that go to Wayland windows. Keys typed through the virtual
# keyboard keep the user intensive: the exercise countdown runs on (the idle rule never restarts it)
# and a micro-pause comes after the minute, as an X window. A left click on the item in waybar opens
# its menu.
source "$(dirname "$0")/e2e.sh"
source "$(dirname "$0")/sway.sh"
[ -x "${SWAY_PEKARE:-}" ] || e2e_fel "rastino-sway-pekare byggdes inte"
e2e_borja sway
e2e_sessionsbuss
e2e_waybar
e2e_mikropaus_efter_minuten

e2e_sway_skriv 90 2
e2e_starta
start=$(date +%s)
e2e_vanta 15 e2e_waybar_har_ikon || e2e_fel "ingen ikon i waybar"
e2e_vanta 10 e2e_sni_nedrakning || e2e_fel "ingen nedräkning i objektets verktygstips"
forst=$(e2e_sni_nedrakning)
forst_vid=$(($(date +%s) - start))

e2e_vanta 100 e2e_har_fonster Mikropaus ||
    e2e_fel "ingen mikropaus efter $(($(date +%s) - start)) s (nedräkningen står på $(e2e_sni_nedrakning || echo -) s)"
efter=$(($(date +%s) - start))
sedan=$(e2e_sni_nedrakning) || e2e_fel "ingen nedräkning i objektets verktygstips"
kill "$E2E_SKRIV_PID" 2>/dev/null || true
e2e_skarmbild 1-mikropaus
e2e_logg "mikropausen efter $efter s; nedräkningen $forst s efter $forst_vid s, $sedan s efter $efter s"
! grep -q "kan inte avläsas här" "$E2E_TMP/rastino.log" || e2e_fel "programmet fann ingen aktivitetskälla"
if ! { [ "$efter" -ge 58 ] && [ "$efter" -le 75 ]; }; then
    e2e_fel "mikropausen kom efter $efter s"
fi
# The countdown fell with the time, give or take the 4-second check, and was never set back.
if [ $((forst - sedan)) -lt $((efter - forst_vid - 8)) ]; then
    e2e_fel "nedräkningen föll från $forst till $sedan s på $((efter - forst_vid)) s: intervallet började om"
fi
# A window of X, on sway's Xwayland.
e2e_trad | grep -q '"Mikropaus"' || e2e_fel "mikropausen är inget X-fönster på $DISPLAY"

# The menu opens on a left click: a light box below the icon where the bar's dark background was.
morkt=$(e2e_ljushet 150x150+20+60)
e2e_waybar_klicka
e2e_vanta 5 awk -v m="$(e2e_ljushet 150x150+20+60)" -v f="$morkt" 'BEGIN { exit !(m > f + 0.3) }' ||
    e2e_fel "ingen meny efter ett vänsterklick (ljushet $morkt, nu $(e2e_ljushet 150x150+20+60))"
e2e_skarmbild 2-meny
e2e_logg "menyn öppen efter ett vänsterklick (ljushet $morkt före, $(e2e_ljushet 150x150+20+60) efter)"
# shellcheck disable=SC2119  # the default time
e2e_avsluta_med_term
