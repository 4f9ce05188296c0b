#!/usr/bin/env bash
# Installs what is missing, builds the program alone (optimised, into
# build-app/: no tests or benchmarks to wait for) and starts Quillory.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build-app -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DQUILLORY_BENCHMARKS=OFF >/dev/null
cmake --build build-app --target quillory
exec build-app/src/quillory "$@"
