#!/usr/bin/env bash
# Set-up, Release build, then the game. Without a display it says so and runs the headless demo.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
scripts/build.sh build/release Release -DSLURP_TESTS=OFF -DSLURP_BENCH=OFF
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${SDL_VIDEODRIVER:-}" ]]; then
  echo "run.sh: no display found (DISPLAY and WAYLAND_DISPLAY are unset): running the headless demo instead:"
  echo "run.sh: the bot plays one attempt at a level (in a scratch data folder, so no real progress changes)."
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  build/release/slurp --headless --autoplay --attempts 1 --data-dir "$scratch" "$@"
  exit $?
fi
exec build/release/slurp "$@"
