#!/usr/bin/env bash
# Start-up and the ways the program ends, as a user meets them: one icon in the tray, a second start
# that ends at once, a killed instance that does not block the next start, SIGTERM and Avsluta.
source "$(dirname "$0")/e2e.sh"
e2e_borja uppstart
e2e_installningar

e2e_starta
e2e_vanta 10 e2e_har_ikon || e2e_fel "ingen ikon i systemfältet"
e2e_vanta 5 e2e_ikon_syns || e2e_fel "ikonen ritas inte"
e2e_logg "ikonen syns i systemfältet: $(e2e_ikon)"
e2e_skarmbild 1-ikon
FORSTA=$RASTINO_PID

# A second start ends at once with exit code 0 and adds no icon.
borjan=$(date +%s%N)
kod=0
(cd "$E2E_DATA" && timeout 5 "$RASTINO") || kod=$?
tid_ms=$((($(date +%s%N) - borjan) / 1000000))
[ "$kod" -eq 0 ] || e2e_fel "den andra starten slutade med $kod"
[ "$tid_ms" -lt 2000 ] || e2e_fel "den andra starten tog $tid_ms ms"
sleep 0.5
[ "$(e2e_antal_ikoner)" -eq 1 ] || e2e_fel "$(e2e_antal_ikoner) ikoner i systemfältet"
e2e_logg "andra starten: kod 0 efter $tid_ms ms, fortfarande en ikon"

# Hovering shows the countdown, a right click opens the menu.
e2e_peka_pa_ikon
e2e_vanta 5 e2e_tips_synligt || e2e_fel "ingen nedräkning vid hovring"
e2e_skarmbild 2-nedrakning
e2e_oppna_meny || e2e_fel "menyn öppnades inte"
e2e_skarmbild 3-meny
xdotool key Escape

# Avstängd (third item) changes the icon and is stored.
e2e_menyval avstangd
e2e_vanta 5 e2e_lagrat_ar Mode 2 || e2e_fel "Avstängd sparades inte (Mode=$(e2e_lagrat Mode))"
e2e_skarmbild 4-avstangd

# kill -9: the lock dies with the process and the next start works.
kill -KILL "$FORSTA"
wait "$FORSTA" 2>/dev/null || true
e2e_vanta 5 e2e_ingen_ikon || e2e_fel "ikonen blev kvar efter kill -9"
e2e_starta
e2e_vanta 10 e2e_har_ikon || e2e_fel "ingen start efter kill -9"
e2e_logg "ny start efter kill -9"

# SIGTERM: icon gone, exit code 0.
e2e_avsluta_med_term 5
e2e_vanta 3 e2e_ingen_ikon || e2e_fel "ikonen blev kvar efter SIGTERM"
e2e_logg "SIGTERM: kod 0, ikonen borta"

# Avsluta (the last item) from the real menu.
e2e_starta
e2e_vanta 10 e2e_har_ikon || e2e_fel "ingen ikon"
e2e_menyval avsluta
kod=0
e2e_vanta_slut 5 || kod=$?
[ "$kod" -eq 0 ] || e2e_fel "Avsluta gav kod $kod"
[ -z "$(e2e_ikon)" ] || e2e_fel "ikonen blev kvar efter Avsluta"
e2e_skarmbild 5-avslutad
e2e_logg "Avsluta: kod 0, ikonen borta"
