#!/usr/bin/env bash
# build.sh <build-dir> <build-type> [cmake args...]: configure once, then build incrementally.
set -euo pipefail
dir=$1; type=$2; shift 2
root=$(cd "$(dirname "$0")/.." && pwd)
gen=()
command -v ninja >/dev/null 2>&1 && gen=(-G Ninja)
# lld links the game several times faster than bfd: asked for here, where it is installed.
lld=()
command -v ld.lld >/dev/null 2>&1 || command -v ld.lld-14 >/dev/null 2>&1 && lld=(-DSLURP_USE_LLD=ON)
if [[ ! -f "$dir/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$dir" "${gen[@]}" -DCMAKE_BUILD_TYPE="$type" "${lld[@]}" "$@"
elif [[ ${#lld[@]} -gt 0 ]] && ! grep -q '^SLURP_USE_LLD:' "$dir/CMakeCache.txt"; then
  cmake "$dir" "${lld[@]}" >/dev/null  # a folder configured before lld had to be asked for
fi
cmake --build "$dir" --parallel "$(nproc)"
