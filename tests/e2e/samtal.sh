# Helpers of the call tests: a real PipeWire and WirePlumber on the test's private runtime folder and
# session bus (no systemd), a virtual microphone and camera, and programs that capture from them.
# Source it after e2e.sh.
# shellcheck shell=bash

SAMTAL_PID=""
SAMTAL_START=0
SAMTAL_LANKAR_FORE=0

samtal_pw() { pw-cli "$@" 2>/dev/null; }
# The number of links in the graph.
samtal_lankar() { samtal_pw ls Link | grep -c 'Interface:Link' || true; }
samtal_fler_lankar() { [ "$(samtal_lankar)" -gt "$SAMTAL_LANKAR_FORE" ]; }
samtal_lankar_som_fore() { [ "$(samtal_lankar)" -eq "$SAMTAL_LANKAR_FORE" ]; }
samtal_har_nod() { samtal_pw ls Node | grep -q "node.name = \"$1\""; }
samtal_har_klient() { samtal_pw ls Client | grep -q "application.name = \"$1\""; }

# PipeWire with WirePlumber as its session manager; the test's XDG_RUNTIME_DIR holds the socket.
samtal_starta_pipewire() {
    [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || e2e_sessionsbuss
    pipewire >"$E2E_TMP/pipewire.log" 2>&1 &
    E2E_PIDER+=($!)
    e2e_vanta 10 test -S "$XDG_RUNTIME_DIR/pipewire-0" || e2e_fel "pipewire startade inte"
    wireplumber >"$E2E_TMP/wireplumber.log" 2>&1 &
    E2E_PIDER+=($!)
    e2e_vanta 10 samtal_har_klient WirePlumber || e2e_fel "wireplumber kopplade inte upp sig"
}

# PipeWire's PulseAudio server on the same graph, for the program's PulseAudio fallback.
samtal_starta_pulse() {
    pipewire-pulse >"$E2E_TMP/pipewire-pulse.log" 2>&1 &
    E2E_PIDER+=($!)
    e2e_vanta 10 test -S "$XDG_RUNTIME_DIR/pulse/native" || e2e_fel "pipewire-pulse startade inte"
}

# The program started, with its icon in the tray; SAMTAL_START is when. Its exercise falls due a
# minute later.
samtal_starta_rastino() {
    e2e_starta
    SAMTAL_START=$(date +%s)
    e2e_vanta 10 e2e_har_ikon || e2e_fel "ingen ikon i systemfältet"
}
# Sleeps until two checks after the exercise fell due.
samtal_efter_tiden() { sleep $((SAMTAL_START + 60 + 10 - $(date +%s))); }

# A virtual microphone: a source node that stays after pw-cli ends.
samtal_mikrofon() {
    samtal_pw create-node adapter '{ factory.name=support.null-audio-sink node.name=rastino-mik
        media.class=Audio/Source/Virtual object.linger=true audio.position=[FL FR] }' >/dev/null
    e2e_vanta 10 samtal_har_nod rastino-mik || e2e_fel "den virtuella mikrofonen kom inte"
}

# A virtual camera: GStreamer's test picture offered as a video source.
samtal_kamera() {
    gst-launch-1.0 -q videotestsrc is-live=true \
        ! video/x-raw,format=RGBx,width=160,height=120,framerate=10/1 \
        ! pipewiresink mode=provide stream-properties="props,media.class=Video/Source,node.name=rastino-kamera" \
        >"$E2E_TMP/kamera.log" 2>&1 &
    E2E_PIDER+=($!)
    e2e_vanta 10 samtal_har_nod rastino-kamera || e2e_fel "den virtuella kameran kom inte"
}

# A virtual loudspeaker whose monitor pw-record records for the rest of the test: the desktop's own
# sound, no call.
samtal_spela_in_hogtalaren() {
    samtal_pw create-node adapter '{ factory.name=support.null-audio-sink node.name=rastino-hogtalare
        media.class=Audio/Sink object.linger=true audio.position=[FL FR] }' >/dev/null
    e2e_vanta 10 samtal_har_nod rastino-hogtalare || e2e_fel "den virtuella högtalaren kom inte"
    SAMTAL_LANKAR_FORE=$(samtal_lankar)
    pw-record -P '{ stream.capture.sink=true }' --target rastino-hogtalare "$E2E_TMP/hogtalare.wav" \
        >"$E2E_TMP/hogtalare.log" 2>&1 &
    E2E_PIDER+=($!)
    e2e_vanta 10 samtal_fler_lankar || e2e_fel "högtalarens monitor spelades inte in"
}

# A program that records the microphone, or one that reads the camera, until samtal_sluta.
samtal_spela_in() {
    SAMTAL_LANKAR_FORE=$(samtal_lankar)
    pw-record --target rastino-mik "$E2E_TMP/inspelning.wav" >"$E2E_TMP/inspelning.log" 2>&1 &
    samtal_borjat
}
samtal_filma() {
    SAMTAL_LANKAR_FORE=$(samtal_lankar)
    gst-launch-1.0 -q pipewiresrc target-object=rastino-kamera ! video/x-raw,format=RGBx ! fakesink \
        >"$E2E_TMP/filmning.log" 2>&1 &
    samtal_borjat
}
samtal_borjat() {
    SAMTAL_PID=$!
    E2E_PIDER+=("$SAMTAL_PID")
    e2e_vanta 10 samtal_fler_lankar || e2e_fel "fångsten kopplades inte till sin källa"
    e2e_logg "fångst: $(samtal_pw ls Node | grep -o 'media.class = "Stream/[^"]*"' | tr '\n' ' ')"
}
samtal_sluta() {
    kill -TERM "$SAMTAL_PID" 2>/dev/null || true
    wait "$SAMTAL_PID" 2>/dev/null || true
    e2e_vanta 10 samtal_lankar_som_fore || e2e_fel "fångsten lämnade sin länk kvar"
}

# The recording holds the exercise back: two checks after it fell due it has not come, and it
# opens 25 to 36 seconds after the recording ends.
samtal_inspelningen_haller_tillbaka() {
    local slutade
    samtal_efter_tiden
    e2e_skarmbild 1-under-samtal
    e2e_inget_ovningsfonster || e2e_fel "övningen kom mitt i inspelningen"
    samtal_sluta
    slutade=$(date +%s)
    e2e_ovning_efter "$slutade" inspelningen 2-efter-samtal
}

# The tooltip's text read off the screen, after pointing at the icon up to three times; empty when no
# tooltip showed. Its picture is kept as <name>.png.
samtal_tipstext() {
    local id xy bild
    for _ in 1 2 3; do
        e2e_peka_pa_ikon
        e2e_vanta 5 e2e_tips_synligt || continue
        id="$(e2e_tips_fonster)" || continue
        xy="$(e2e_utsnitt "$id")" || continue
        # shellcheck disable=SC2153  # set by e2e_borja in e2e.sh
        bild="$E2E_BILDER/$1.png"
        import -window root -crop "$xy" +repage -resize 400% -colorspace Gray "$bild" 2>/dev/null || continue
        tesseract "$bild" - --psm 6 2>/dev/null | tr '\n' ' '
        return 0
    done
}
