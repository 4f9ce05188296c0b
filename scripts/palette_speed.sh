#!/usr/bin/env bash
# Times the palette of every test JPEG (decoding included, in process) side by
# side with the JPEG decoder alone, `djpeg -scale 1/8`, and prints the ratio.
# Both figures are medians of 30 single runs, taken one right after the other,
# ROUNDS times over (default 3): this machine's speed drifts from minute to minute.
set -euo pipefail
cd "$(dirname "$0")/.."
photos=${QUILLORY_PHOTOS:-../shared/testdata/photos}
rounds=${1:-3}
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
printf '%-5s %-42s %9s %9s %6s\n' round photo ours_ms djpeg_ms ratio
for round in $(seq 1 "$rounds"); do
  for photo in "$photos"/*.jpg; do
    name=$(basename "$photo")
    ours=$(build/bench/quillory_bench --benchmark_filter="^Palette/decode\+extract/${name//./\\.}\$" \
             --benchmark_min_time=0 --benchmark_repetitions=30 --benchmark_report_aggregates_only=true \
             --benchmark_format=csv 2>/dev/null | grep '_median"' | cut -d, -f3)
    hyperfine -N --warmup 2 --runs 30 --export-json "$scratch/djpeg.json" \
        "djpeg -scale 1/8 -outfile /dev/null $photo" >/dev/null 2>&1
    /usr/bin/python3 - "$round" "$name" "$ours" "$scratch/djpeg.json" <<'PY'
import json, sys
round_, name, ours, report = sys.argv[1], sys.argv[2], float(sys.argv[3]), sys.argv[4]
djpeg = json.load(open(report))["results"][0]["median"] * 1000
print(f"{round_:5s} {name:42s} {ours:9.1f} {djpeg:9.1f} {ours / djpeg:6.2f}")
PY
  done
done
