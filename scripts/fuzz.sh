#!/usr/bin/env bash
# Builds the photo fuzz target with clang and runs it:
#   scripts/fuzz.sh [SECONDS]    fuzzes for a bounded time (default 60)
#   scripts/fuzz.sh --replay     runs each seed and each regression once
# New inputs that reach new code land in build-fuzz/corpus; crashes in
# build-fuzz/ as crash-*. The seed corpus (fuzz/corpus) holds small valid
# files; fuzz/regressions holds hostile ones that once broke the photo path.
set -euo pipefail
cd "$(dirname "$0")/.."
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUILLORY_FUZZ=ON -DBUILD_TESTING=OFF -DQUILLORY_BENCHMARKS=OFF >/dev/null
cmake --build build-fuzz --target quillory_photo_fuzzer
fuzzer=build-fuzz/fuzz/quillory_photo_fuzzer
export ASAN_OPTIONS=detect_leaks=1

if [[ "${1:-}" == "--replay" ]]; then
  "$fuzzer" -timeout=5 -rss_limit_mb=2048 fuzz/corpus/* fuzz/regressions/*
  exit
fi

seconds=${1:-60}
mkdir -p build-fuzz/corpus
cd build-fuzz
"../$fuzzer" corpus ../fuzz/corpus ../fuzz/regressions \
    -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -max_len=65536 \
    -artifact_prefix=./ -print_final_stats=1
