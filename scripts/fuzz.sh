#!/usr/bin/env bash
# Builds the photo fuzz target with clang and runs it for a bounded time:
#   scripts/fuzz.sh [SECONDS]    (default 60)
# New inputs that reach new code land in build-fuzz/corpus; crashes in
# build-fuzz/ as crash-*. The seed corpus (fuzz/corpus) holds small valid files.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUILLORY_FUZZ=ON -DBUILD_TESTING=OFF -DQUILLORY_BENCHMARKS=OFF >/dev/null
cmake --build build-fuzz --target quillory_photo_fuzzer
mkdir -p build-fuzz/corpus
cd build-fuzz
ASAN_OPTIONS=detect_leaks=1 ./fuzz/quillory_photo_fuzzer corpus ../fuzz/corpus \
    -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -max_len=65536 \
    -artifact_prefix=./ -print_final_stats=1
