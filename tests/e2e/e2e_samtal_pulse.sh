#!/usr/bin/env bash
# Without PipeWire the program asks PulseAudio (pipewire-pulse here, the PipeWire socket kept from the
# program): an exercise that falls due (intervall 1) while pw-record records a virtual microphone
# waits, and opens about 30 seconds after the recording ends. About two minutes.
source "$(dirname "$0")/e2e.sh"
source "$(dirname "$0")/samtal.sh"
e2e_borja samtal_pulse
e2e_installningar Intervall=1 timertyp=0 muskontroll=0 keykontroll=0 antalpergang=1 modellnamn=Nicke
ovningsfonster() { e2e_fonster_av_storlek 559x421; }
har_ovningsfonster() { ovningsfonster >/dev/null; }
inget_ovningsfonster() { ! ovningsfonster >/dev/null; }

samtal_starta_pipewire
samtal_starta_pulse
samtal_mikrofon
samtal_spela_in
PIPEWIRE_REMOTE=ingen-pipewire e2e_starta
start=$(date +%s)
e2e_vanta 10 e2e_har_ikon || e2e_fel "ingen ikon i systemfältet"

sleep $((start + 60 + 10 - $(date +%s)))
e2e_skarmbild 1-under-samtal
inget_ovningsfonster || e2e_fel "övningen kom mitt i inspelningen"
samtal_sluta
slutade=$(date +%s)
e2e_vanta 45 har_ovningsfonster || e2e_fel "övningen kom inte efter inspelningen"
efter=$(($(date +%s) - slutade))
e2e_logg "övningen kom $efter s efter inspelningen"
e2e_skarmbild 2-efter-samtal
[ "$efter" -ge 25 ] || e2e_fel "övningen kom redan efter $efter s"
[ "$efter" -le 36 ] || e2e_fel "övningen kom först efter $efter s"
