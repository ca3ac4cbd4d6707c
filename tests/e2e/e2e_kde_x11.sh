#!/usr/bin/env bash
# KDE Plasma on X11 (kwin_x11, kded5, plasmashell with its default panel): the icon is in the
# System Tray and a left click on it opens its menu, and a micro-pause that comes while the user
# types takes the focus from the typing window at the pause, which KWin's focus-stealing prevention
# refuses to a plain activation. About 80 seconds.
source "$(dirname "$0")/e2e.sh"
source "$(dirname "$0")/kde.sh"
e2e_borja kde_x11
e2e_sessionsbuss
kde_starta
e2e_installningar Intervall=180 mikrointervall=1 mikrokanslighet=60 muskontroll=0 keykontroll=1
mikropaus() { e2e_fonster Mikropaus; }
har_mikropaus() { [ -n "$(mikropaus)" ]; }
ingen_mikropaus() { [ -z "$(mikropaus)" ]; }

# ---- The icon in the System Tray ----
# The panel is drawn a while after the tray's host registers.
e2e_vanta 30 kde_faltbild_still "$E2E_TMP/falt-fore.png" || e2e_fel "panelen ritades inte"
cp "$E2E_TMP/falt-fore.png" "$E2E_BILDER/0-systemfaltet-fore.png"
e2e_starta
e2e_vanta 15 kde_har_objekt || e2e_fel "programmet registrerade inget objekt hos $KDE_WATCHER"
harny() { kde_faltbild_still "$E2E_TMP/falt-efter.png" && kde_ny_ikon "$E2E_TMP/falt-fore.png" "$E2E_TMP/falt-efter.png"; }
e2e_vanta 15 harny || true
cp "$E2E_TMP/falt-efter.png" "$E2E_BILDER/1-systemfaltet.png"
ikon="$(kde_ny_ikon "$E2E_TMP/falt-fore.png" "$E2E_TMP/falt-efter.png")" ||
    e2e_fel "ingen ny ikon i systemfältet (ändrat: $(kde_andrat "$E2E_TMP/falt-fore.png" "$E2E_TMP/falt-efter.png"))"
e2e_logg "ikonen i systemfältet vid $ikon"

# A left click opens the menu; Escape closes it again.
# shellcheck disable=SC2086  # x and y, two words
xdotool mousemove $ikon
sleep 0.3
xdotool click 1
e2e_vanta 5 kde_meny_oppen || e2e_fel "vänsterklick på ikonen öppnade ingen meny"
sleep 0.5
e2e_skarmbild 2-meny
xdotool key Escape
e2e_vanta 5 kde_meny_stangd || e2e_fel "menyn stängdes inte med Escape"

# ---- The micro-pause takes the focus at the pause ----
e2e_skrivfonster
# Steady typing until the micro-pause is there (see e2e_mikrofokus.sh).
e2e_skriv
e2e_vanta 90 har_mikropaus || e2e_fel "ingen mikropaus efter en minuts skrivande"
sleep 1
e2e_skarmbild 3-under-skrivning
har_mikropaus || e2e_fel "skrivandet stängde mikropausen"
e2e_aktivt_ar "$E2E_SKRIVARE" || e2e_fel "mikropausen tog fokus mitt i skrivandet"
kill "$E2E_SKRIVNING"
e2e_vanta 5 e2e_aktivt_ar "$(mikropaus)" || e2e_fel "mikropausen tog inte fokus i pausen (aktivt: $(e2e_aktivt_fonster))"
[ "$(xdotool getwindowfocus)" = "$(mikropaus)" ] || e2e_fel "mikropausen har inte tangentbordet"
e2e_skarmbild 4-i-pausen
xdotool key Escape
e2e_vanta 5 ingen_mikropaus || e2e_fel "Escape stängde inte mikropausen"

# ---- "Avsluta" from the menu of a left click ----
# shellcheck disable=SC2086  # x and y, two words
xdotool mousemove $ikon
sleep 0.3
xdotool click 1
e2e_vanta 5 kde_meny_oppen || e2e_fel "vänsterklick på ikonen öppnade ingen meny"
sleep 0.5
xdotool key u
kod=0
e2e_vanta_slut 10 || kod=$?
[ "$kod" -eq 0 ] || e2e_fel "Avsluta ur menyn gav kod $kod"
e2e_logg "Avsluta ur menyn: kod 0"
