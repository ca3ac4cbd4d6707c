#!/usr/bin/env bash
# The program on Wayland under KWin (virtual output): it reads the activity through the
# compositor's ext-idle-notify-v1, and keys typed into the session through KWin's fake-input
# protocol keep it intensive, so a micro-pause comes after the minute.
source "$(dirname "$0")/e2e.sh"
[ -x "${KWIN_INMATNING:-}" ] || e2e_fel "rastino-kwin-inmatning byggdes inte (plasma-wayland-protocols saknas?)"
e2e_borja wayland_kwin
e2e_sessionsbuss
e2e_kwin
e2e_mikropaus_efter_minuten

"$KWIN_INMATNING" 90 2000 >"$E2E_TMP/inmatning.log" 2>&1 &
E2E_PIDER+=($!)
e2e_vanta 15 grep -q klar "$E2E_TMP/inmatning.log" ||
    { cat "$E2E_TMP/inmatning.log" >&2; e2e_fel "kwin tog inte emot testets tangenter"; }
e2e_starta_wayland

e2e_vanta 100 e2e_wayland_har Mikropaus || e2e_fel "ingen mikropaus: $(e2e_wayland_fonster | tr '\n' ';')"
e2e_logg "fönster (sekunder, storlek, titel): $(e2e_wayland_fonster | tr '\n' ';')"
! grep -q "kan inte avläsas här" "$E2E_TMP/wayland.log" || e2e_fel "programmet fann ingen aktivitetskälla"
read -r efter _ < <(e2e_wayland_fonster | grep " Mikropaus$" | head -n 1)
if ! { [ "$efter" -ge 58 ] && [ "$efter" -le 75 ]; }; then
    e2e_fel "mikropausen kom efter $efter s"
fi
# shellcheck disable=SC2119  # the default time
e2e_avsluta_med_term
