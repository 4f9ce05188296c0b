#!/usr/bin/env bash
# Times Quillory from start to its window on screen against a Tk window with a
# turtle screen of the same size, in turns on a private X server, and prints
# both medians and their ratio. ROUNDS (default 15) starts of each.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-15}
scripts/build.sh
display=:$((100 + RANDOM % 800))
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp -ac -noreset >/dev/null 2>&1 &
server=$!
trap 'kill $server' EXIT
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X${display#:} ]] && break; sleep 0.1; done
DISPLAY=$display /usr/bin/python3 bench/startup/window_start.py "$rounds" \
  "tk-turtle=/usr/bin/python3 bench/startup/tk_turtle_window.py" \
  "quillory=build/src/quillory"
