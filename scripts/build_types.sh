#!/usr/bin/env bash
# scripts/build_types.sh [TYPE...]: builds and runs every test in each CMake build type given
# (default: Debug Release RelWithDebInfo None), one folder each under build/types/, and says
# which passed. "None" is what Debian's build helper passes: no developer tools there either.
# The whole suite in four builds takes a while; CI runs RelWithDebInfo (test.sh), Debug
# (the sanitizer build) and Release (scripts/package.sh with SLURP_PACKAGE_TESTS=1).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
types=("$@")
[[ ${#types[@]} -eq 0 ]] && types=(Debug Release RelWithDebInfo None)
jobs=$(nproc)
status=0
mkdir -p "$root/build/types"
for type in "${types[@]}"; do
  dir=$root/build/types/$type
  if ! "$root/scripts/build.sh" "$dir" "$type" -DSLURP_UNITY=ON -DSLURP_DEBUG_INFO=OFF -DSLURP_BENCH=OFF >"$dir.log" 2>&1; then
    echo "build_types: $type: the build failed (see $dir.log)"
    status=1
    continue
  fi
  if ctest --test-dir "$dir" --parallel "$jobs" --timeout 600 >"$dir.ctest.log" 2>&1; then
    echo "build_types: $type: $(grep -E 'tests passed' "$dir.ctest.log")"
  else
    echo "build_types: $type: FAILED: $(grep -E 'tests passed' "$dir.ctest.log")"
    grep -E '^\s+[0-9]+ - ' "$dir.ctest.log" | head -20
    status=1
  fi
done
exit $status
