#!/usr/bin/env bash
# Runs bench_video on a virtual X screen (when there is no display), so that drawing to the screen is
# part of the figures. Arguments go to bench_video (--film <file.m1v>, --sekunder <n>, --gange <n>).
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib.sh"
PROGRAM="${BENCH_VIDEO:-$BYGG/bench/video/bench_video}"
[ -x "$PROGRAM" ] || { meddela "bygg först: $PROGRAM saknas"; exit 1; }
if [ -z "${DISPLAY:-}" ]; then
    starta_virtuell_skarm
    trap 'kill "$ICEWM_PID" "$XVFB_PID" 2>/dev/null || true' EXIT
fi
QT_QPA_PLATFORM=xcb "$PROGRAM" "$@"
