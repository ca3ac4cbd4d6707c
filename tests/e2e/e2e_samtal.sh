#!/usr/bin/env bash
# A real PipeWire with WirePlumber: an exercise that falls due (intervall 1) while pw-record records
# a virtual microphone waits, and opens about 30 seconds after the recording ends; with
# vantasamtal=0 the next one comes on time although the recording goes on. About three minutes.
source "$(dirname "$0")/e2e.sh"
source "$(dirname "$0")/samtal.sh"
e2e_borja samtal
e2e_installningar Intervall=1 timertyp=0 muskontroll=0 keykontroll=0 antalpergang=1 modellnamn=Nicke

samtal_starta_pipewire
samtal_mikrofon
samtal_spela_in
samtal_starta_rastino

# ---- The recording holds the exercise back ----
# Due a minute after the start; two checks later it has still not come.
samtal_inspelningen_haller_tillbaka

# ---- The setting off: the break comes on time ----
kill -TERM "$RASTINO_PID"
e2e_vanta 10 e2e_ingen_storlek 559x421 || e2e_fel "programmet avslutades inte"
wait "$RASTINO_PID" 2>/dev/null || true
e2e_installningar Intervall=1 timertyp=0 muskontroll=0 keykontroll=0 antalpergang=1 modellnamn=Nicke \
    vantasamtal=0
samtal_spela_in
e2e_starta
start=$(date +%s)
e2e_vanta 75 e2e_har_ovningsfonster || e2e_fel "övningen kom inte trots att väntan är avslagen"
kom=$(($(date +%s) - start))
e2e_logg "med vantasamtal=0 kom övningen efter $kom s"
e2e_skarmbild 3-utan-vantan
[ "$kom" -le 66 ] || e2e_fel "övningen kom först efter $kom s"
