#!/usr/bin/env bash
# Configures and builds Quillory into build/ (or $QUILLORY_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${QUILLORY_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build_dir"
