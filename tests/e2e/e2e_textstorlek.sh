#!/usr/bin/env bash
# The windows follow the desktop's text size as a whole, text and layout together: its DPI setting
# (Xft.dpi, which XFCE, KDE and GNOME's text scaling hand to X11 programs) and the font size chosen in
# its settings (here KDE's, read by Qt's own KDE theme). At the default font nothing changes, and the
# tray menu, which follows the desktop's font by itself, does not grow twice. One desktop; the program
# is started anew for each case.
source "$(dirname "$0")/e2e.sh"
e2e_borja textstorlek
e2e_installningar pagecontrol=Tab1

# kde_typsnitt <points>: KDE's general font, as its font settings write it.
kde_typsnitt() {
    printf '[General]\nfont=Noto Sans,%s,-1,5,50,0,0,0,0,0\n' "$1" >"$XDG_CONFIG_HOME/kdeglobals"
}

# textfall <name>: starts the program, opens the tray menu and from it the settings dialog, keeps a
# picture of each and ends the program. MENY and DIALOG are their sizes; the pictures are
# <name>-meny.png and <name>-dialog.png.
textfall() {
    local namn="$1" meny dialog
    e2e_starta
    e2e_vanta 10 e2e_har_ikon || e2e_fel "$namn: ingen ikon i systemfältet"
    e2e_oppna_meny || e2e_fel "$namn: menyn öppnades inte"
    e2e_vanta 5 e2e_meny_syns || e2e_fel "$namn: menyn ritades inte"
    meny="$(e2e_menyfonster)"
    MENY="$(e2e_storlek "$meny")"
    import -window root -crop "$(e2e_utsnitt "$meny")" +repage "$E2E_BILDER/$namn-meny.png"
    xdotool key i
    e2e_vanta 5 e2e_har_installningsdialog || e2e_fel "$namn: inställningarna öppnades inte"
    dialog="$(e2e_installningsdialog)"
    sleep 0.4
    DIALOG="$(e2e_storlek "$dialog")"
    import -window root -crop "$(e2e_utsnitt "$dialog")" +repage "$E2E_BILDER/$namn-dialog.png"
    e2e_logg "$namn: dialogen $DIALOG, menyn $MENY"
    e2e_avsluta_med_term 10
}

# inom <measured WxH> <expected W> <expected H> <tolerance in pixels>
inom() {
    local b h
    IFS=x read -r b h <<<"$1"
    [ $((b > $2 ? b - $2 : $2 - b)) -le "$4" ] && [ $((h > $3 ? h - $3 : $3 - h)) -le "$4" ]
}

# Like the picture at the default size once shrunk back to it: the text grew with its layout and
# nothing stands cut off or out of place. Prints the difference (RMSE, 0 to 1).
skillnad() {
    convert "$1" -resize 321x401\! "$E2E_TMP/mindre.png"
    # compare exits with 1 when the pictures differ at all.
    { compare -metric RMSE "$E2E_TMP/mindre.png" "$2" null: 2>&1 || true; } | sed 's/.*(\(.*\))/\1/'
}

export XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5
kde_typsnitt 10
textfall kde-10pt
[ "$DIALOG" = 321x401 ] || e2e_fel "dialogen är $DIALOG vid KDE:s förvalda 10 punkter, inte 321x401"
meny10="$MENY"

kde_typsnitt 16
textfall kde-16pt
inom "$DIALOG" 514 642 1 || e2e_fel "dialogen är $DIALOG vid 16 punkter, inte 1,6 gånger 321x401"
IFS=x read -r b10 h10 <<<"$meny10"
# The menu's text grows by the font alone and its margins by the scale: 1.6 times as a whole, not 1.6
# times a menu that has grown already.
inom "$MENY" $((b10 * 16 / 10)) $((h10 * 16 / 10)) $((h10 / 10)) ||
    e2e_fel "menyn är $MENY vid 16 punkter mot $meny10 vid 10: inte 1,6 gånger"
diff16="$(skillnad "$E2E_BILDER/kde-16pt-dialog.png" "$E2E_BILDER/kde-10pt-dialog.png")"
e2e_logg "16 punkter krympt till 321x401 skiljer sig $diff16 från 10 punkter"
awk -v d="$diff16" 'BEGIN { exit !(d < 0.08) }' || e2e_fel "dialogen vid 16 punkter är inte den förvalda i större skala ($diff16)"

unset XDG_CURRENT_DESKTOP KDE_SESSION_VERSION
rm -f "$XDG_CONFIG_HOME/kdeglobals"
printf 'Xft.dpi: 144\n' | xrdb -merge || e2e_fel "xrdb satte inte Xft.dpi"
textfall 144dpi
case "$DIALOG" in
481x601 | 482x601 | 481x602 | 482x602) ;;
*) e2e_fel "dialogen är $DIALOG vid 144 dpi, inte 1,5 gånger 321x401" ;;
esac

convert "$E2E_BILDER/kde-10pt-dialog.png" "$E2E_BILDER/kde-16pt-dialog.png" "$E2E_BILDER/144dpi-dialog.png" \
    -background white -gravity north +append "$E2E_BILDER/dialog-bredvid.png"
convert "$E2E_BILDER/kde-10pt-meny.png" "$E2E_BILDER/kde-16pt-meny.png" "$E2E_BILDER/144dpi-meny.png" \
    -background white -gravity north +append "$E2E_BILDER/meny-bredvid.png"
e2e_logg "bredvid varandra: $E2E_BILDER/dialog-bredvid.png, $E2E_BILDER/meny-bredvid.png"
