#!/usr/bin/env bash
# A new user's first day, the morning: the first start with the wizard, the icon with its countdown,
# the interval set to its shortest in the settings dialog, the series that comes by itself after it
# with the three-beep pre-warning, a film played to its end, a tip sent to a friend, and Avsluta
# while an exercise window is open. About six and a half minutes.
source "$(dirname "$0")/e2e.sh"
e2e_borja dag_forsta
[ -e "$E2E_DATA/film.rsd" ] || e2e_fel "de genererade data saknas ($RASTINO_DATA)"
e2e_spela_in_webblasare
# The beeps cannot be heard here: the program logs each one.
export QT_LOGGING_RULES="qt.qpa.*=false;rastino.ljud.info=true"
ovningsfonster() { e2e_fonster_av_storlek 559x421; }

# ---- The first start: the wizard, Slutför with what it offers ----
e2e_starta
e2e_vanta 15 e2e_har_fonster "Uppstart av Rastino" || e2e_fel "guiden visades inte"
WIZARD="$(e2e_fonster "Uppstart av Rastino")"
e2e_har_ikon || e2e_fel "ingen ikon medan guiden visas"
sleep 0.5
e2e_skarmbild 01-guiden
for _ in 1 2 3 4; do
    e2e_klicka_i "$WIZARD" 365 295 # Nästa
    sleep 0.4
done
e2e_skarmbild 02-guiden-sista-sidan
e2e_klicka_i "$WIZARD" 451 295 # Slutför
e2e_vanta 5 e2e_inget_fonster "Uppstart av Rastino" || e2e_fel "Slutför stängde inte guiden"
e2e_vanta 3 e2e_lagrat_ar wizard 1 || e2e_fel "wizard lagrades inte"
e2e_lagrat_ar signal 1 || e2e_fel "guiden slog inte på ljudsignalen"
e2e_logg "guiden klar: Intervall=$(e2e_lagrat Intervall), signal=$(e2e_lagrat signal), Mode=$(e2e_lagrat Mode)"
# The splash that the wizard switched on shows for its two seconds.
e2e_vanta 5 e2e_har_storlek 391x151 || e2e_fel "ingen splash efter guiden"
e2e_vanta 6 e2e_ingen_storlek 391x151 || e2e_fel "splashen blev kvar"

# ---- The icon with its countdown ----
e2e_peka_pa_ikon
e2e_vanta 5 e2e_tips_synligt || e2e_fel "ingen nedräkning vid hovring"
sleep 0.3
e2e_skarmbild 03-nedrakning-45
e2e_ikonbild "$E2E_BILDER/ikon-aktiverad.png"

# ---- The settings dialog: the shortest interval ----
e2e_menyval installningar
e2e_vanta 5 e2e_har_fonster "Rastino - Inställningar " || e2e_fel "inställningarna öppnades inte"
DIALOG="$(e2e_fonster "Rastino - Inställningar ")"
sleep 0.4
xdotool key Tab
xdotool type --delay 80 "5"
sleep 0.3
e2e_skarmbild 04-intervall-5
e2e_klicka_i "$DIALOG" 115 380 # OK
e2e_vanta 5 e2e_inget_fonster "Rastino - Inställningar " || e2e_fel "OK stängde inte dialogen"
e2e_vanta 3 e2e_lagrat_ar Intervall 5 || e2e_fel "Intervall är $(e2e_lagrat Intervall)"
installt=$(date +%s)
e2e_peka_pa_ikon
e2e_vanta 5 e2e_tips_synligt || e2e_fel "ingen nedräkning vid hovring"
sleep 0.3
e2e_skarmbild 05-nedrakning-5

# ---- The user works; the series comes by itself five minutes later ----
(while :; do xdotool key shift; sleep 20; done) &
E2E_PIDER+=($!)
disown
e2e_vanta 330 ovningsfonster || e2e_fel "ingen övning fem minuter efter inställningen"
kom=$(($(date +%s) - installt))
e2e_logg "serien kom $kom s efter OK"
if ! { [ "$kom" -ge 295 ] && [ "$kom" -le 320 ]; }; then
    e2e_fel "serien kom efter $kom s, inte efter fem minuter"
fi
mapfile -t pip < <(grep -o 'pip [0-9:.]*' "$E2E_TMP/rastino.log" | awk '{ split($2, t, ":"); printf "%.0f\n", (t[1] * 3600 + t[2] * 60 + t[3]) * 1000 }')
[ "${#pip[@]}" -eq 3 ] || e2e_fel "${#pip[@]} pip före övningen, inte 3"
glapp1=$(awk -v a="${pip[0]}" -v b="${pip[1]}" 'BEGIN { printf "%d", b - a }')
glapp2=$(awk -v a="${pip[1]}" -v b="${pip[2]}" 'BEGIN { printf "%d", b - a }')
e2e_logg "tre pip, $glapp1 ms och $glapp2 ms isär"
if ! { [ "$glapp1" -ge 395 ] && [ "$glapp1" -le 600 ]; }; then
    e2e_fel "första pausen var $glapp1 ms"
fi
if ! { [ "$glapp2" -ge 95 ] && [ "$glapp2" -le 300 ]; }; then
    e2e_fel "andra pausen var $glapp2 ms"
fi

# ---- The film, played to its end ----
FONSTER="$(ovningsfonster)"
sleep 1.5
e2e_skarmbild 06-ovning
e2e_klicka_i "$FONSTER" 393 308 # Starta
startad=$(date +%s)
sleep 2
e2e_skarmbild 07-ovning-spelar
ingen_ovning() { ! ovningsfonster; }
e2e_vanta 45 ingen_ovning || e2e_fel "övningen tog inte slut av sig själv"
e2e_logg "filmen spelades till slut och fönstret stängde sig efter $(($(date +%s) - startad)) s"
sleep 1
ingen_ovning || e2e_fel "ett andra övningsfönster kom (antalpergang 1)"

# ---- A tip to a friend: the address goes to the desktop's browser ----
e2e_menyval tips
e2e_vanta 5 e2e_har_fonster "Tipsa en vän om Rastino" || e2e_fel "Tipsa öppnades inte"
sleep 0.5
xdotool key ctrl+a
xdotool type --delay 50 "Kim"
xdotool key Tab
xdotool type --delay 50 "kim@exempel.se"
xdotool key Tab
xdotool type --delay 50 "Prova Rastino"
sleep 0.3
e2e_skarmbild 08-tipsa
xdotool key Tab space # Skicka: the first press only advises
e2e_vanta 5 e2e_har_fonster "För säkerhets skull" || e2e_fel "inget råd vid första Skicka"
e2e_skarmbild 09-tipsa-rad
xdotool key Return
sleep 0.5
xdotool key Tab Tab space # Skicka again
e2e_vanta 5 e2e_inget_fonster "Tipsa en vän om Rastino" || e2e_fel "Tipsa stängdes inte"
e2e_vanta 5 test -s "$E2E_ADRESSER" || e2e_fel "ingen adress gick till webbläsaren"
adress="$(head -n 1 "$E2E_ADRESSER")"
e2e_logg "webbläsaren fick: $adress"
case "$adress" in
"https://www.rastino.example/tips/post.asp?ver="*"&a=Kim&b=kim"*"exempel.se&c=Prova%20Rastino%0D%0A") ;;
*) e2e_fel "fel adress: $adress" ;;
esac

# ---- Avsluta while an exercise window is open ----
e2e_menyval ovanu
e2e_vanta 10 ovningsfonster || e2e_fel "Öva nu öppnade inget fönster"
sleep 1
e2e_skarmbild 10-ovning-oppen
# The five window items are disabled now; Avsluta by its access key.
e2e_menyval avsluta
kod=0
e2e_vanta_slut 5 || kod=$?
[ "$kod" -eq 0 ] || e2e_fel "Avsluta under en övning gav kod $kod"
ingen_ovning || e2e_fel "övningsfönstret blev kvar"
e2e_ingen_ikon || e2e_fel "ikonen blev kvar"
e2e_skarmbild 11-avslutat
e2e_logg "Avsluta under en övning: kod 0, fönstret och ikonen borta"
