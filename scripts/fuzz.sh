#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs them:
#   scripts/fuzz.sh [photo|recipe] [SECONDS]   fuzzes one target for a bounded
#                                              time (default: photo, 60 s)
#   scripts/fuzz.sh --replay                   runs each seed and each
#                                              regression of both once
# New inputs that reach new code land in build-fuzz/corpus-TARGET; crashes in
# build-fuzz/ as crash-*. Each target's seed corpus (fuzz/corpus,
# fuzz/recipe_corpus) holds small valid files; its regressions
# (fuzz/regressions, fuzz/recipe_regressions) hostile ones that once broke it
# or that it must refuse.
set -euo pipefail
cd "$(dirname "$0")/.."
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUILLORY_FUZZ=ON -DBUILD_TESTING=OFF -DQUILLORY_BENCHMARKS=OFF >/dev/null
cmake --build build-fuzz --target quillory_photo_fuzzer quillory_recipe_fuzzer
export ASAN_OPTIONS=detect_leaks=1

# The seeds and regressions of target $1.
inputs() {
  if [[ "$1" == photo ]]; then echo fuzz/corpus fuzz/regressions
  else echo fuzz/recipe_corpus fuzz/recipe_regressions; fi
}

if [[ "${1:-}" == "--replay" ]]; then
  for target in photo recipe; do
    # shellcheck disable=SC2046
    build-fuzz/fuzz/quillory_${target}_fuzzer -timeout=5 -rss_limit_mb=2048 \
        $(for folder in $(inputs $target); do echo "$folder"/*; done)
  done
  exit
fi

target=photo
if [[ "${1:-}" == photo || "${1:-}" == recipe ]]; then target=$1; shift; fi
seconds=${1:-60}
mkdir -p "build-fuzz/corpus-$target"
cd build-fuzz
# shellcheck disable=SC2046
"./fuzz/quillory_${target}_fuzzer" "corpus-$target" $(for folder in $(inputs $target); do echo "../$folder"; done) \
    -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -max_len=65536 \
    -artifact_prefix=./ -print_final_stats=1
