#!/usr/bin/env bash
# On Wayland (headless Weston) a StatusNotifierItem host that registers only after the program has
# started gets the item, with its menu and countdown, and no notice about a missing tray comes (only
# the one that activity cannot be read under Weston); a left click on the item leaves the program
# running, and "Avsluta" from the menu ends it with code 0.
source "$(dirname "$0")/e2e.sh"
e2e_borja wayland_sen_vard
e2e_sessionsbuss
e2e_weston
e2e_installningar timertyp=0
e2e_starta_wayland
# The program is up once it has asked for the registry.
e2e_vanta 30 grep -q get_registry "$E2E_TMP/wayland.log" || e2e_fel "programmet startade inte"
sleep 3

e2e_sni_vard kontroll 12
fonster="$(e2e_wayland_fonster)"
if ! { [ "$(wc -l <<<"$fonster")" -eq 1 ] && [ "$(cut -d' ' -f1 <<<"$fonster")" -le 5 ]; }; then
    e2e_fel "andra fönster än upplysningen om aktiviteten: $(tr '\n' ';' <<<"$fonster")"
fi
e2e_logg "bara upplysningen om aktiviteten, ingen om systemfältet: $fonster"

e2e_avsluta_ur_sni aktivera
