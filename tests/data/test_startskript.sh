#!/bin/sh
# The launcher in an installation laid out as cmake --install lays it out, with a stand-in for the
# program that records where it was started. Arguments: the configured launcher, and the install
# folders for programs, libraries and data (relative to the prefix).
set -eu
skript=$1 bindir=$2 libdir=$3 datadir=$4
case "$bindir$libdir$datadir" in /*)
    echo "absoluta installationsmappar: inget att flytta, hoppar över"
    exit 0 ;;
esac

T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fel=0
kontroll() { # beskrivning kommando...
    text=$1
    shift
    if "$@"; then echo "ok: $text"; else echo "FEL: $text"; fel=1; fi
}

installera() { # prefix
    mkdir -p "$1/$bindir" "$1/$libdir/rastino" "$1/$datadir/rastino/data"
    cp "$skript" "$1/$bindir/rastino"
    chmod +x "$1/$bindir/rastino"
    cat >"$1/$libdir/rastino/rastino" <<'PROG'
#!/bin/sh
pwd -P >"$HOME/startad_i"
printf '%s\n' "$*" >"$HOME/argument"
PROG
    chmod +x "$1/$libdir/rastino/rastino"
    d=$1/$datadir/rastino/data
    printf 'fabriken' >"$d/ovn.rsd"
    chmod 444 "$d/ovn.rsd"
    printf 'filmer' >"$d/film.rsd"
    for m in mpeg rtf preview mikrotext modeller; do
        mkdir -p "$d/$m"
        : >"$d/$m/1"
    done
}

P=$T/prefix
installera "$P"
D=$(cd "$P/$datadir/rastino/data" && pwd -P)
mkdir -p "$T/home"
export HOME="$T/home"
export XDG_DATA_HOME="$T/xdg"
A=$T/xdg/Rastino

# A flag goes straight to the program, which talks to the copy that runs: no folder is prepared.
kontroll "en flagga går till programmet" "$P/$bindir/rastino" --status --json
kontroll "programmet får flaggorna" [ "$(cat "$HOME/argument")" = "--status --json" ]
kontroll "en flagga förbereder ingen datamapp" [ ! -e "$A" ]

# First run: the user's folder is made, ovn.rsd copied (writable), the media linked.
kontroll "första start lyckas" "$P/$bindir/rastino"
kontroll "programmet startar i användarens mapp" [ "$(cat "$HOME/startad_i")" = "$(cd "$A" && pwd -P)" ]
# shellcheck disable=SC2016  # expanded by the inner sh, from its arguments
kontroll "ovn.rsd är en kopia" sh -c '[ -f "$1" ] && [ ! -L "$1" ]' _ "$A/ovn.rsd"
kontroll "ovn.rsd har fabrikens innehåll" [ "$(cat "$A/ovn.rsd")" = fabriken ]
kontroll "ovn.rsd är skrivbar för användaren" [ -n "$(find "$A/ovn.rsd" -perm -u+w)" ]
for m in film.rsd mpeg rtf preview mikrotext modeller; do
    # shellcheck disable=SC2016  # expanded by the inner sh, from its arguments
    kontroll "$m är länkad till installationen" sh -c '[ -L "$1" ] && [ "$(readlink "$1")" = "$2" ]' _ "$A/$m" "$D/$m"
done
kontroll "inga tillfälliga filer kvar" [ -z "$(find "$A" -name '.ovn.rsd.*')" ]

# Second run: the user's changed ovn.rsd is kept.
printf 'mitt val' >"$A/ovn.rsd"
kontroll "andra start lyckas" "$P/$bindir/rastino"
kontroll "ändrad ovn.rsd behålls" [ "$(cat "$A/ovn.rsd")" = "mitt val" ]

# An ordinary start forks nothing before it becomes the program (shell builtins only).
if command -v strace >/dev/null && strace -f -qq -o "$T/spar" true 2>/dev/null; then
    strace -f -qq -e trace=fork,vfork,clone,clone3 -o "$T/spar" "$P/$bindir/rastino"
    kontroll "vanlig start gaffel-fri" [ "$(grep -cE '^[0-9]+ +(v?fork|clone3?)\(' "$T/spar")" -eq 0 ]
else
    echo "strace saknas eller får inte spåra: gafflarna räknas inte"
fi

# A folder of the user's own in place of a link is left alone.
rm "$A/rtf" && mkdir "$A/rtf" && : >"$A/rtf/egen"
kontroll "start med egen rtf-mapp" "$P/$bindir/rastino"
# shellcheck disable=SC2016  # expanded by the inner sh, from its arguments
kontroll "egen rtf-mapp orörd" sh -c '[ ! -L "$1" ] && [ -f "$1/egen" ]' _ "$A/rtf"

# The installation moved as a whole: still found, and the links follow it.
mv "$P" "$T/flyttad"
P=$T/flyttad
D=$(cd "$P/$datadir/rastino/data" && pwd -P)
kontroll "start efter flytt" "$P/$bindir/rastino"
# shellcheck disable=SC2016  # expanded by the inner sh, from its arguments
kontroll "länkarna följer flytten" sh -c '[ "$(readlink "$1")" = "$2" ] && [ -d "$1/" ]' _ "$A/mpeg" "$D/mpeg"

# Started through a link elsewhere (as from a bin folder on PATH).
mkdir -p "$T/bin" && ln -s "$P/$bindir/rastino" "$T/bin/rastino"
kontroll "start genom en länk" "$T/bin/rastino"

# No XDG_DATA_HOME, or a relative one: ~/.local/share/Rastino.
unset XDG_DATA_HOME
kontroll "start utan XDG_DATA_HOME" "$P/$bindir/rastino"
kontroll "standardmappen används" [ "$(cat "$HOME/startad_i")" = "$(cd "$HOME/.local/share/Rastino" && pwd -P)" ]
rm -rf "$HOME/.local"
XDG_DATA_HOME=relativ "$P/$bindir/rastino"
kontroll "relativ XDG_DATA_HOME ger standardmappen" [ -f "$HOME/.local/share/Rastino/ovn.rsd" ]
export XDG_DATA_HOME="$T/xdg2"

# Missing installed data: a clear message, and the program does not start.
rm "$HOME/startad_i"
rm -r "$P/$datadir/rastino/data/mpeg"
if "$P/$bindir/rastino" 2>"$T/fel"; then
    kontroll "saknade data ger fel" false
else
    kontroll "saknade data ger fel" true
fi
kontroll "meddelandet säger vad som saknas" grep -q "saknas.*mpeg" "$T/fel"
kontroll "meddelandet säger var" grep -qF "$(cd "$P" && pwd -P)/$datadir/rastino/data " "$T/fel"
kontroll "programmet startades inte" [ ! -e "$HOME/startad_i" ]
kontroll "ingen användarmapp gjordes" [ ! -e "$T/xdg2/Rastino" ]
cat "$T/fel"

rm -r "$P/$datadir/rastino"
if "$P/$bindir/rastino" 2>"$T/fel"; then kontroll "helt saknad datamapp ger fel" false; fi
kontroll "helt saknad datamapp ger meddelande" grep -q "saknas" "$T/fel"

exit $fel
