#!/usr/bin/env bash
# The program on X11 inside a Wayland session (XDG_SESSION_TYPE=wayland, as under Xwayland): the
# activity library would see only the input that goes to X windows, so the desktop's idle
# information comes first. Keys typed into a headless Mutter (not into any X window) keep the user
# intensive, and the micro-pause comes on the X display after the minute.
source "$(dirname "$0")/e2e.sh"
e2e_borja xwayland_mutter
e2e_sessionsbuss
e2e_mutter
e2e_mikropaus_efter_minuten

e2e_skriv_i_mutter
export XDG_SESSION_TYPE=wayland QT_QPA_PLATFORM=xcb
e2e_starta
start=$(date +%s)
e2e_vanta 10 e2e_har_ikon || e2e_fel "ingen ikon i systemfältet"
e2e_vanta 100 e2e_har_fonster Mikropaus ||
    e2e_fel "ingen mikropaus efter $(($(date +%s) - start)) s; inmatning: $(tr '\n' ";" <"$E2E_TMP/inmatning.log")"
efter=$(($(date +%s) - start))
e2e_skarmbild 1-mikropaus
e2e_logg "mikropausen efter $efter s; inmatning: $(tr '\n' ';' <"$E2E_TMP/inmatning.log")"
! grep -q "kan inte avläsas här" "$E2E_TMP/rastino.log" || e2e_fel "programmet fann ingen aktivitetskälla"
if ! { [ "$efter" -ge 58 ] && [ "$efter" -le 75 ]; }; then
    e2e_fel "mikropausen kom efter $efter s"
fi
