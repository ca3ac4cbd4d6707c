#!/usr/bin/env bash
# The test command's configuration where a test's tool comes after the first configuration (the
# README's scripts/run, then scripts/test on a new machine): the next configuration finds it and
# registers its tests; with RASTINO_E2E=ON a tool still missing stops the configuration by name.
# Argument: the source tree.
set -euo pipefail
rot=$1
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
mkdir -p "$T/projekt" "$T/bin"
cat >"$T/projekt/CMakeLists.txt" <<PROJEKT
cmake_minimum_required(VERSION 3.25)
project(prov NONE)
include("$rot/cmake/Rastino.cmake")
find_program(PROVVERKTYG rastino-provverktyg)
rastino_testverktyg(finns "The tool's tests" PROVVERKTYG)
file(WRITE "\${CMAKE_BINARY_DIR}/svar" "\${finns}")
PROJEKT
source "$rot/scripts/lib.sh"
ROT="$T/projekt"
export PATH="$T/bin:$PATH"
fel() { echo "FEL: $*" >&2; exit 1; }
svar() { cat "$BYGG/svar"; }

BYGG="$T/bygg"
konfigurera >/dev/null
[ "$(svar)" = FALSE ] || fel "verktyget hittades innan det fanns"
printf '#!/bin/sh\n' >"$T/bin/rastino-provverktyg"
chmod +x "$T/bin/rastino-provverktyg"
konfigurera_om
[ "$(svar)" = TRUE ] || fel "verktyget som kom efter den första konfigureringen hittades inte"
echo "ok: ett verktyg som kom efter den första konfigureringen hittas"

rm "$T/bin/rastino-provverktyg"
BYGG="$T/bygg2"
if konfigurera_om -DRASTINO_E2E=ON >/dev/null 2>"$T/fel"; then
    fel "RASTINO_E2E=ON utan verktyget konfigurerades ändå"
fi
grep -q 'not found: PROVVERKTYG' "$T/fel" || fel "felet nämner inte verktyget: $(cat "$T/fel")"
echo "ok: RASTINO_E2E=ON utan verktyget stoppar konfigureringen och nämner det"
konfigurera_om -DRASTINO_E2E=OFF >/dev/null
[ "$(svar)" = FALSE ] || fel "RASTINO_E2E=OFF registrerade verktygets tester"
echo "ok: RASTINO_E2E=OFF lämnar dem utanför"
