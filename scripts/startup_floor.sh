#!/usr/bin/env bash
# Times Quillory from start to its window on screen against the floor, a bare
# Qt Widgets window of the same size (bench/startup/qt_floor_window.cpp), in
# turns under xvfb-run, and prints both medians and their ratio. ROUNDS
# (default 20) starts of each.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-20}
scripts/build.sh
build_dir=${QUILLORY_BUILD_DIR:-build}
xvfb-run -a -s "-screen 0 1600x1000x24 -nolisten tcp -noreset" \
  /usr/bin/python3 bench/startup/window_start.py "$rounds" \
  "qt-floor=$build_dir/bench/quillory_qt_floor" \
  "quillory=$build_dir/src/quillory"
