#!/usr/bin/env bash
# Working hours that exclude now: no exercise comes at one-minute intervals, and the tooltip says when
# the hours start. The settings dialog shows them on its page "Arbetstid".
source "$(dirname "$0")/e2e.sh"
source "$(dirname "$0")/paus_hjalp.sh"
e2e_borja arbetstid

# Every day from the whole hour two hours ahead, for an hour: now is outside.
fran="$(date -d '+2 hour' +%H):00"
till="$(date -d '+3 hour' +%H):00"
dagar=(mån tis ons tor fre lör sön)
dag="${dagar[$(($(date -d '+2 hour' +%u) - 1))]}"
e2e_installningar timertyp=0 intervall=1 arbetstid=1 arbetsdagar=1111111 pagecontrol=TabArbetstid \
    "arbetstidman=$fran-$till" "arbetstidtis=$fran-$till" "arbetstidons=$fran-$till" \
    "arbetstidtor=$fran-$till" "arbetstidfre=$fran-$till" "arbetstidlor=$fran-$till" "arbetstidson=$fran-$till"
e2e_starta
e2e_vanta 10 e2e_har_ikon || e2e_fel "ingen ikon i systemfältet"
borjade=$(date +%s)

# OCR reads å ä ö as it likes: those letters may be anything.
monster="arbetstid, b.rjar ${dag//[åäö]/.} ${fran:0:2}[:.]${fran:3:2}"
text="$(paus_las_tips "$monster")" || e2e_fel "tooltipen säger inte när arbetstiden börjar ($monster)"
e2e_skarmbild 1-utanfor-arbetstid
e2e_logg "tooltip: '$text'"
xdotool mousemove 10 10

e2e_oppna_installningsdialog
e2e_skarmbild 2-sidan-arbetstid
# OK lies at 78,368 (75 x 25) in the client area.
e2e_klicka_i "$DIALOG" 115 380
e2e_vanta 5 e2e_ingen_installningsdialog || e2e_fel "OK stängde inte dialogen"
e2e_lagrat_ar arbetstidman "$fran-$till" || e2e_fel "arbetstidman sparades som $(e2e_lagrat arbetstidman)"
e2e_lagrat_ar arbetsdagar 1111111 || e2e_fel "arbetsdagar sparades som $(e2e_lagrat arbetsdagar)"

# Well over an interval after the start and after the dialog: no exercise.
! e2e_vanta 75 e2e_har_storlek 559x421 || e2e_fel "en övning kom utanför arbetstiden"
e2e_logg "ingen övning på $(($(date +%s) - borjade)) s vid intervall=1 utanför arbetstiden"
