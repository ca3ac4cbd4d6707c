#!/usr/bin/env bash
# What a screen reader hears: the real program with Qt's accessibility bridge on a real AT-SPI bus,
# each window read through it with pyatspi (atspi_trad.py) as it opens: the wizard's five pages, the
# splash, the tray menu while it is open, each page of the settings dialog, the exercise and
# micro-pause windows and the information windows. Every control the keyboard reaches and every
# picture has a name, no field is named as its group box nor a drop-down only by its value, one tab
# of each tab bar is marked chosen, the gauge has a value, and the menu shows its items. The names per
# window go to the log and to namn-per-fonster.txt beside the screenshots.
source "$(dirname "$0")/e2e.sh"
e2e_borja tillganglighet
[ ! -e "$XDG_CONFIG_HOME/Rastino/Rastino.ini" ] || e2e_fel "inställningsfilen finns redan"

e2e_sessionsbuss
# The bus launcher starts the accessibility bus, where the registry is started on demand.
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$E2E_TMP/atspi.log" 2>&1 &
E2E_PIDER+=($!)
disown
tillganglig_buss() {
    gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus --method org.a11y.Bus.GetAddress
}
e2e_vanta 10 tillganglig_buss || { cat "$E2E_TMP/atspi.log" >&2; e2e_fel "AT-SPI-bussen startade inte"; }
gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled '<true>' >/dev/null
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1

NAMNFIL="$E2E_BILDER/namn-per-fonster.txt"
: >"$NAMNFIL"
BRISTER=()
# las <window name> <label> [--vanta <name>] [--tryck <name>]: the window read and checked; a fault
# is kept for the end, so that one run names every window's.
las() {
    local namn="$1" etikett="$2"
    shift 2
    sleep 0.3
    e2e_skarmbild "$etikett"
    /usr/bin/python3 "$(dirname "$0")/atspi_trad.py" "$RASTINO_PID" "$namn" "$NAMNFIL" --etikett "$etikett" \
        "$@" >>"$E2E_BILDER/trad.txt" 2>"$E2E_TMP/brister.txt" ||
        BRISTER+=("$etikett: $(cat "$E2E_TMP/brister.txt")")
}

e2e_starta
e2e_vanta 15 e2e_har_fonster "Uppstart av Rastino" || e2e_fel "guiden visades inte"
sida=1
for rubrik in Inledning Övningar Mikropaus Modellval; do
    las "Uppstart av Rastino" "guiden, sida $sida" --vanta "$rubrik (sida $sida av 5)" --tryck Nästa
    sida=$((sida + 1))
done
las "Uppstart av Rastino" "guiden, sida 5" --vanta "Användning (sida 5 av 5)" --tryck Slutför
e2e_vanta 5 e2e_inget_fonster "Uppstart av Rastino" || e2e_fel "Slutför stängde inte guiden"
e2e_vanta 5 e2e_lagrat_ar wizard 1 || e2e_fel "guiden sparade inte"
# The splash follows the wizard; a menu opened under it would close as it goes.
e2e_vanta 5 e2e_har_storlek 391x151 || e2e_fel "ingen splash efter guiden"
las Rastino "splashen"
e2e_vanta 10 e2e_ingen_storlek 391x151 || e2e_fel "splashen stängdes inte"
e2e_vanta 10 e2e_har_ikon || e2e_fel "ingen ikon i systemfältet"

e2e_oppna_meny || e2e_fel "menyn öppnades inte"
e2e_vanta 5 e2e_meny_syns || e2e_fel "menyn ritades inte"
las meny "menyn i systemfältet"
xdotool key Escape

INST="Rastino - Inställningar "
e2e_oppna_installningsdialog
las "$INST" "inställningar, Påminnelse" --vanta "Hjälp om övningsintervallet" --tryck Övningar
las "$INST" "inställningar, Övningar, Val" --vanta "Valda övningar" --tryck Prioritet
las "$INST" "inställningar, Övningar, Prioritet" --vanta "Prioriterade övningar" --tryck Avancerat
las "$INST" "inställningar, Avancerat" --vanta "Nollställ timer efter" --tryck Arbetstid
las "$INST" "inställningar, Arbetstid" --vanta "Måndag från" --tryck Avbryt
e2e_vanta 5 e2e_ingen_installningsdialog || e2e_fel "Avbryt stängde inte inställningarna"

e2e_menyval ovanu
e2e_vanta 10 e2e_har_ovningsfonster || e2e_fel "Öva nu öppnade inget övningsfönster"
las Rastino "övningsfönstret"
xdotool windowactivate --sync "$(e2e_ovningsfonster)" key Escape || xdotool key Escape
e2e_vanta 10 e2e_inget_ovningsfonster || e2e_fel "Escape stängde inte övningsfönstret"

"$RASTINO" --mikropaus-nu >/dev/null || e2e_fel "--mikropaus-nu gjordes inte"
e2e_vanta 10 e2e_har_fonster Mikropaus || e2e_fel "ingen mikropaus"
las Mikropaus "mikropausen" --tryck OK
e2e_vanta 10 e2e_inget_fonster Mikropaus || e2e_fel "OK stängde inte mikropausen"

e2e_menyval tips
las "Tipsa en vän om Rastino" "Tipsa en vän"
xdotool key Escape
e2e_vanta 5 e2e_har_fonster "Fråga!" || e2e_fel "ingen fråga vid Escape"
xdotool key Return
e2e_vanta 5 e2e_inget_fonster "Tipsa en vän om Rastino" || e2e_fel "Tipsa-fönstret stängdes inte"

e2e_menyval online
las "Rastino - Online" "Online" --tryck Stäng
e2e_vanta 5 e2e_inget_fonster "Rastino - Online" || e2e_fel "Online-fönstret stängdes inte"

e2e_menyval om
las "Om Rastino" "Om Rastino" --tryck Stäng
e2e_vanta 5 e2e_inget_fonster "Om Rastino" || e2e_fel "Om-fönstret stängdes inte"

e2e_menytangent s
las Statistik "Statistik" --tryck Stäng
e2e_vanta 5 e2e_inget_fonster Statistik || e2e_fel "Statistik-fönstret stängdes inte"

cat "$NAMNFIL" >&2
if [ "${#BRISTER[@]}" -gt 0 ]; then
    cat "$E2E_BILDER/trad.txt" >&2
    printf '%s\n' "${BRISTER[@]}" >&2
    e2e_fel "${#BRISTER[@]} fönster brister för en skärmläsare"
fi
kill -0 "$RASTINO_PID" || e2e_fel "programmet slutade"
e2e_logg "varje fönster har namn på sina kontroller och bilder"
