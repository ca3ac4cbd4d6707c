#!/usr/bin/env bash
# The program on Wayland under a headless Mutter: it reads the activity from Mutter's idle monitor
# (no word about breaks by the clock), and keys typed into the session through Mutter's
# remote-desktop interface keep it intensive, so a micro-pause comes after the minute.
source "$(dirname "$0")/e2e.sh"
e2e_borja wayland_mutter
e2e_sessionsbuss
e2e_mutter
e2e_mikropaus_efter_minuten

e2e_skriv_i_mutter
e2e_starta_wayland

e2e_vanta 100 e2e_wayland_har Mikropaus || e2e_fel "ingen mikropaus: $(e2e_wayland_fonster | tr '\n' ';')"
e2e_logg "inmatning: $(tr '\n' ';' <"$E2E_TMP/inmatning.log")"
e2e_logg "fönster (sekunder, storlek, titel): $(e2e_wayland_fonster | tr '\n' ';')"
! grep -q "kan inte avläsas här" "$E2E_TMP/wayland.log" || e2e_fel "programmet fann ingen aktivitetskälla"
# Mutter has no tray: that notice after some seconds, no notice about the clock, then the micro-pause.
read -r systemfalt _ < <(e2e_wayland_fonster | sed -n 1p)
if ! { [ "$systemfalt" -ge 8 ] && [ "$systemfalt" -le 15 ]; }; then
    e2e_fel "upplysningen om systemfältet kom efter $systemfalt s"
fi
read -r efter _ < <(e2e_wayland_fonster | sed -n 2p)
e2e_wayland_fonster | sed -n 2p | grep -q " Mikropaus$" || e2e_fel "ett fönster till före mikropausen"
if ! { [ "$efter" -ge 58 ] && [ "$efter" -le 75 ]; }; then
    e2e_fel "mikropausen kom efter $efter s"
fi
# shellcheck disable=SC2119  # the default time
e2e_avsluta_med_term
