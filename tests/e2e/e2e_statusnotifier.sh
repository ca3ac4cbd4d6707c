#!/usr/bin/env bash
# A tray that is a StatusNotifierItem host (the test's own watcher and host on a private session
# bus): the item registers with its menu exported, the tooltip counts down, a restarted host gets
# the item back, and "Avsluta" chosen in the exported menu ends the program with code 0.
source "$(dirname "$0")/e2e.sh"
e2e_borja statusnotifier
e2e_sessionsbuss
e2e_installningar timertyp=0
e2e_sni_vard_starta kontroll
e2e_starta
e2e_sni_vard_klar
# The item is not also an XEmbed icon in icewm's tray.
[ "$(e2e_antal_ikoner)" -eq 0 ] || e2e_fel "ikonen ligger också i XEmbed-fältet"
e2e_skarmbild 1-utan-xembed-ikon

# The host went away with its process; a new one gets the item back.
# shellcheck disable=SC2119  # from the menu alone, no click first
e2e_avsluta_ur_sni
