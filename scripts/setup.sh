#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing.
# apt-get as root, sudo otherwise; where neither works, names the packages and stops.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config lld-14 python3
  libsdl2-dev libbullet-dev libopenal-dev libglm-dev nlohmann-json3-dev libstb-dev libepoxy-dev
  libfreetype-dev libcli11-dev libbackward-cpp-dev
  fonts-noto-core fonts-noto-cjk python3-fonttools
  libgtest-dev libgmock-dev libbenchmark-dev
  libgl1-mesa-dri libegl1 libegl-mesa0
)
if [[ "${SLURP_FUZZ:-0}" == 1 ]]; then PACKAGES+=(clang libclang-rt-14-dev); fi
# scripts/package.sh: the checks a distribution runs on the package.
if [[ "${SLURP_PACKAGE:-0}" == 1 ]]; then PACKAGES+=(lintian appstream desktop-file-utils file dpkg-dev); fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "setup: installing ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  SUDO=(sudo)
else
  echo "setup: these Debian packages are missing and I cannot install them (not root, no sudo):" >&2
  echo "  ${missing[*]}" >&2
  echo "setup: install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
