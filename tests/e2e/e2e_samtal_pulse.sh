#!/usr/bin/env bash
# Without PipeWire the program asks PulseAudio (pipewire-pulse here, the PipeWire socket kept from the
# program): an exercise that falls due (intervall 1) while pw-record records a virtual microphone
# waits, and opens about 30 seconds after the recording ends. About two minutes.
source "$(dirname "$0")/e2e.sh"
source "$(dirname "$0")/samtal.sh"
e2e_borja samtal_pulse
e2e_installningar Intervall=1 timertyp=0 muskontroll=0 keykontroll=0 antalpergang=1 modellnamn=Nicke

samtal_starta_pipewire
samtal_starta_pulse
samtal_mikrofon
samtal_spela_in
PIPEWIRE_REMOTE=ingen-pipewire samtal_starta_rastino

samtal_inspelningen_haller_tillbaka
