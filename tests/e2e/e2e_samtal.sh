#!/usr/bin/env bash
# A real PipeWire with WirePlumber: an exercise that falls due (intervall 1) while pw-record records
# a virtual microphone waits, and opens about 30 seconds after the recording ends; with
# vantasamtal=0 the next one comes on time although the recording goes on. About three minutes.
source "$(dirname "$0")/e2e.sh"
source "$(dirname "$0")/samtal.sh"
e2e_borja samtal
e2e_installningar Intervall=1 timertyp=0 muskontroll=0 keykontroll=0 antalpergang=1 modellnamn=Nicke
ovningsfonster() { e2e_fonster_av_storlek 559x421; }
har_ovningsfonster() { ovningsfonster >/dev/null; }
inget_ovningsfonster() { ! ovningsfonster >/dev/null; }

samtal_starta_pipewire
samtal_mikrofon
samtal_spela_in
e2e_starta
start=$(date +%s)
e2e_vanta 10 e2e_har_ikon || e2e_fel "ingen ikon i systemfältet"

# ---- The recording holds the exercise back ----
# Due a minute after the start; two checks later it has still not come.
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

# ---- The setting off: the break comes on time ----
kill -TERM "$RASTINO_PID"
e2e_vanta 10 e2e_ingen_storlek 559x421 || e2e_fel "programmet avslutades inte"
wait "$RASTINO_PID" 2>/dev/null || true
e2e_installningar Intervall=1 timertyp=0 muskontroll=0 keykontroll=0 antalpergang=1 modellnamn=Nicke \
    vantasamtal=0
samtal_spela_in
e2e_starta
start=$(date +%s)
e2e_vanta 75 har_ovningsfonster || e2e_fel "övningen kom inte trots att väntan är avslagen"
kom=$(($(date +%s) - start))
e2e_logg "med vantasamtal=0 kom övningen efter $kom s"
e2e_skarmbild 3-utan-vantan
[ "$kom" -le 66 ] || e2e_fel "övningen kom först efter $kom s"
