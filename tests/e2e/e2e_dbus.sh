#!/usr/bin/env bash
# Control from scripts on a private session bus, with the real program and tray: gdbus introspect
# lists the interface; "rastino --status" before and after "--lage avstangd" (the icon changes);
# PropertiesChanged arrives on a mode change from the tray menu; "--pausa 1h" gives the pause icon,
# its tooltip and the end time in "--status --json"; "--ova-nu" opens the exercise window, and while
# it is open "--installningar" is refused with a reason; a second plain start ends at once with 0;
# "--avsluta" ends the program, after which the verbs say it is not running. About 40 s.
source "$(dirname "$0")/e2e.sh"
source "$(dirname "$0")/paus_hjalp.sh"
e2e_borja dbus
e2e_sessionsbuss
e2e_installningar timertyp=0 antalpergang=1
e2e_valj_ovningar 2

# A verb, run outside the data directory: it needs none. Its output goes to stdout and stderr both.
verb() { (cd "$E2E_TMP" && "$RASTINO" "$@" 2>&1); }
ikonsignatur() { e2e_ikonbild "$E2E_TMP/sig.png" && identify -format '%#' "$E2E_TMP/sig.png"; }
ovningsfonster() { e2e_fonster_av_storlek 559x421; }
har_ovningsfonster() { [ -n "$(ovningsfonster)" ]; }
adress=(--session --dest example.rastino.Rastino --object-path /example/rastino/Rastino)

gdbus monitor "${adress[@]}" >"$E2E_TMP/monitor.log" 2>&1 &
E2E_PIDER+=($!)
disown

e2e_starta
e2e_vanta 10 e2e_har_ikon || e2e_fel "ingen ikon i systemfältet"
e2e_vanta 5 paus_ikon_inte_pausad || e2e_fel "ikonen ritas inte, eller som pausad"
e2e_vanta 10 gdbus introspect "${adress[@]}" || e2e_fel "gränssnittet kom inte på bussen"

# ---- The interface, as introspected ----
gdbus introspect "${adress[@]}" >"$E2E_TMP/introspect.txt"
sed -n '/interface example.rastino.Rastino1/,/^  };/p' "$E2E_TMP/introspect.txt" >&2
for del in "interface example.rastino.Rastino1" "SetMode(in  s lage)" "Pause(in  u sekunder)" "Resume()" \
    "Postpone(in  u sekunder)" "ExerciseNow()" "MicroPauseNow()" "OpenSettings()" "Quit()" \
    "readonly s Mode = 'aktiverad'" "readonly x PausedUntil = 0" "readonly i SecondsToExercise" \
    "readonly s Waiting = ''" "readonly b BreakOpen = false"; do
    grep -qF -- "$del" "$E2E_TMP/introspect.txt" || e2e_fel "introspektionen saknar: $del"
done

# ---- --status, then --lage avstangd ----
rad="$(verb --status)" || e2e_fel "--status gav en felkod: $rad"
e2e_logg "--status: $rad"
[[ "$rad" =~ ^Aktiverad\ ·\ nästa\ övning\ om\ 00:4[0-9]:[0-9]{2}$ ]] || e2e_fel "--status sade '$rad'"
fore="$(ikonsignatur)" || e2e_fel "ikonen gick inte att läsa"
ut="$(verb --lage avstangd)" || e2e_fel "--lage avstangd gav en felkod: $ut"
rad="$(verb --status)"
e2e_logg "--lage avstangd, --status: $rad"
[ "$rad" = "Avstängd" ] || e2e_fel "--status efter --lage avstangd sade '$rad'"
e2e_vanta 5 test "$(ikonsignatur)" != "$fore" || e2e_fel "ikonen bytte inte vid --lage avstangd"
[ "$(e2e_lagrat mode)" = 2 ] || e2e_fel "läget lagrades inte: mode=$(e2e_lagrat mode)"
e2e_skarmbild 1-avstangd
e2e_vanta_pa_rad 5 "$E2E_TMP/monitor.log" "'Mode': <'avstangd'>" || e2e_fel "ingen PropertiesChanged för avstangd"

# ---- A mode from the tray menu announces itself ----
e2e_menyval aktiverad
e2e_vanta_pa_rad 5 "$E2E_TMP/monitor.log" "'Mode': <'aktiverad'>" ||
    { cat "$E2E_TMP/monitor.log" >&2; e2e_fel "ingen PropertiesChanged för Aktiverad från menyn"; }
grep -F "PropertiesChanged" "$E2E_TMP/monitor.log" | tail -n 1 >&2
xdotool mousemove 10 10

# ---- --pausa 1h ----
slut=$(($(date +%s) + 3600))
ut="$(verb --pausa 1h)" || e2e_fel "--pausa 1h gav en felkod: $ut"
json="$(verb --status --json)"
e2e_logg "--pausa 1h, --status --json: $json"
[[ "$json" =~ \"PausedUntil\":([0-9]+) ]] || e2e_fel "ingen PausedUntil i '$json'"
skillnad=$((BASH_REMATCH[1] - slut))
[ "${skillnad#-}" -le 3 ] || e2e_fel "PausedUntil är $skillnad s från en timme fram"
[[ "$json" == *'"SecondsToExercise":-1'* ]] || e2e_fel "SecondsToExercise under pausen: $json"
rad="$(verb --status)"
e2e_logg "--status: $rad"
[ "$rad" = "Pausad till $(date -d "@${BASH_REMATCH[1]}" +%H:%M)" ] || e2e_fel "--status under pausen sade '$rad'"
e2e_vanta 5 paus_ikon_pausad || e2e_fel "ingen pausikon efter --pausa 1h"
paus_las_tips "Pausad till [0-9]{2}[:.][0-9]{2}" >/dev/null || e2e_fel "tooltipen säger inte Pausad till"
xdotool mousemove 10 10
e2e_skarmbild 2-pausad

# ---- Bad values and the pause's end ----
kod=0
ut="$(verb --pausa 3x)" || kod=$?
e2e_logg "--pausa 3x: kod $kod: $ut"
[ "$kod" -eq 2 ] || e2e_fel "--pausa 3x gav kod $kod"
ut="$(verb --fortsatt)" || e2e_fel "--fortsatt gav en felkod: $ut"
e2e_vanta 5 paus_ikon_inte_pausad || e2e_fel "pausikonen stod kvar efter --fortsatt"
kod=0
ut="$(verb --fortsatt)" || kod=$?
e2e_logg "--fortsatt utan paus: kod $kod: $ut"
{ [ "$kod" -eq 1 ] && [ "$ut" = "Rastino är inte pausat." ]; } || e2e_fel "--fortsatt utan paus: kod $kod, '$ut'"

# ---- --ova-nu, and what is refused while its window is open ----
ut="$(verb --ova-nu)" || e2e_fel "--ova-nu gav en felkod: $ut"
e2e_vanta 10 har_ovningsfonster || e2e_fel "--ova-nu öppnade inget övningsfönster"
e2e_skarmbild 3-ova-nu
json="$(verb --status --json)"
e2e_logg "med övningsfönstret: $json"
[[ "$json" == *'"BreakOpen":true'* ]] || e2e_fel "BreakOpen under övningen: $json"
kod=0
ut="$(verb --installningar)" || kod=$?
e2e_logg "--installningar med övningsfönstret: kod $kod: $ut"
{ [ "$kod" -eq 1 ] && [[ "$ut" == "Ett fönster från Rastino är öppet"* ]]; } ||
    e2e_fel "--installningar: kod $kod, '$ut'"
e2e_ingen_installningsdialog || e2e_fel "inställningarna öppnades över övningen"

# ---- A second plain start ends at once, with 0 ----
borjan=$(date +%s%N)
kod=0
(cd "$E2E_DATA" && timeout 10 "$RASTINO" >>"$E2E_TMP/andra.log" 2>&1) || kod=$?
[ "$kod" -eq 0 ] || e2e_fel "en andra start gav kod $kod"
e2e_logg "en andra start slutade med 0 efter $((($(date +%s%N) - borjan) / 1000000)) ms"

# ---- --avsluta ----
ut="$(verb --avsluta)" || e2e_fel "--avsluta gav en felkod: $ut"
kod=0
e2e_vanta_slut 10 || kod=$?
[ "$kod" -eq 0 ] || e2e_fel "programmet slutade inte med 0 efter --avsluta (kod $kod)"
for v in --status "--status --json" --ova-nu; do
    kod=0
    # shellcheck disable=SC2086  # the flags are words of their own
    ut="$(verb $v)" || kod=$?
    e2e_logg "$v utan program: kod $kod: $ut"
    [ "$kod" -eq 1 ] || e2e_fel "$v utan program gav kod $kod"
done
[ "$(verb --status)" = "Inte igång" ] || e2e_fel "--status utan program sade '$(verb --status)'"
e2e_logg "klart"
