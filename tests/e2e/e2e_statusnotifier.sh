#!/usr/bin/env bash
# A tray that is a StatusNotifierItem host (the test's own watcher and host on a private session
# bus): the item registers with its menu exported, the countdown in its tooltip and as the menu's
# first line; while the host is there the icon is not also in icewm's XEmbed tray. The host goes
# away: the icon docks in the XEmbed tray. A new host gets the item back, and "Avsluta" chosen in
# the exported menu ends the program with code 0.
source "$(dirname "$0")/e2e.sh"
e2e_borja statusnotifier
e2e_sessionsbuss
e2e_installningar timertyp=0
e2e_sni_vard_starta kontroll 3
e2e_starta
e2e_vanta_pa_rad 60 "$E2E_SNI_LOGG" "Aktiverad: nedräkningen tillbaka" || { e2e_sni_vard_klar; e2e_fel "värden blev inte klar"; }
[ "$(e2e_antal_ikoner)" -eq 0 ] || e2e_fel "ikonen ligger också i XEmbed-fältet"
e2e_skarmbild 1-utan-xembed-ikon
e2e_sni_vard_klar

# The host ended with its process: the icon goes to the XEmbed tray.
e2e_vanta 15 e2e_ikon_syns || e2e_fel "ikonen kom inte till XEmbed-fältet när värden försvann"
e2e_skarmbild 2-xembed-ikon
e2e_logg "värden borta: ikonen i XEmbed-fältet"

# A new host gets the item back; the XEmbed icon goes.
# shellcheck disable=SC2119  # from the menu alone, no click first
e2e_avsluta_ur_sni
