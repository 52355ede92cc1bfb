#!/bin/sh
# The game binary started from a foreign folder finds its assets; with none it says where it
# looked and exits non-zero. With "install", it installs the build to a temporary prefix and runs
# the installed binary the same way.
#   run_from_anywhere.sh BINARY                 the built binary
#   run_from_anywhere.sh install CMAKE BUILDDIR the installed one
set -u
work=$(mktemp -d "${TMPDIR:-/tmp}/slurp-anywhere-XXXXXX")
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
unset SLURP_ASSETS
fail() { echo "FAIL: $*"; exit 1; }

if [ "$1" = install ]; then
    "$2" --install "$3" --prefix "$work/prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install"; }
    for f in bin/slurp-slime share/slurp-slime/Scenes share/applications/slurp-slime.desktop share/icons/hicolor/256x256/apps/slurp-slime.png share/man/man6/slurp-slime.6.gz share/metainfo/slurp-slime.metainfo.xml share/doc/slurp-slime/copyright; do
        [ -e "$work/prefix/$f" ] || fail "the install has no $f"
    done
    bin="$work/prefix/bin/slurp-slime"
else
    case $1 in /*) bin=$1 ;; *) bin=$(pwd)/$1 ;; esac
fi

mkdir -p "$work/elsewhere" && cd "$work/elsewhere" || fail "no temporary folder"
# Headless, a few frames of the real game from its boot scene.
"$bin" --headless --frames 120 --data-dir "$work/data" >"$work/out.txt" 2>&1 || { code=$?; cat "$work/out.txt"; fail "exit $code"; }
grep -q "Scenes/.*not found" "$work/out.txt" && { cat "$work/out.txt"; fail "an asset was not found"; }
# The bot plays one attempt of level 1 to its end.
"$bin" --headless --autoplay --attempts 1 --level 1 --seed 3 --data-dir "$work/data2" >"$work/bot.txt" 2>&1 || { cat "$work/bot.txt"; fail "the bot run failed"; }
grep -q '^{' "$work/bot.txt" || { cat "$work/bot.txt"; fail "no attempt line from the bot"; }

# No assets anywhere it may look: one line, a non-zero exit, at once.
mkdir -p "$work/empty"
SLURP_ASSETS="$work/empty" "$bin" --headless --autoplay --data-dir "$work/data3" >"$work/none.txt" 2>&1
code=$?
[ $code -ne 0 ] || fail "no assets, yet exit 0"
[ "$(wc -l <"$work/none.txt")" -eq 1 ] || { cat "$work/none.txt"; fail "not one line"; }
grep -q "$work/empty" "$work/none.txt" || { cat "$work/none.txt"; fail "the line does not say where it looked"; }
echo "ok: $bin"
