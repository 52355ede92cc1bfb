#!/usr/bin/env bash
# scripts/package.sh [BUILD]: the packaged game, checked as a distribution would.
#   1. a Release build with warnings as errors, configured as a package (prefix /usr, binary in
#      /usr/games), in BUILD (default build/package);
#   2. cpack: the .deb and the .tar.gz;
#   3. the .deb installed into a scratch root with dpkg; the installed game prints its version
#      and plays a few headless frames from there;
#   4. lintian on the .deb (any error fails), appstreamcli and desktop-file-validate on the
#      metadata; no build folder path in the installed binary.
# SLURP_PACKAGE_TESTS=1 also builds the test suites that need the developer tools switched on by
# hand (app, screens, gameplay) in this Release build and runs them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/package}
jobs=$(nproc)
say() { echo "package: $*"; }
fail() { echo "package: FAIL: $*" >&2; exit 1; }

SLURP_PACKAGE=1 "$root/scripts/setup.sh"
tests=OFF
[[ "${SLURP_PACKAGE_TESTS:-0}" == 1 ]] && tests=ON
gen=()
command -v ninja >/dev/null 2>&1 && gen=(-G Ninja)
cmake -S "$root" -B "$build" "${gen[@]}" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_INSTALL_BINDIR=games -DSLURP_WERROR=ON -DSLURP_UNITY=ON -DSLURP_TESTS=$tests -DSLURP_BENCH=OFF \
  -DSLURP_TOOLS=OFF >/dev/null
targets=(slurp slurp_man slurp_changelog)
[[ $tests == ON ]] && targets+=(test_app test_screens test_gameplay)
cmake --build "$build" --parallel "$jobs" --target "${targets[@]}"
if [[ $tests == ON ]]; then
  # Release has no developer tools: the suites that use them switch them on themselves.
  ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 600 -L '^test_(app|screens|gameplay)$'
fi

(cd "$build" && cpack -G "DEB;TGZ" >/dev/null) || fail "cpack"
deb=$(ls "$build"/slurp-slime_*.deb | head -1)
tgz=$(ls "$build"/slurp-slime-*.tar.gz | head -1)
say "built $(basename "$deb") ($(du -h "$deb" | cut -f1)) and $(basename "$tgz") ($(du -h "$tgz" | cut -f1))"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/root/var/lib/dpkg/info" "$scratch/root/var/lib/dpkg/updates"
touch "$scratch/root/var/lib/dpkg/status"
dpkg --root="$scratch/root" --force-depends --force-not-root --force-script-chrootless -i "$deb" >"$scratch/dpkg.log" 2>&1 ||
  { cat "$scratch/dpkg.log"; fail "dpkg could not install the package into a scratch root"; }
bin=$scratch/root/usr/games/slurp-slime
[[ -x $bin ]] || fail "no /usr/games/slurp-slime in the package"
for f in usr/share/slurp-slime/Scenes usr/share/applications/slurp-slime.desktop usr/share/metainfo/slurp-slime.metainfo.xml \
    usr/share/icons/hicolor/48x48/apps/slurp-slime.png usr/share/icons/hicolor/512x512/apps/slurp-slime.png \
    usr/share/man/man6/slurp-slime.6.gz usr/share/doc/slurp-slime/copyright usr/share/doc/slurp-slime/changelog.gz; do
  [[ -e $scratch/root/$f ]] || fail "the package has no /$f"
done
version=$("$bin" --version) || fail "the installed game's --version"
[[ $version == *" $(sed -n 's/^project(Slurp VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")" ]] || fail "version \"$version\""
zcat "$scratch/root/usr/share/doc/slurp-slime/changelog.gz" | head -1 | grep -q "(${version##* })" ||
  fail "packaging/changelog does not start with version ${version##* }"
SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null "$bin" --headless --frames 60 --data-dir "$scratch/data" >"$scratch/run.log" 2>&1 ||
  { cat "$scratch/run.log"; fail "the installed game did not run"; }
say "installed into a scratch root: $version plays from /usr/games"
if grep -q -a -F "$root" "$bin"; then fail "the installed binary holds the source path $root"; fi
file "$bin" | grep -q "stripped" && ! file "$bin" | grep -q "not stripped" || fail "the installed binary is not stripped"

appstreamcli validate --no-net "$root/packaging/slurp-slime.metainfo.xml" >/dev/null || fail "appstreamcli validate"
if command -v desktop-file-validate >/dev/null 2>&1; then
  desktop-file-validate "$root/packaging/slurp-slime.desktop" || fail "desktop-file-validate"
fi
lintian --tag-display-limit 0 "$deb" >"$scratch/lintian.txt" 2>&1 || true
cat "$scratch/lintian.txt"
if grep -q '^E: ' "$scratch/lintian.txt"; then fail "lintian reports errors"; fi
say "lintian: no errors ($(grep -c '^W: ' "$scratch/lintian.txt" || true) warnings)"
