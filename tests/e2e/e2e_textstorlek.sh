#!/usr/bin/env bash
# The desktop's DPI setting (Xft.dpi, which XFCE, KDE and GNOME's text scaling hand to X11 programs)
# scales the settings dialog as a whole: at 144 dpi it stands at one and a half times its size.
source "$(dirname "$0")/e2e.sh"
e2e_borja textstorlek
e2e_installningar pagecontrol=Tab1

printf 'Xft.dpi: 144\n' | xrdb -merge || e2e_fel "xrdb satte inte Xft.dpi"
e2e_starta
e2e_vanta 10 e2e_har_ikon || e2e_fel "ingen ikon i systemfältet"

e2e_menyval installningar
e2e_vanta 5 e2e_har_installningsdialog || e2e_fel "inställningarna öppnades inte"
DIALOG="$(e2e_installningsdialog)"
sleep 0.4
e2e_skarmbild 1-installningar-144dpi
geometri="$(e2e_storlek "$DIALOG")"
case "$geometri" in
481x601 | 482x601 | 481x602 | 482x602) e2e_logg "dialogen är $geometri vid 144 dpi" ;;
*) e2e_fel "dialogen är $geometri vid 144 dpi, inte 1,5 gånger 321x401" ;;
esac
