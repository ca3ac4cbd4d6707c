#!/usr/bin/env bash
# The program on Wayland under a real compositor (headless Weston, which offers no idle information):
# it starts, says once that activity cannot be read here and that breaks come by the clock, and with
# "timertyp" on the exercise still comes on time.
source "$(dirname "$0")/e2e.sh"
e2e_borja wayland
e2e_sessionsbuss
e2e_weston
e2e_installningar timertyp=1 Intervall=1
e2e_starta_wayland

e2e_vanta 30 grep -q "kan inte avläsas här" "$E2E_TMP/wayland.log" ||
    { tail -n 20 "$E2E_TMP/wayland.log" >&2; e2e_fel "programmet sade inte att aktiviteten inte kan läsas"; }
e2e_logg "utan källa: $(grep "kan inte avläsas här" "$E2E_TMP/wayland.log")"

# Three windows, none answered: the notice that breaks come by the clock at start, the notice that
# there is no tray (Weston has none) after some seconds, and the exercise a minute after start.
e2e_vanta 100 e2e_minst_fonster 3 || e2e_fel "fönstren kom inte: $(e2e_wayland_fonster | tr '\n' ';')"
e2e_logg "fönster (sekunder, storlek, titel): $(e2e_wayland_fonster | tr '\n' ';')"
read -r upplysning _ < <(e2e_wayland_fonster | sed -n 1p)
read -r systemfalt _ < <(e2e_wayland_fonster | sed -n 2p)
read -r ovning storlek _ < <(e2e_wayland_fonster | sed -n 3p)
[ "$upplysning" -le 5 ] || e2e_fel "upplysningen om klockan kom efter $upplysning s"
if ! { [ "$systemfalt" -ge 8 ] && [ "$systemfalt" -le 15 ]; }; then
    e2e_fel "upplysningen om systemfältet kom efter $systemfalt s"
fi
if ! { [ "$ovning" -ge 58 ] && [ "$ovning" -le 70 ]; }; then
    e2e_fel "övningen ($storlek) kom efter $ovning s, inte efter en minut"
fi
# Each window names the program's desktop entry, where the compositor finds its icon.
id="$(grep -o 'xdg_toplevel@[0-9]*\.set_app_id("[^"]*")' "$E2E_TMP/wayland.log" | sed 's/.*("\(.*\)")/\1/' | sort -u)"
[ "$id" = rastino ] || e2e_fel "fönstrens app_id är '$id', inte rastino"
# shellcheck disable=SC2119  # the default time
e2e_avsluta_med_term
