#!/usr/bin/env bash
# fuzz.sh [seconds-per-target]: builds the libFuzzer targets with clang (ASan) in build/fuzz
# and runs each for a bounded time (default 60 s), reporting executions and any crash or leak.
# Not part of ./test.sh; CI runs it briefly on every run (.ci/run) so the targets cannot rot.
# Findings are kept as build/fuzz/findings/<target>/crash-* files.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
dir=$root/build/fuzz
flags="-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer -Wno-unknown-warning-option"
if [[ ! -f "$dir/CMakeCache.txt" ]]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSLURP_FUZZ=ON -DSLURP_TESTS=OFF -DSLURP_BENCH=OFF \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" >/dev/null
fi
cmake --build "$dir" --parallel "$(nproc)" --target TemplateLoaderFuzz SaveReaderFuzz MediaFuzz

# Media seeds are the game's own fonts, sounds and an image, each behind the byte that picks
# its reader (0 font, 1 WAV, 2 Ogg, 3 PNG); made here so no binary copies live in git.
media_seeds=$dir/seeds/media
mkdir -p "$media_seeds"
seed() { { printf "\\x$1"; cat "$root/assets/$2"; } >"$media_seeds/$(basename "$2")"; }
seed 00 Fonts/Quicksand-Bold.ttf
seed 00 Fonts/CherryBomb-Regular.otf
seed 01 Sounds/Click.wav
seed 03 UI/Screens/Star.png
printf '\x02OggS' >"$media_seeds/empty.ogg"
# Inputs that once broke a decoder (a 17-byte 16-bit PNM under a .png name crashed stb_image;
# corrupt Ogg streams that made stb_vorbis leak or ask for absurd allocations) and a small tone
# made with libvorbisenc: kept in git, each behind its reader's byte.
cp "$root"/fuzz/seeds/media/* "$media_seeds"/

status=0
for target in TemplateLoaderFuzz SaveReaderFuzz MediaFuzz; do
  case $target in
    TemplateLoaderFuzz) seeds=$root/fuzz/seeds/template_loader; dict=$root/fuzz/template.dict ;;
    SaveReaderFuzz) seeds=$root/fuzz/seeds/save_reader; dict=$root/fuzz/save.dict ;;
    MediaFuzz) seeds=$media_seeds; dict=$root/fuzz/media.dict ;;
  esac
  corpus=$dir/corpus/$target
  findings=$dir/findings/$target
  mkdir -p "$corpus" "$findings"
  log=$dir/$target.log
  set +e
  SLURP_ASSETS="$root/assets" ASAN_OPTIONS=detect_leaks=1 \
    "$dir/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 -dict="$dict" \
    -artifact_prefix="$findings/" "$corpus" "$seeds" >"$log" 2>&1
  rc=$?
  set -e
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  if [[ $rc -eq 0 ]]; then
    echo "$target: $runs executions in ${seconds}s, no crash, no leak (corpus: $(ls "$corpus" | wc -l) inputs)"
  else
    echo "$target: FAILED after $runs executions (exit $rc); see $log and $findings"
    grep -m5 -E 'ERROR|SUMMARY|LeakSanitizer' "$log" || true
    status=1
  fi
done
exit $status
