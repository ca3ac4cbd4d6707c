#!/usr/bin/env bash
# Runs a command on an Xvfb of its own, so tests can run side by side. The exit code is the command's.
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib.sh"

starta_xvfb 1024x768 || { echo "Xvfb startade inte" >&2; exit 1; }
trap 'kill "$XVFB_PID" 2>/dev/null; wait "$XVFB_PID" 2>/dev/null' EXIT
"$@"
