#!/bin/bash
# Clicks "Luo Art" in the real window a hundred times in a private X
# server and prints the program's peak and current memory after 10 and after
# 100 presses (VmHWM and VmRSS from /proc): an A2 random walk, auto-save off,
# as the press benchmark draws. The clicks assume the window's layout on a
# 1600 × 1000 screen.
#
#   scripts/press_memory.sh QUILLORY_BINARY PHOTO [PRESSES]
# With PRESS_SHOT=FILE.png it also keeps screenshots (needs ImageMagick) from
# before the first press and, as FILE_end.png, after the last one.
set -euo pipefail

if [[ -z "${QUILLORY_PRESS_INSIDE_X:-}" ]]; then
    export QUILLORY_PRESS_INSIDE_X=1
    exec xvfb-run -a -s "-screen 0 1600x1000x24" "$0" "$@"
fi

binary=$(realpath "$1")
photo=$(realpath "$2")
presses=${3:-100}
home=$(mktemp -d)
trap 'kill "$app" 2>/dev/null || true; rm -rf "$home"' EXIT

HOME=$home "$binary" >"$home/output.txt" 2>&1 &
app=$!

# The press is over once the program has used no processor time for a while.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$app/stat"; }
wait_until_idle() {
    local before after
    before=$(cpu_ticks)
    while sleep 0.3; after=$(cpu_ticks); [[ $after != "$before" ]]; do before=$after; done
}
memory() { grep -E '^Vm(HWM|RSS)' "/proc/$app/status" | tr -s ' \t' ' ' | tr '\n' ' '; }

xdotool search --sync --name '^Quillory$' windowfocus --sync >/dev/null
wait_until_idle
xdotool key ctrl+o
sleep 2
xdotool type --delay 2 "$photo"
xdotool key Return
wait_until_idle
echo "photo chosen: $(memory)"
click() { xdotool mousemove "$1" "$2" click 1; sleep 0.5; }
click 204 499 && xdotool key Home Down Return && sleep 0.5  # Random Walk Art
click 204 591 && xdotool key Home Down Down Return          # A2
click 55 632                                                 # auto-save off
wait_until_idle
[[ -n "${PRESS_SHOT:-}" ]] && import -window root "$PRESS_SHOT"
for ((press = 1; press <= presses; ++press)); do
    xdotool mousemove 204 675 click 1  # "Luo Art"
    sleep 0.1
    wait_until_idle
    if ((press == 1 || press == 10 || press % 25 == 0)); then
        echo "after $press presses: $(memory)"
    fi
done
[[ -n "${PRESS_SHOT:-}" ]] && import -window root "${PRESS_SHOT%.png}_end.png"
echo "done: $presses presses"
