#!/usr/bin/env bash
# The icon moves between a StatusNotifierItem host and an XEmbed tray while the program runs. Started
# before any tray at all, it becomes an item when a host appears; icewm's XEmbed tray coming as well
# changes nothing; the host ends: the icon docks in icewm's tray within 15 s; a host comes back: the
# item registers again and the XEmbed icon is gone, and its left click (Activate) opens the menu at
# the point it gives; a host that drops the item gets it back. "Avsluta" from a host's menu ends it
# with code 0.
source "$(dirname "$0")/e2e.sh"

utan_systemfalt() { ! e2e_har_systemfalt; }
meny_stangd() { ! e2e_meny_oppen; }
starta_icewm() {
    icewm >>"$E2E_TMP/icewm.log" 2>&1 &
    E2E_PIDER+=($!)
    disown
    e2e_vanta 10 e2e_har_systemfalt || e2e_fel "icewm:s systemfält kom inte"
}
# The host ends with its process, as a panel that quits.
avsluta_vard() {
    kill -TERM "$E2E_SNI_PID"
    wait "$E2E_SNI_PID" || true
}

e2e_borja sni_xembed
e2e_sessionsbuss
e2e_installningar timertyp=0
# No tray at all at first: the icewm that e2e_borja started goes, its tray with it.
kill -TERM "${E2E_PIDER[1]}"
e2e_vanta 10 utan_systemfalt || e2e_fel "icewm:s systemfält försvann inte"
e2e_starta
sleep 2

e2e_sni_vard_starta vakta
e2e_vanta_pa_rad 15 "$E2E_SNI_LOGG" "post:" || e2e_fel "posten registrerade sig inte när värden kom"
e2e_logg "startad utan systemfält, värden kom: $(grep post: "$E2E_SNI_LOGG")"

starta_icewm
sleep 2
[ "$(e2e_antal_ikoner)" -eq 0 ] || e2e_fel "ikonen ligger i XEmbed-fältet fast värden finns"
e2e_skarmbild 1-vard-och-xembed-falt

avsluta_vard
e2e_vanta 15 e2e_ikon_syns || e2e_fel "ikonen kom inte till XEmbed-fältet inom 15 s när värden försvann"
e2e_skarmbild 2-xembed-ikon
e2e_logg "värden borta: ikonen i icewm:s fält"

e2e_sni_vard_starta vakta 300 200
e2e_vanta_pa_rad 15 "$E2E_SNI_LOGG" "post:" || e2e_fel "posten registrerade sig inte igen när värden kom tillbaka"
e2e_vanta 10 e2e_ingen_ikon || e2e_fel "XEmbed-ikonen blev kvar när värden kom tillbaka"
e2e_logg "värden tillbaka: posten registrerad, ingen XEmbed-ikon"
e2e_vanta 5 e2e_meny_syns || e2e_fel "värdens vänsterklick öppnade inte menyn"
meny="$(e2e_menyfonster)"
[ "$(e2e_lage "$meny")" = "300 200" ] || e2e_fel "menyn öppnades vid $(e2e_lage "$meny"), inte vid 300 200"
e2e_skarmbild 3-post-igen-meny
e2e_logg "värdens vänsterklick: menyn vid 300 200"
xdotool key Escape
e2e_vanta 5 meny_stangd || e2e_fel "menyn stängdes inte med Escape"
avsluta_vard

# A host that drops the live item gets it back without any host or watcher coming or going.
e2e_vanta 15 e2e_ikon_syns || e2e_fel "ikonen kom inte till XEmbed-fältet när värden försvann"
e2e_sni_vard_starta tappa
e2e_vanta_pa_rad 15 "$E2E_SNI_LOGG" "igen:" || e2e_fel "posten registrerade sig inte igen när värden tappade den"
e2e_logg "värden tappade posten: $(grep igen: "$E2E_SNI_LOGG")"
avsluta_vard

# shellcheck disable=SC2119  # from the menu alone, no click first
e2e_avsluta_ur_sni
