#!/usr/bin/env bash
# A real PipeWire with WirePlumber: an exercise that falls due (intervall 1) while a GStreamer
# pipewiresrc reads a virtual camera (pipewiresink) waits, the tooltip says so, and the exercise opens
# about 30 seconds after the reading ends, although pw-record records a loudspeaker's monitor all the
# while. About two minutes.
source "$(dirname "$0")/e2e.sh"
source "$(dirname "$0")/samtal.sh"
e2e_borja samtal_kamera
e2e_installningar Intervall=1 timertyp=0 muskontroll=0 keykontroll=0 antalpergang=1 modellnamn=Nicke

samtal_starta_pipewire
samtal_spela_in_hogtalaren
samtal_kamera
samtal_filma
samtal_starta_rastino

samtal_efter_tiden
e2e_inget_ovningsfonster || e2e_fel "övningen kom mitt i filmningen"
e2e_skarmbild 1-under-filmning
text="$(samtal_tipstext 1-tips)"
e2e_logg "tooltip: $text"
# Read without the Swedish letters: "Övningen väntar tills samtalet är slut".
[[ "$text" =~ v.ntar\ tills\ samtalet ]] || e2e_fel "tooltipen säger inte vad övningen väntar på: $text"
xdotool mousemove 640 400
samtal_sluta
slutade=$(date +%s)
e2e_ovning_efter "$slutade" filmningen 2-efter-filmning
