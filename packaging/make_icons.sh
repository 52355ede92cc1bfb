#!/usr/bin/env bash
# packaging/make_icons.sh [BUILD]: renders the application icon, the first slime skin as the
# shop shows it, at the desktop's usual sizes into packaging/icons/ (BUILD: a build folder with
# tools/capture_icons, default build/dev). Rerun after the slime's look changes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/dev}
capture=$build/tools/capture_icons
[[ -x $capture ]] || cmake --build "$build" --target capture_icons
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
for size in 16 32 48 64 128 256 512; do
  "$capture" --skins --size "$size" --out "$tmp/$size" >/dev/null
  cp "$tmp/$size/Icons/Skins/Slime_1.png" "$root/packaging/icons/slurp-slime-$size.png"
done
echo "make_icons: wrote packaging/icons/slurp-slime-{16,32,48,64,128,256,512}.png"
