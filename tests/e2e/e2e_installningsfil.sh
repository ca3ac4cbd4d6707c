#!/usr/bin/env bash
# What stands where the settings file should be: a FIFO, a link to /dev/zero or a folder ends the
# program within seconds with one line on stderr that names the file and a failing exit code, and
# leaves the thing as it was; a file from an old editor, with lines that end in CR alone, is read.
source "$(dirname "$0")/e2e.sh"
e2e_borja installningsfil
INI="$XDG_CONFIG_HOME/Rastino/Rastino.ini"

# slutar_med_fel <what> <reason>: the program ends by itself, fast, with a code other than 0 and one
# line of output that names the file and the reason.
slutar_med_fel() {
    local borjan kod=0 tid_ms rader
    : >"$E2E_TMP/rastino.log"
    borjan=$(date +%s%N)
    e2e_starta
    e2e_vanta_slut 5 || kod=$?
    tid_ms=$((($(date +%s%N) - borjan) / 1000000))
    [ "$kod" -ne 124 ] || e2e_fel "$1: programmet kör efter 5 s"
    [ "$kod" -ne 0 ] || e2e_fel "$1: slutkod 0"
    rader=$(wc -l <"$E2E_TMP/rastino.log")
    [ "$rader" -eq 1 ] || e2e_fel "$1: $rader rader på stderr"
    grep -qF "Rastino: Inställningsfilen $INI kunde inte läsas" "$E2E_TMP/rastino.log" ||
        e2e_fel "$1: raden namnger inte filen: $(cat "$E2E_TMP/rastino.log")"
    grep -qF "$2" "$E2E_TMP/rastino.log" || e2e_fel "$1: raden säger inte \"$2\": $(cat "$E2E_TMP/rastino.log")"
    e2e_ingen_ikon || e2e_fel "$1: ikonen blev kvar"
    e2e_logg "$1: kod $kod efter $tid_ms ms: $(cat "$E2E_TMP/rastino.log")"
}

rm -f "$INI"
mkfifo "$INI"
slutar_med_fel "FIFO" "FIFO"
[ -p "$INI" ] || e2e_fel "FIFO:n är borta"

rm -f "$INI"
ln -s /dev/zero "$INI"
slutar_med_fel "länk till /dev/zero" "enhet"
if ! { [ -L "$INI" ] && [ -c /dev/zero ]; }; then
    e2e_fel "länken eller /dev/zero ändrades"
fi

rm -f "$INI"
mkdir "$INI"
slutar_med_fel "mapp" "mapp"
[ -d "$INI" ] || e2e_fel "mappen är borta"
rmdir "$INI"

# Lines that end in CR alone: a returning user with a 20-minute interval, no wizard, the countdown
# from 20 minutes, and the start-up's save keeps the file's line ends.
e2e_installningar Intervall=20 timertyp=0
tr '\n' '\r' <"$INI" >"$INI.cr" && mv "$INI.cr" "$INI"
: >"$E2E_TMP/rastino.log"
e2e_starta
e2e_vanta 10 e2e_har_ikon || e2e_fel "ingen ikon med en fil av CR-rader"
e2e_vanta 3 e2e_har_fonster "Uppstart av Rastino" && e2e_fel "guiden kom: filen lästes som en första start"
nedrakning=""
for ((i = 0; i < 5; i++)); do
    e2e_peka_pa_ikon
    if e2e_vanta 5 e2e_tips_synligt && nedrakning="$(e2e_nedrakning_sek)"; then
        break
    fi
    xdotool mousemove 10 10
    sleep 1
done
[ -n "$nedrakning" ] || e2e_fel "nedräkningen gick inte att läsa"
e2e_skarmbild 1-cr-rader
if ! { [ "$nedrakning" -ge $((19 * 60)) ] && [ "$nedrakning" -lt $((20 * 60)) ]; }; then
    e2e_fel "nedräkningen $nedrakning s är inte 00:19:…"
fi
e2e_menyval avsluta
kod=0
e2e_vanta_slut 5 || kod=$?
[ "$kod" -eq 0 ] || e2e_fel "Avsluta gav kod $kod"
[ "$(tr -cd '\n' <"$INI" | wc -c)" -eq 0 ] || e2e_fel "sparandet skrev LF i en fil av CR-rader"
grep -q $'\rIntervall=20\r' "$INI" || e2e_fel "Intervall=20 finns inte kvar: $(tr '\r' '|' <"$INI")"
e2e_logg "CR-rader: ingen guide, nedräkning $nedrakning s, filen fortfarande av CR-rader"
