#!/usr/bin/env bash
# Settings files as a person leaves them: an interval of 0 (what an empty or missing value gives)
# counts down the factory 45 minutes without rewriting the stored 0; a model name with a comma is
# text, and the program starts with its icon in the tray; without a model name "Öva nu" opens an
# exercise window, as under "Slumpmässig", and the file still has none.
source "$(dirname "$0")/e2e.sh"
e2e_borja handredigerat
e2e_installningar Intervall=0 timertyp=0

e2e_starta
e2e_vanta 10 e2e_har_ikon || e2e_fel "ingen ikon i systemfältet"
e2e_vanta 5 e2e_ikon_syns || e2e_fel "ikonen ritas inte"

# Two reads of the hover text, a few seconds apart: 00:44:… and falling.
las_nedrakning() {
    local i sek
    for ((i = 0; i < 5; i++)); do
        e2e_peka_pa_ikon
        if e2e_vanta 5 e2e_tips_synligt && sek="$(e2e_nedrakning_sek)"; then
            echo "$sek"
            return 0
        fi
        xdotool mousemove 10 10
        sleep 1
    done
    return 1
}
forsta="$(las_nedrakning)" || e2e_fel "nedräkningen gick inte att läsa"
e2e_skarmbild 1-nedrakning
xdotool mousemove 10 10
sleep 3
andra="$(las_nedrakning)" || e2e_fel "nedräkningen gick inte att läsa en andra gång"
e2e_skarmbild 2-nedrakning
e2e_logg "nedräkning: $forsta s, sedan $andra s"
if ! { [ "$forsta" -ge $((44 * 60)) ] && [ "$forsta" -lt $((45 * 60)) ]; }; then
    e2e_fel "första läsningen $forsta s är inte 00:44:…"
fi
[ "$andra" -lt "$forsta" ] || e2e_fel "nedräkningen faller inte ($forsta s, sedan $andra s)"
e2e_lagrat_ar Intervall 0 || e2e_fel "det lagrade värdet skrevs om (Intervall=$(e2e_lagrat Intervall))"

e2e_menyval avsluta
kod=0
e2e_vanta_slut 5 || kod=$?
[ "$kod" -eq 0 ] || e2e_fel "Avsluta gav kod $kod"

# A comma in a value, as a person types it.
e2e_installningar "modellnamn=Nicke, Lotta"
e2e_starta
e2e_vanta 10 e2e_har_ikon || e2e_fel "ingen ikon med modellnamn=Nicke, Lotta"
e2e_vanta 5 e2e_ikon_syns || e2e_fel "ikonen ritas inte"
sleep 1
kill -0 "$RASTINO_PID" 2>/dev/null || e2e_fel "programmet slutade med modellnamn=Nicke, Lotta"
e2e_skarmbild 3-komma
# The start-up's save keeps it the one text it is.
e2e_lagrat_ar modellnamn '"Nicke, Lotta"' || e2e_fel "modellnamn sparades som $(e2e_lagrat modellnamn)"
e2e_logg "modellnamn=Nicke, Lotta: ikonen i systemfältet, programmet kör"

e2e_menyval avsluta
e2e_vanta_slut 5 || e2e_fel "Avsluta med modellnamn=Nicke, Lotta gav kod $?"

# No model name at all: a film of either model.
e2e_installningar
sed -i '/^modellnamn=/Id' "$XDG_CONFIG_HOME/Rastino/Rastino.ini"
e2e_starta
e2e_vanta 10 e2e_har_ikon || e2e_fel "ingen ikon utan modellnamn"
e2e_menyval ovanu
e2e_vanta 10 e2e_har_storlek 559x421 || e2e_fel "Öva nu utan modellnamn öppnade inget övningsfönster"
e2e_skarmbild 4-utan-modell
e2e_menyval manuell
e2e_vanta 3 e2e_lagrat_ar Mode 1 || e2e_fel "Manuell lagrades inte"
[ -z "$(e2e_lagrat modellnamn)" ] || e2e_fel "modellnamn skrevs som $(e2e_lagrat modellnamn)"
e2e_logg "utan modellnamn: ett övningsfönster på Öva nu, filen utan modellnamn"
