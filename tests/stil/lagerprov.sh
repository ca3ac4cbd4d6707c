#!/usr/bin/env bash
# The layers as the folders hold them: no file includes from a layer above its own.
#   lagerprov.sh <source tree>
# Every folder with C or C++ sources lies in one layer; a file may include (#include "<folder>/...")
# only from the folders its layer sees. tests/ and bench/ link the layer they test and are not checked.
set -euo pipefail
cd "$1"

# Each file's folder, then its includes that name a folder; one awk does the rest.
{
    git ls-files -z --cached --others --exclude-standard -- '*.c' '*.cpp' '*.h' ':!tests/' ':!bench/' |
        tr '\0' '\n' | sed 's/^/fil:/'
    git grep -n --untracked -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*/' -- '*.c' '*.cpp' '*.h' \
        ':!tests/' ':!bench/' | sed 's/^/inc:/'
} | awk '
BEGIN {
    # The folders of each layer (a subfolder is in its parent'"'"'s layer).
    lager["hooks"] = "hooks"
    lager["core"] = "core"
    lager["platform"] = "platform"
    split("fonsterkit breaks config info app", gui, " ")
    for (i in gui) lager[gui[i]] = "gui"
    lager["tools"] = "verktyg"
    # What each layer may include: its own and those below it. The activity library includes nothing
    # of ours; the data generator stands on the core alone.
    ser["hooks"] = " hooks "
    ser["core"] = " core "
    ser["platform"] = " core hooks platform "
    ser["gui"] = " core platform gui "
    ser["verktyg"] = " core verktyg "
    fel = 0
}
function lagerAv(sokvag,    d) {
    d = sokvag
    sub(/\/.*/, "", d)
    return (d in lager) ? lager[d] : ""
}
/^fil:/ {
    f = substr($0, 5)
    if (lagerAv(f) == "") {
        print f ": hör inte till något lager (lägg till mappen i lagerprov.sh)" > "/dev/stderr"
        fel = 1
    }
    antal++
    next
}
/^inc:/ {
    rad = substr($0, 5)
    f = rad; sub(/:.*/, "", f)
    nr = rad; sub(/^[^:]*:/, "", nr); sub(/:.*/, "", nr)
    mal = rad; sub(/^[^"]*"/, "", mal); sub(/".*/, "", mal)
    l = lagerAv(f)
    if (l == "") next
    ml = lagerAv(mal)
    if (ml == "") {
        print f ":" nr ": tar in " mal ", som inte ligger i något lager" > "/dev/stderr"
        fel = 1
    } else if (index(ser[l], " " ml " ") == 0) {
        print f ":" nr ": " l " tar in " mal " från " ml ", som ligger över eller bredvid" > "/dev/stderr"
        fel = 1
    }
}
END {
    if (fel) {
        print "Lagren: core < platform < gui (fonsterkit, breaks, config, info, app); se CONTRIBUTING.md." > "/dev/stderr"
        exit 1
    }
    print "ok: " antal " filer, inga inkluderingar uppåt"
}'
