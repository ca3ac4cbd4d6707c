#!/usr/bin/env bash
# The program under a real GNOME Shell on Wayland with the AppIndicator extension, started as a user
# would (the session's DISPLAY and WAYLAND_DISPLAY, no platform chosen): its item's menu begins with
# the countdown; a micro-pause that comes while the user types in a Wayland window leaves the keyboard
# there and takes it at the pause; the pre-warning sits at the monitor's top right without taking the
# focus, and the exercise window after it stands centred with the focus; the shell logs no error from
# the item. The shell reports windows and focus through a probe extension of the test's own. About
# 150 seconds, most of it two real one-minute waits.
# On a busy machine the tray extension may drop the item in the moment it registers (it logs "While
# initalizing proxy"): the item registers again, and the test waits for it.
source "$(dirname "$0")/e2e.sh"
source "$(dirname "$0")/gnome.sh"
e2e_borja gnome
e2e_sessionsbuss
gnome_starta
forsta_rad=$(($(gnome_loggrader) + 1))
gnome_skrivfonster

har_mikropaus() { gnome_har_fonster Mikropaus; }
ingen_mikropaus() { gnome_inget_fonster Mikropaus; }
forvarning() { gnome_fonster_av Rastino 32x32; }
har_forvarning() { [ -n "$(forvarning)" ]; }
ovningsfonster() { gnome_fonster_av Rastino 559x421; }
har_ovningsfonster() { [ -n "$(ovningsfonster)" ]; }
inget_ovningsfonster() { [ -z "$(ovningsfonster)" ]; }
skrivna_okar() {
    local fore efter
    fore=$(gnome_antal_skrivna)
    sleep 2.5
    efter=$(gnome_antal_skrivna)
    e2e_logg "skrivfönstret fick $((efter - fore)) tangenter på 2,5 s (i allt $efter)"
    [ "$efter" -gt "$fore" ]
}
nedrakning() { [[ "$(gnome_meny Rastino)" == "-Nästa övning om: "* ]]; }
# The countdown of the menu's first line in seconds (the seconds may be left out).
nedrakning_sek() {
    local meny
    meny="$(gnome_meny Rastino)" || return 1
    awk -F'[ :]' 'NR == 1 && /^-Nästa övning om: [0-9]+:[0-9]+(:[0-9]+)?$/ {
        print ($5 * 60 + $6) * 60 + (NF > 6 ? $7 : 0); ok = 1 } END { exit !ok }' <<<"$meny"
}
slut_pa() {
    local kod=0
    e2e_vanta_slut 10 || kod=$?
    [ "$kod" -eq 0 ] || e2e_fel "$1 gav kod $kod"
}

# ---- A micro-pause while the user types ----
e2e_mikropaus_efter_minuten
/usr/bin/python3 "$(dirname "$0")/mutter_inmatning.py" 75 0.25 >"$E2E_TMP/inmatning.log" 2>&1 &
skrivning=$!
E2E_PIDER+=("$skrivning")
e2e_vanta 15 grep -q klar "$E2E_TMP/inmatning.log" || { cat "$E2E_TMP/inmatning.log" >&2; e2e_fel "ingen fjärrskrivbordssession"; }
e2e_starta
start=$(date +%s)

# The extension shows no tooltip: the menu's first line, disabled, counts down.
if ! e2e_vanta 15 nedrakning; then
    tail -n 20 "$E2E_TMP/gnome-shell.log" >&2
    e2e_fel "ingen nedräkning först i menyn: $(gnome_meny Rastino | tr '\n' ';') (registrerade: $(gnome_sni_poster))"
fi
meny="$(gnome_meny Rastino)"
e2e_logg "menyn: $(tr '\n' ';' <<<"$meny")"
forsta=$(nedrakning_sek) || e2e_fel "ingen tid i nedräkningen: $(sed -n 1p <<<"$meny")"
if ! { [ "$forsta" -gt $((44 * 60)) ] && [ "$forsta" -le $((45 * 60)) ]; }; then
    e2e_fel "nedräkningen är inte 45 minuter: $(sed -n 1p <<<"$meny")"
fi
for post in Aktiverad Manuell Avstängd "Öva nu" Inställningar "Om Rastino" Avsluta; do
    grep -q "^$post\$" <<<"$meny" || e2e_fel "menyn saknar \"$post\": $(tr '\n' ';' <<<"$meny")"
done
gnome_skarmbild 1-start

e2e_vanta 100 har_mikropaus || e2e_fel "ingen mikropaus efter $(($(date +%s) - start)) s: $(gnome_fonster | tr '\n' ';')"
e2e_logg "mikropausen efter $(($(date +%s) - start)) s; $(gnome_fonster | tr '\n' ';')"
gnome_fokus_ar Skrivfonster || e2e_fel "mikropausen tog fokus mitt i skrivandet: $(gnome_fokus)"
skrivna_okar || e2e_fel "skrivfönstret fick inga tangenter medan mikropausen var öppen"
har_mikropaus || e2e_fel "skrivandet stängde mikropausen"
gnome_fokus_ar Skrivfonster || e2e_fel "mikropausen tog fokus medan skrivandet pågick: $(gnome_fokus)"
gnome_skarmbild 2-mikropaus-under-skrivning
# The menu, opened again, counts on.
sedan=$(nedrakning_sek) || e2e_fel "ingen nedräkning i menyn under mikropausen: $(gnome_meny Rastino | sed -n 1p)"
[ $((forsta - sedan)) -ge 50 ] || e2e_fel "nedräkningen står still: $forsta s, en minut senare $sedan s"
kill "$skrivning"
e2e_vanta 8 gnome_fokus_ar Mikropaus || e2e_fel "mikropausen tog inte fokus i pausen: $(gnome_fokus)"
gnome_tangent 1 # Escape
e2e_vanta 5 ingen_mikropaus || e2e_fel "Escape stängde inte mikropausen"

gnome_menyval Rastino Avsluta || e2e_fel "inget \"Avsluta\" att välja i menyn"
slut_pa Avsluta

# ---- The pre-warning and the exercise window after it ----
e2e_installningar Intervall=1 varningsfonster=1 signal=0 muskontroll=0 keykontroll=0 timertyp=0
e2e_starta
gnome_fokus_ar Skrivfonster || e2e_fel "skrivfönstret har inte fokus: $(gnome_fokus)"
e2e_vanta 80 har_forvarning || e2e_fel "ingen förvarning efter 80 s: $(gnome_fonster | tr '\n' ';')"
read -r x y b _ < <(forvarning)
e2e_logg "förvarningen vid $x,$y"
# Its top right corner 48 pixels from the monitor's right edge and 40 from its top.
if ! { [ $((1280 - x - b)) -eq 48 ] && [ "$y" -eq 40 ]; }; then
    e2e_fel "förvarningen står vid $x,$y, inte uppe till höger"
fi
gnome_fokus_ar Skrivfonster || e2e_fel "förvarningen tog fokus: $(gnome_fokus)"
# It blinks: its red picture is on the screen within a second or two, the desktop round it.
rod() {
    gnome_skarmbild 3-forvarning >/dev/null 2>&1 && [ "$(e2e_farg "$E2E_BILDER/3-forvarning.png" $((x + 1)) $((y + 16)))" = "215,30,30" ]
}
e2e_vanta 3 rod || e2e_fel "ingen röd förvarning på skärmen: $(e2e_farg "$E2E_BILDER/3-forvarning.png" $((x + 1)) $((y + 16)))"
e2e_logg "skärmbild $E2E_BILDER/3-forvarning.png"
bild="$E2E_BILDER/3-forvarning.png"
[ "$(e2e_farg "$bild" "$x" "$y")" = "$(e2e_farg "$bild" $((x - 4)) "$y")" ] ||
    e2e_fel "hörnet visar inte skrivbordet: $(e2e_farg "$bild" "$x" "$y") mot $(e2e_farg "$bild" $((x - 4)) "$y")"
gnome_fokus_ar Skrivfonster || e2e_fel "förvarningen tog fokus: $(gnome_fokus)"

e2e_vanta 15 har_ovningsfonster || e2e_fel "inget övningsfönster efter förvarningen: $(gnome_fonster | tr '\n' ';')"
read -r x y b h < <(ovningsfonster)
e2e_logg "övningsfönstret vid $x,$y"
# Centred below the top bar; the title bar moves its client area a little further down.
mx=$((x + b / 2)) my=$((y + h / 2))
if ! { [ "$mx" -ge 630 ] && [ "$mx" -le 650 ] && [ "$my" -ge 400 ] && [ "$my" -le 460 ]; }; then
    e2e_fel "övningsfönstret står inte mitt på monitorn (mitten $mx,$my)"
fi
e2e_vanta 5 gnome_fokus_ar Rastino || e2e_fel "övningsfönstret fick inte fokus: $(gnome_fokus)"
sleep 0.5
gnome_skarmbild 4-ovningsfonster
gnome_tangent 1 # Escape
e2e_vanta 10 inget_ovningsfonster || e2e_fel "övningsfönstret stängdes inte med Escape"

fel="$(gnome_traylogg "$forsta_rad")"
[ -z "$fel" ] || e2e_fel "skalet loggade fel från systemfältet: $fel"
! grep -q "kan inte avläsas här" "$E2E_TMP/rastino.log" || e2e_fel "programmet fann ingen aktivitetskälla"
# shellcheck disable=SC2119  # the default time
e2e_avsluta_med_term
