#!/usr/bin/env bash
# build.sh <build-dir> <build-type> [cmake args...]: configure once, then build incrementally.
set -euo pipefail
dir=$1; type=$2; shift 2
root=$(cd "$(dirname "$0")/.." && pwd)
gen=()
command -v ninja >/dev/null 2>&1 && gen=(-G Ninja)
if [[ ! -f "$dir/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$dir" "${gen[@]}" -DCMAKE_BUILD_TYPE="$type" "$@"
fi
cmake --build "$dir" --parallel "$(nproc)"
