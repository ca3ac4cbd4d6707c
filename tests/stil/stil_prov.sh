#!/usr/bin/env bash
# The tree's style, checked on the working tree of a git checkout (new files included, before their
# first commit):
#   stil_prov.sh format <source tree> <clang-format>    every C and C++ file as clang-format makes it
#   stil_prov.sh shellcheck <source tree> <shellcheck>  scripts/ and the tests' shell scripts clean,
#                                                        the helpers they source followed
set -euo pipefail
vad=$1 rot=$2 verktyg=$3
cd "$rot"

# filer <pathspec...>: the files git tracks or would track, NUL-separated; one deleted but not yet
# committed is left out.
filer() {
    local f
    git ls-files -z --cached --others --exclude-standard -- "$@" | sort -zu | while IFS= read -r -d '' f; do
        if [ -f "$f" ]; then printf '%s\0' "$f"; fi
    done
}

case $vad in
format)
    mapfile -d '' lista < <(filer '*.c' '*.cpp' '*.h')
    [ ${#lista[@]} -gt 0 ] || { echo "inga C- eller C++-filer hittades i $rot" >&2; exit 1; }
    kod=0
    utskrift=$("$verktyg" --dry-run -Werror "${lista[@]}" 2>&1) || kod=$?
    if [ "$kod" -ne 0 ]; then
        echo "Inte formaterade med $("$verktyg" --version | head -n1):" >&2
        sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: .*/\1/p' <<<"$utskrift" | sort -u | sed 's/^/  /' >&2
        echo "Rätta med: clang-format -i <filerna>. Första avvikelserna:" >&2
        head -n 30 <<<"$utskrift" >&2
        exit 1
    fi
    echo "ok: ${#lista[@]} filer formaterade"
    ;;
shellcheck)
    mapfile -d '' lista < <(filer 'scripts/*' 'tests/*.sh')
    [ ${#lista[@]} -gt 0 ] || { echo "inga skalskript hittades i $rot" >&2; exit 1; }
    # Each script is read with the helpers it sources, a second or so apiece: side by side.
    printf '%s\0' "${lista[@]}" |
        xargs -0 -n 2 -P "$(nproc)" "$verktyg" --external-sources --source-path=SCRIPTDIR
    echo "ok: ${#lista[@]} skript utan anmärkning"
    ;;
*)
    echo "okänd kontroll: $vad" >&2
    exit 2
    ;;
esac
