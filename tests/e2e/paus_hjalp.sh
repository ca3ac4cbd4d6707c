# Helpers of the tests of the pause and the working hours, sourced after e2e.sh.
# shellcheck shell=bash

# The text the tray icon's tooltip shows now, read off the screen; the picture is kept as
# tipstext-<n>.png.
paus_tipstext() {
    local id xy bild n
    id="$(e2e_tips_fonster)" || return 1
    xy="$(xwininfo -id "$id" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
        /Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h "+" x "+" y }')"
    n=$(find "$E2E_BILDER" -name 'tipstext-*.png' | wc -l)
    bild="$E2E_BILDER/tipstext-$((n + 1)).png"
    import -window root -crop "$xy" +repage -resize 400% -colorspace Gray "$bild" 2>/dev/null || return 1
    tesseract "$bild" - --psm 7 2>/dev/null
}

# paus_las_tips <regex>: hovers over the icon until the tooltip reads as the pattern; prints the text.
paus_las_tips() {
    local i text
    for ((i = 0; i < 5; i++)); do
        e2e_peka_pa_ikon
        if e2e_vanta 5 e2e_tips_synligt && text="$(paus_tipstext)"; then
            e2e_logg "tooltip: $text"
            [[ "$text" =~ $1 ]] && { echo "$text"; return 0; }
        fi
        xdotool mousemove 10 10
        sleep 1
    done
    return 1
}

# The pause icon is the only one with a blue disc: true when a good part of the icon is blue.
paus_ikon_pausad() {
    local andel
    e2e_ikonbild "$E2E_TMP/ikon.png" || return 1
    andel="$(convert "$E2E_TMP/ikon.png" -fx 'b > 0.55 && r < 0.4 && g < 0.5' -format '%[fx:mean]' info:)"
    awk -v a="$andel" 'BEGIN { exit !(a > 0.05) }'
}
paus_ikon_inte_pausad() { e2e_ikon_syns && ! paus_ikon_pausad; }

# paus_menyval <n>: item n (from 0) of the submenu "&Pausa", chosen by its access key and the arrows.
paus_menyval() {
    local tangenter=(p) i
    for ((i = 0; i < $1; i++)); do tangenter+=(Down); done
    e2e_menytangent "${tangenter[@]}" Return
}
