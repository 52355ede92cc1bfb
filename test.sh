#!/usr/bin/env bash
# Set-up, build, every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
# SLURP_CMAKE_ARGS: extra configure options for a fresh build folder (CI: -DSLURP_WERROR=ON).
# shellcheck disable=SC2086
scripts/build.sh build/test RelWithDebInfo ${SLURP_CMAKE_ARGS:-}
cd build/test
ctest --output-on-failure --parallel "$(nproc)" --timeout 600 "$@"
