#!/usr/bin/env bash
# The micro-pause from end to end: with the shortest micro-pause settings (a minute of intensive work,
# stored by hand below the settings dialog's range) and steady typing, the real program opens the
# micro-pause window with its text and the model's picture, and the window closes by itself after a
# minute. About two and a half minutes.
source "$(dirname "$0")/e2e.sh"
e2e_borja mikropaus
e2e_installningar mikrointervall=1 mikrokanslighet=10 muskontroll=0 keykontroll=1 timertyp=0 modellnamn=Nicke

# Our own text and picture where the generated data directory has none.
if [ ! -e "$E2E_DATA/mikrotext" ]; then
    mkdir -p "$E2E_DATA/mikrotext"
    printf '\001\000' >"$E2E_DATA/mikrotext/antal.rsd"
    # shellcheck disable=SC1003  # the RTF escapes \'e4 and the like: a backslash, then a quote
    printf '%s' '{\rtf1\ansi\deff0{\fonttbl{\f0\fswiss Sans;}}\pard\b\fs20 Sl\'"'"'e4pp axlarna\b0\par' \
        '\fs16 Lyft axlarna mot \'"'"'f6ronen, h\'"'"'e5ll kvar en stund och sl\'"'"'e4pp ned dem.\par}' \
        >"$E2E_DATA/mikrotext/1.rtf"
fi
if [ ! -e "$E2E_DATA/modeller" ]; then
    mkdir -p "$E2E_DATA/modeller"
    convert -size 80x100 xc:white -fill '#d8a020' -stroke '#303030' -draw 'circle 40,22 40,10' \
        -draw 'roundrectangle 24,38 56,96 8,8' BMP3:"$E2E_DATA/modeller/Nicke.bmp"
fi

mikrofonster() { xdotool search --onlyvisible --name '^Mikropaus$' 2>/dev/null | head -n 1; }
har_mikrofonster() { [ -n "$(mikrofonster)" ]; }
inget_mikrofonster() { [ -z "$(mikrofonster)" ]; }

e2e_starta
e2e_vanta 10 e2e_har_ikon || e2e_fel "ingen ikon i systemfältet"
start=$(date +%s)

# Steady typing: a key about every two seconds keeps the period of intensive work going.
(while :; do xdotool key shift; sleep 2; done) &
E2E_PIDER+=($!)

e2e_vanta 100 har_mikrofonster || e2e_fel "ingen mikropaus efter 100 s"
oppnad=$(date +%s)
efter=$((oppnad - start))
e2e_logg "mikropausen öppnades efter $efter s"
[ "$efter" -ge 59 ] || e2e_fel "mikropausen kom redan efter $efter s"
[ "$efter" -le 75 ] || e2e_fel "mikropausen kom först efter $efter s"

sleep 1
e2e_skarmbild 1-mikropaus
bild="$E2E_BILDER/1-mikropaus.png"
id="$(mikrofonster)"
read -r x y b h < <(e2e_geometri "$id")
e2e_logg "fönstret: ${b}x$h vid $x,$y"
if ! { [ "$b" -eq 247 ] && [ "$h" -eq 319 ]; }; then
    e2e_fel "fönstret är ${b}x$h, inte 247x319"
fi
mitt=$((x + b / 2))
if ! { [ "$mitt" -ge 620 ] && [ "$mitt" -le 660 ]; }; then
    e2e_fel "fönstret står inte mitt på skärmen (x $x)"
fi
[ "$(e2e_farg "$bild" $((x + 4)) $((y + 4)))" = "0,100,100" ] || e2e_fel "bakgrunden är $(e2e_farg "$bild" $((x + 4)) $((y + 4)))"
# The text view (Panel2 + Mikrotext) and the picture (Panel2 + Image1) carry something on white.
text=$(e2e_ljushet "$bild" "182x81+$((x + 23))+$((y + 43))")
modell=$(e2e_ljushet "$bild" "80x100+$((x + 150))+$((y + 178))")
e2e_logg "ljushet: text $text, bild $modell"
awk -v t="$text" 'BEGIN { exit !(t < 0.985) }' || e2e_fel "ingen text i mikropausen"
awk -v m="$modell" 'BEGIN { exit !(m < 0.95) }' || e2e_fel "ingen modellbild i mikropausen"
convert "$bild" -crop "${b}x$h+$x+$y" +repage "$E2E_BILDER/2-mikropausfonstret.png"

# Left alone it closes about a minute after it opened; the program runs on.
sleep 50
har_mikrofonster || e2e_fel "mikropausen stängdes redan efter $(($(date +%s) - oppnad)) s"
e2e_vanta 15 inget_mikrofonster || e2e_fel "mikropausen stängdes inte av sig själv"
stangd=$(($(date +%s) - oppnad))
e2e_logg "mikropausen stängde sig själv efter $stangd s"
e2e_skarmbild 3-stangd
kill -0 "$RASTINO_PID" || e2e_fel "programmet slutade"
e2e_har_ikon || e2e_fel "ikonen försvann"
