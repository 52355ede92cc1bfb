#!/usr/bin/env bash
# web.sh build|test|serve: the game in the browser.
#   build  installs what it needs (apt), builds the libraries from their Debian source packages
#          (cached, keyed by package version), builds the game with Emscripten and writes the
#          site to build/web/site/ (page, .js, .wasm, packaged assets, manifest, icons, worker).
#   test   builds, then plays the site in Debian's headless Chromium (web/test.mjs).
#   serve  builds, then serves the site on http://127.0.0.1:PORT/ (default 8036) for an hour.
# SLURP_WEB_CACHE: where built libraries and sources are kept (default ~/.cache/slurp-web).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cmd=${1:-build}
shift || true
out=$root/build/web
site=$out/site
cache=${SLURP_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/slurp-web}
jobs=$(nproc)
log() { echo "web: $*"; }
# Every Emscripten link (configure checks too) runs acorn from Debian's shared node modules,
# where this node does not look by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
export EMCC_SKIP_SANITY_CHECK=1

# --- packages -------------------------------------------------------------------------------
PACKAGES=(emscripten chromium dpkg-dev cmake ninja-build python3 python3-pil nodejs npm gzip
  libglm-dev nlohmann-json3-dev libstb-dev libcli11-dev)

install_packages() {
  local missing=() p
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  # nodesource's nodejs carries npm itself
  if [[ " ${missing[*]} " == *" npm "* ]] && command -v npm >/dev/null 2>&1; then
    missing=("${missing[@]/npm/}")
  fi
  [[ -z "${missing[*]// /}" ]] && return 0
  [[ $(id -u) -eq 0 ]] || { echo "web: missing Debian packages: ${missing[*]} (install them as root)" >&2; exit 1; }
  log "installing ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive apt-get update -qq
  # shellcheck disable=SC2068
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends ${missing[@]} >"${TMPDIR:-/tmp}/slurp-web-apt.log" 2>&1 ||
    { tail -20 "${TMPDIR:-/tmp}/slurp-web-apt.log"; echo "web: apt-get install failed" >&2; exit 1; }
}

# Source packages come from the same archive as the machine's binaries: a deb-src twin of its
# own sources list.
ensure_deb_src() {
  if apt-cache showsrc --only-source libsdl2 2>/dev/null | grep -q '^Version:'; then return 0; fi
  [[ $(id -u) -eq 0 ]] || { echo "web: no deb-src entries and not root to add them" >&2; exit 1; }
  local list=/etc/apt/sources.list.d/debian.sources
  [[ -f $list ]] || { echo "web: $list not found; add deb-src entries for the Debian archive" >&2; exit 1; }
  sed 's/^Types: deb$/Types: deb-src/' "$list" >/etc/apt/sources.list.d/slurp-deb-src.sources
  log "added deb-src entries (/etc/apt/sources.list.d/slurp-deb-src.sources)"
  apt-get update -qq
}

# The newest version of a source package the archive offers.
src_version() {
  local best="" v
  for v in $(apt-cache showsrc --only-source "$1" | awk '/^Version:/{print $2}'); do
    if [[ -z $best ]] || dpkg --compare-versions "$v" gt "$best"; then best=$v; fi
  done
  [[ -n $best ]] || { echo "web: no source package $1" >&2; exit 1; }
  echo "$best"
}

# --- libraries ------------------------------------------------------------------------------
# Each library is built once per source version and build recipe into $cache/lib/<pkg>-<version>-<recipe>
# (the recipe's key is a hash of its shell code and the Emscripten version), then installed into
# the prefix the game build reads.
prefix=""

fetch_source() {  # fetch_source PKG VERSION -> prints the unpacked source folder
  local pkg=$1 ver=$2 dir=$cache/src/$pkg-${2//:/_}
  if [[ ! -f $dir/.unpacked ]]; then
    rm -rf "$dir" && mkdir -p "$dir"
    (cd "$dir" && apt-get source -qq --only-source "$pkg=$ver" >/dev/null 2>&1) ||
      (cd "$dir" && apt-get source --only-source "$pkg=$ver" >&2)
    touch "$dir/.unpacked"
  fi
  find "$dir" -mindepth 1 -maxdepth 1 -type d | head -1
}

emcmake_build() {  # emcmake_build SRC BUILD INSTALL cmake-args...
  local src=$1 bld=$2 inst=$3
  shift 3
  # -Os in the Release flags only: the configure checks then link unoptimised, which is most
  # of the time a configure takes under Emscripten.
  emcmake cmake -S "$src" -B "$bld" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$inst" \
    -DCMAKE_C_FLAGS_RELEASE="-Os -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-Os -DNDEBUG" -DBUILD_SHARED_LIBS=OFF "$@" >"$bld.log" 2>&1 ||
    { tail -30 "$bld.log"; echo "web: configuring $(basename "$src") failed" >&2; exit 1; }
  cmake --build "$bld" --parallel "$jobs" >>"$bld.log" 2>&1 &&
    cmake --install "$bld" >>"$bld.log" 2>&1 ||
    { tail -30 "$bld.log"; echo "web: building $(basename "$src") failed (log $bld.log)" >&2; exit 1; }
}

build_lib() {  # build_lib PKG: cached build of one source package into the prefix
  local pkg=$1 ver key inst src
  ver=$(src_version "$pkg")
  key=$pkg-${ver//:/_}-$({ declare -f "recipe_$pkg" emcmake_build; emcc -dumpversion; } | sha1sum | cut -c1-8)
  inst=$cache/lib/$key
  if [[ ! -f $inst/.done ]]; then
    log "building $pkg $ver from its Debian source package"
    src=$(fetch_source "$pkg" "$ver")
    rm -rf "$inst" "$cache/build/$key"
    mkdir -p "$cache/build"
    "recipe_$pkg" "$src" "$cache/build/$key" "$inst"
    touch "$inst/.done"
  else
    log "$pkg $ver: cached"
  fi
  cp -a "$inst/." "$prefix/"
  echo "$key" >>"$prefix/.libraries"
}

# Only what the game uses of each library: no tools, tests, demos or optional codecs.
recipe_libsdl2() {
  # Emscripten's own SDL port is a download; SDL's CMake knows the emscripten platform.
  emcmake_build "$1" "$2" "$3" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
    -DSDL_AUDIO=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_HIDAPI=OFF -DSDL_THREADS=OFF \
    -DSDL_PTHREADS=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF
}
recipe_bullet() {
  # Physics is most of a frame's work: -O2, not -Os.
  emcmake_build "$1" "$2" "$3" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_BULLET3=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF \
    -DBUILD_CLSOCKET=OFF -DINSTALL_LIBS=ON -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
    -DBUILD_SOFTBODY_LIBRARY=OFF -DBUILD_INVERSE_DYNAMIC_EXTRA=OFF -DCMAKE_POLICY_DEFAULT_CMP0077=NEW
}
recipe_freetype() {
  # Our zlib, not FreeType's bundled copy (its symbols would clash with ours at the link).
  emcmake_build "$1" "$2" "$3" -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}
recipe_zlib() {
  # Debian's zlib source has no win32/ folder, which its CMake file wants: the library is a
  # handful of C files, compiled directly.
  local f objs=()
  mkdir -p "$2" "$3/lib" "$3/include"
  cp "$1/zconf.h.in" "$2/zconf.h"  # the plain header (a configure step would rename the original)
  for f in adler32 compress crc32 deflate infback inffast inflate inftrees trees uncompr zutil; do  # no gz* files: nothing reads .gz
    emcc -Os -DNDEBUG -I"$2" -c "$1/$f.c" -o "$2/$f.o" || { echo "web: building zlib failed ($f.c)" >&2; exit 1; }
    objs+=("$2/$f.o")
  done
  emar rcs "$3/lib/libz.a" "${objs[@]}"
  cp "$1/zlib.h" "$2/zconf.h" "$3/include/"
}
recipe_libpng1.6() {
  emcmake_build "$1" "$2" "$3" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_BUILD_ZLIB=OFF -DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" \
    -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON -DPNG_HARDWARE_OPTIMIZATIONS=OFF
}
# cc_lib BUILD LIB FLAGS FILE...: a static library from a few C files, for sources whose configure
# checks do not work under Emscripten (they find no 16-bit type, or want files Debian removed).
cc_lib() {
  local bld=$1 lib=$2 flags=$3 f o objs=()
  shift 3
  for f in "$@"; do
    o=$bld/$(basename "$f" .c).o
    # shellcheck disable=SC2086
    emcc -Os -DNDEBUG $flags -c "$f" -o "$o" || { echo "web: building $lib failed ($f)" >&2; exit 1; }
    objs+=("$o")
  done
  emar rcs "$bld/$lib" "${objs[@]}"
}
recipe_libogg() {
  mkdir -p "$2/ogg" "$3/lib" "$3/include/ogg"
  # What the configure step would find on any 32- or 64-bit target.
  cat >"$2/ogg/config_types.h" <<'TYPES'
#ifndef __CONFIG_TYPES_H__
#define __CONFIG_TYPES_H__
#include <stdint.h>
typedef int16_t ogg_int16_t;
typedef uint16_t ogg_uint16_t;
typedef int32_t ogg_int32_t;
typedef uint32_t ogg_uint32_t;
typedef int64_t ogg_int64_t;
typedef uint64_t ogg_uint64_t;
#endif
TYPES
  cc_lib "$2" libogg.a "-I$2 -I$1/include" "$1/src/bitwise.c" "$1/src/framing.c"
  cp "$2/libogg.a" "$3/lib/"
  cp "$1/include/ogg/ogg.h" "$1/include/ogg/os_types.h" "$2/ogg/config_types.h" "$3/include/ogg/"
}
recipe_libvorbis() {
  # The decoder and vorbisfile; no encoder, no tools.
  local f files=()
  for f in "$1"/lib/*.c; do
    case $(basename "$f") in barkmel.c | psytune.c | tone.c | vorbisenc.c | vorbisfile.c) continue ;; esac
    files+=("$f")
  done
  mkdir -p "$2" "$3/lib" "$3/include"
  cc_lib "$2" libvorbis.a "-I$1/include -I$1/lib -I$prefix/include" "${files[@]}"
  cc_lib "$2" libvorbisfile.a "-I$1/include -I$prefix/include" "$1/lib/vorbisfile.c"
  cp "$2/libvorbis.a" "$2/libvorbisfile.a" "$3/lib/"
  cp -r "$1/include/vorbis" "$3/include/"
}

build_libraries() {
  ensure_deb_src
  prefix=$out/prefix
  rm -rf "$prefix" && mkdir -p "$prefix/include"
  : >"$prefix/.libraries"
  build_lib libsdl2
  build_lib bullet
  build_lib zlib
  build_lib freetype
  # The image and Ogg decoders, once the game links them natively.
  if grep -q "libpng" "$root/cmake/Dependencies.cmake"; then
    build_lib libpng1.6
  fi
  if grep -q "vorbisfile" "$root/cmake/Dependencies.cmake"; then
    build_lib libogg
    build_lib libvorbis
  fi
  # Header-only libraries come straight from their Debian packages.
  cp -a /usr/include/glm /usr/include/nlohmann /usr/include/stb /usr/include/CLI "$prefix/include/"
}

# --- the game -------------------------------------------------------------------------------
build_game() {
  local game=$out/game launcher=${CMAKE_CXX_COMPILER_LAUNCHER:-}
  # ccache, where there is one, keeps the game's objects between clones (CI's too).
  if [[ -z $launcher ]] && command -v ccache >/dev/null 2>&1; then launcher=ccache; fi
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
  if [[ ! -f $game/CMakeCache.txt ]]; then
    emcmake cmake -S "$root" -B "$game" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSLURP_TESTS=OFF -DSLURP_BENCH=OFF \
      -DSLURP_TOOLS=OFF -DSLURP_UNITY=ON -DSLURP_DEBUG_INFO=OFF -DSLURP_WEB_PREFIX="$out/prefix" \
      -DCMAKE_C_COMPILER_LAUNCHER="$launcher" -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" >"$out/game-configure.log" 2>&1 ||
      { tail -30 "$out/game-configure.log"; echo "web: configuring the game failed" >&2; exit 1; }
  fi
  log "building the game"
  cmake --build "$game" --parallel "$jobs" --target slurp >"$out/game-build.log" 2>&1 ||
    { grep -E "error|Error" "$out/game-build.log" | head -30; echo "web: building the game failed (log $out/game-build.log)" >&2; exit 1; }
  /usr/bin/python3 "$root/web/make_site.py" --game "$game" --site "$site" --source "$root"
}

do_build() {
  local t0=$SECONDS
  install_packages
  mkdir -p "$out" "$cache"
  build_libraries
  build_game
  log "site ready in $site ($((SECONDS - t0)) s)"
}

npm_ready() {
  # The test runner's own packages, exactly as locked; never a browser download.
  if [[ ! -d $root/web/node_modules/playwright-core ]] ||
    [[ $root/web/package-lock.json -nt $root/web/node_modules/.package-lock.json ]]; then
    (cd "$root/web" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
  fi
}

case $cmd in
  build) do_build ;;
  libs)
    install_packages
    mkdir -p "$out" "$cache"
    build_libraries
    ;;
  test)
    do_build
    npm_ready
    node "$root/web/test.mjs" --site "$site" --native "${SLURP_NATIVE:-}" "$@"
    ;;
  serve)
    do_build
    node "$root/web/serve.mjs" --site "$site" "$@"
    ;;
  *)
    echo "usage: scripts/web.sh build|test|serve" >&2
    exit 2
    ;;
esac
