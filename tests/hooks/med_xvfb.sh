#!/usr/bin/env bash
# Runs a command on an Xvfb of its own: the server picks a free display itself (-displayfd), so
# tests can run side by side; -noreset keeps it from resetting when its last client leaves, which
# refuses the next connection for a moment. The exit code is the command's.
set -euo pipefail

skarmfil="$(mktemp)"
trap 'rm -f "$skarmfil"' EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$skarmfil" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -f "$skarmfil"' EXIT
for _ in $(seq 100); do
    [ -s "$skarmfil" ] && break
    kill -0 "$xvfb" 2>/dev/null || { echo "Xvfb startade inte" >&2; exit 1; }
    sleep 0.05
done
[ -s "$skarmfil" ] || { echo "Xvfb svarade inte" >&2; exit 1; }
DISPLAY=":$(head -n1 "$skarmfil")"
export DISPLAY
"$@"
