#!/usr/bin/env bash
# The scalable icon shows what the program draws: rendered at 256 px it differs from the drawn
# 256 px icon by no more than its edges' smoothing.
set -euo pipefail
svg="$1" png="$2"
T="$(mktemp -d)"
trap 'rm -rf "$T"' EXIT
rsvg-convert -w 256 -h 256 "$svg" -o "$T/svg.png"
avvikelse="$( (compare -metric RMSE "$T/svg.png" "$png" null: 2>&1 || true) | sed -n 's/.*(\([0-9.e-]*\)).*/\1/p')"
echo "avvikelse $avvikelse"
awk -v a="$avvikelse" 'BEGIN { exit !(a != "" && a < 0.04) }'
