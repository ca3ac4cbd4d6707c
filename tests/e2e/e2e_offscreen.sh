#!/usr/bin/env bash
# On the offscreen platform (no X connection, though it answers as an X11 application) the program
# starts, says that activity cannot be read here, runs on, and ends with code 0 on SIGTERM.
source "$(dirname "$0")/e2e.sh"
e2e_borja offscreen
e2e_installningar
QT_QPA_PLATFORM=offscreen e2e_starta
e2e_vanta 10 grep -q "kan inte avläsas här" "$E2E_TMP/rastino.log" || e2e_fel "ingen rad om aktiviteten"
sleep 5
kill -0 "$RASTINO_PID" 2>/dev/null || { wait "$RASTINO_PID" || e2e_fel "programmet slutade med kod $?"; }
e2e_logg "kör efter 5 s: $(cat "$E2E_TMP/rastino.log")"
# shellcheck disable=SC2119  # the default time
e2e_avsluta_med_term
