#!/usr/bin/env bash
# Measures the engine's figures the README's benchmark table gives, each a
# ratio of two commands run side by side in one run, and prints them with the
# machine's load before and after: print-size PNGs against rsvg-convert and on
# both cores, the 1× PNG against its PostScript, the press against its
# rasteriser, memory after 100 presses, the window's start against a bare Qt
# window, and palettes against `djpeg -scale 1/8` (progressive, and a baseline
# transcode of the same photo made here with jpegtran).
#
#   scripts/engine_figures.sh [--no-window] [--two-cores]
#     --no-window  skips the two X runs
#     --two-cores  runs every command on the machine's first two cores only, as
#                  on a two-core laptop (the threads follow what they may use)
set -euo pipefail
cd "$(dirname "$0")/.."
with_window=1
for option in "$@"; do
    case $option in
        --no-window) with_window=0 ;;
        --two-cores) ;;
        *)
            echo "usage: scripts/engine_figures.sh [--no-window] [--two-cores]" >&2
            exit 2
            ;;
    esac
done
if [[ " $* " == *" --two-cores "* && -z "${QUILLORY_ON_TWO_CORES:-}" ]]; then
    QUILLORY_ON_TWO_CORES=1 exec taskset -c 0,1 "$0" "$@"
fi
scripts/build.sh >/dev/null
export QT_QPA_PLATFORM=offscreen
photos=${QUILLORY_PHOTOS:-../shared/testdata/photos}
progressive=$photos/seeding_by_Clements_Engelhardt.jpg
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
render=build/tools/quillory-render

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg); cores: $(nproc)"

# The A2 walk every drawing figure uses.
cat >"$scratch/a2.recipe" <<'EOF'
{"quillory":1,"style":"Random Walk Art","parameter":"A2","seed":"0x7ea","position":0,"palette":["#c81e28","#145ac8","#f0c80a","#1ea046","#8040a0"],"canvas":[980,700],"version":"0.1.0"}
EOF
"$render" "$scratch/a2.recipe" -o "$scratch/a2.svg" >/dev/null

# Prints the median of each hyperfine run in the report and the second's
# share of the first: "RATIO (A ms / B ms)".
ratio() {
    /usr/bin/python3 - "$1" <<'PY'
import json, sys
first, second = (run["median"] * 1000 for run in json.load(open(sys.argv[1]))["results"])
print(f"{first / second:.3f}  ({first:.1f} ms / {second:.1f} ms)")
PY
}
side_by_side() {
    local runs=$1
    shift
    hyperfine -N --warmup 1 --runs "$runs" --export-json "$scratch/runs.json" "$@" >/dev/null 2>&1
    ratio "$scratch/runs.json"
}

printf '%-52s %s\n' "A2 walk --scale 4 PNG ÷ rsvg-convert -z 4" \
    "$(side_by_side 5 "$render $scratch/a2.recipe -o $scratch/4.png --scale 4" \
        "rsvg-convert -z 4 -o $scratch/rsvg.png $scratch/a2.svg")"
printf '%-52s %s\n' "A2 walk --scale 8 PNG, CPU use" \
    "$( { /usr/bin/time -f '%P, %e s' "$render" "$scratch/a2.recipe" -o "$scratch/8.png" --scale 8 >/dev/null; } 2>&1)"
printf '%-52s %s\n' "A2 walk 1× PNG ÷ its PostScript" \
    "$(side_by_side 30 "$render $scratch/a2.recipe -o $scratch/1.png" "$render $scratch/a2.recipe -o $scratch/1.ps")"

build/bench/quillory_bench --benchmark_filter='LuoArt/RandomWalkArt/A2$|Raster/RandomWalkArt/A2/antialiased$' \
    --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
    /usr/bin/python3 -c '
import csv, sys
medians = {row["name"].split("_median")[0]: float(row["real_time"])
           for row in csv.DictReader(line for line in sys.stdin if line.startswith(("name", "\"")))
           if row["name"].endswith("_median")}
press = next(v for k, v in medians.items() if k.startswith("LuoArt"))
raster = next(v for k, v in medians.items() if k.startswith("Raster"))
label = "Luo Art on an A2 walk ÷ rasterising it"
print(f"{label:51s} {press / raster:.3f}  ({press:.1f} ms / {raster:.1f} ms)")'

jpegtran -copy all -optimize -outfile "$scratch/baseline.jpg" "$progressive"
for photo in "$progressive" "$scratch/baseline.jpg"; do
    kind=progressive
    [[ $photo == "$scratch/baseline.jpg" ]] && kind=baseline
    printf '%-52s %s\n' "16 MP $kind palette ÷ djpeg -scale 1/8" \
        "$(side_by_side 30 "build/tools/quillory-palette $photo" "djpeg -scale 1/8 -outfile /dev/null $photo")"
done

if ((with_window)); then
    unset QT_QPA_PLATFORM  # these two need the windows on the X server
    xvfb-run -a -s "-screen 0 1600x1000x24 -nolisten tcp -noreset" \
        /usr/bin/python3 bench/startup/window_start.py 20 \
        "qt-floor=build/bench/quillory_qt_floor" "quillory=build/src/quillory" | tail -n 1
    scripts/press_memory.sh build/src/quillory "$progressive" 100 | grep -E '^after (10|100) presses'
fi
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
