#!/usr/bin/env bash
# Set-up, build, every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
scripts/build.sh build/test RelWithDebInfo
cd build/test
ctest --output-on-failure --parallel "$(nproc)" --timeout 600 "$@"
