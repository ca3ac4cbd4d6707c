#!/usr/bin/env bash
# The real program's activity times move with real input, seen through the micro-pause check: with
# a micro-pause interval of 1 minute and a pause limit of 3 s (stored by hand below the settings
# dialog's range) the micro-pause window opens at the first check (every 4 s) after more than a
# minute of input without a 3-second rest. Clicks alone open it; then 20 s of plain pointer moves
# are a rest, so the typing that follows needs a full minute of its own. About 150 s.
source "$(dirname "$0")/../e2e/e2e.sh"
e2e_borja aktivitet
e2e_installningar mikrointervall=1 mikrokanslighet=3 muskontroll=1 keykontroll=1 timertyp=0

mikrofonster() { xdotool search --onlyvisible --name '^Mikropaus$' 2>/dev/null | head -n 1; }
har_mikrofonster() { [ -n "$(mikrofonster)" ]; }

# ingen_mikropaus_under <seconds> <why>: the window stays away for the whole time.
ingen_mikropaus_under() {
    local slut=$(($(date +%s%N) + $1 * 1000000000))
    while [ "$(date +%s%N)" -lt "$slut" ]; do
        har_mikrofonster && e2e_fel "mikropaus utan aktivitet: $2"
        sleep 0.2
    done
}

# medan <command...>: runs the command every half second in the background; `sluta` ends it.
medan() {
    (while :; do "$@" >/dev/null 2>&1; sleep 0.5; done) &
    LOOP=$!
    E2E_PIDER+=("$LOOP")
}
sluta() { kill "$LOOP" 2>/dev/null || true; wait "$LOOP" 2>/dev/null || true; }

# Closes the micro-pause window with its OK button (Button1 at 85,288, 75 x 25).
stang_mikropaus() {
    local id x y
    id="$(mikrofonster)"
    read -r x y < <(e2e_lage "$id")
    xdotool mousemove $((x + 122)) $((y + 300)) click 1
    e2e_vanta 5 bash -c "! xdotool search --onlyvisible --name '^Mikropaus\$'" || e2e_fel "mikropausen stängdes inte"
}

e2e_starta
e2e_vanta 10 e2e_har_ikon || e2e_fel "ingen ikon i systemfältet"

# Clicks alone (on the empty desktop) move the mouse time: a minute of them is intensive work.
xdotool mousemove 600 40
borjan=$(date +%s%N)
medan xdotool click 1
e2e_vanta 75 har_mikrofonster || e2e_fel "ingen mikropaus medan det klickades"
sluta
e2e_logg "klick: mikropausen öppnades efter $((($(date +%s%N) - borjan) / 1000000)) ms"
e2e_skarmbild 1-efter-klick
stang_mikropaus

# Moving the pointer is no activity: 20 s of moves are a rest and no micro-pause opens.
rora() { xdotool mousemove $((200 + RANDOM % 400)) $((100 + RANDOM % 300)); }
medan rora
ingen_mikropaus_under 20 "bara musrörelser"
sluta
e2e_logg "musrörelser i 20 s: ingen mikropaus"

# Typing (Shift, which types nothing) moves the keyboard time. Had the moves counted, the minute
# would have run from the close above, and the window would come some 40 s into the typing.
borjan=$(date +%s%N)
medan xdotool key shift
e2e_vanta 75 har_mikrofonster || e2e_fel "ingen mikropaus medan det skrevs"
sluta
tid_ms=$((($(date +%s%N) - borjan) / 1000000))
e2e_logg "tangenttryck: mikropausen öppnades efter $tid_ms ms"
[ "$tid_ms" -ge 50000 ] || e2e_fel "mikropausen kom efter $tid_ms ms: musrörelserna räknades som arbete"
e2e_skarmbild 2-efter-tangenter
stang_mikropaus

kill -0 "$RASTINO_PID" || e2e_fel "programmet slutade"
if grep -q "kan inte avläsas" "$E2E_TMP/rastino.log"; then
    e2e_fel "programmet säger att aktiviteten inte kan avläsas"
fi
e2e_logg "klart"
