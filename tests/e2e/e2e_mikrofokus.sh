#!/usr/bin/env bash
# A micro-pause that comes while the user types leaves the keyboard to the window being typed in,
# and takes the focus at the first pause in typing. Hand-edited mikrointervall=1. About 85 seconds.
source "$(dirname "$0")/e2e.sh"
e2e_borja mikrofokus
e2e_installningar Intervall=180 mikrointervall=1 mikrokanslighet=60 muskontroll=0 keykontroll=1
mikropaus() { e2e_fonster Mikropaus; }
har_mikropaus() { [ -n "$(mikropaus)" ]; }

e2e_starta
e2e_vanta 10 e2e_har_ikon || e2e_fel "ingen ikon i systemfältet"

e2e_skrivfonster
e2e_skriv
e2e_vanta 90 har_mikropaus || e2e_fel "ingen mikropaus efter en minuts skrivande"
sleep 0.5
e2e_skarmbild 1-under-skrivning
har_mikropaus || e2e_fel "skrivandet stängde mikropausen"
e2e_aktivt_ar "$E2E_SKRIVARE" || e2e_fel "mikropausen tog fokus mitt i skrivandet"
for _ in 1 2 3; do
    sleep 1
    har_mikropaus || e2e_fel "skrivandet stängde mikropausen"
    e2e_aktivt_ar "$E2E_SKRIVARE" || e2e_fel "mikropausen tog fokus medan skrivandet pågick"
done
kill "$E2E_SKRIVNING"
e2e_vanta 5 e2e_aktivt_ar "$(mikropaus)" || e2e_fel "mikropausen tog inte fokus i pausen"
e2e_skarmbild 2-i-pausen
