#!/usr/bin/env bash
# A tray that is a StatusNotifierItem host (the test's own watcher and host on a private session
# bus): the item registers with its menu exported, the tooltip counts down, a restarted host gets
# the item back, and "Avsluta" chosen in the exported menu ends the program with code 0.
source "$(dirname "$0")/e2e.sh"
e2e_borja statusnotifier
e2e_sessionsbuss
e2e_installningar timertyp=0
VARD="$(dirname "$0")/sni_vard.py"

/usr/bin/python3 "$VARD" kontroll >"$E2E_TMP/vard1.log" 2>&1 &
VARD_PID=$!
E2E_PIDER+=("$VARD_PID")
e2e_vanta_pa_rad 10 "$E2E_TMP/vard1.log" klar || { cat "$E2E_TMP/vard1.log" >&2; e2e_fel "värden startade inte"; }
e2e_starta
kod=0
wait "$VARD_PID" || kod=$?
cat "$E2E_TMP/vard1.log" >&2
[ "$kod" -eq 0 ] || e2e_fel "posten, menyn eller tipset höll inte"
# The item is not also an XEmbed icon in icewm's tray.
[ "$(e2e_antal_ikoner)" -eq 0 ] || e2e_fel "ikonen ligger också i XEmbed-fältet"
e2e_skarmbild 1-utan-xembed-ikon

# The host went away with its process; a new one gets the item back.
/usr/bin/python3 "$VARD" avsluta >"$E2E_TMP/vard2.log" 2>&1 &
VARD_PID=$!
E2E_PIDER+=("$VARD_PID")
kod=0
wait "$VARD_PID" || kod=$?
cat "$E2E_TMP/vard2.log" >&2
[ "$kod" -eq 0 ] || e2e_fel "den nya värden fick ingen post eller kunde inte välja Avsluta"
kod=0
e2e_vanta_slut 10 || kod=$?
[ "$kod" -eq 0 ] || e2e_fel "Avsluta gav kod $kod"
e2e_logg "Avsluta ur den exporterade menyn: kod 0"
