#!/usr/bin/env bash
# Times the palette of every test JPEG side by side with the JPEG decoder
# alone, `djpeg -scale 1/8`, a whole process: Quillory's figure both warm in
# process (decoding included) and as the whole `quillory-palette` process
# (start-up and exit included), with each one's ratio to djpeg. All are medians
# of 30 single runs, taken one right after the other, ROUNDS times over
# (default 3): this machine's speed drifts from minute to minute.
# Besides the shared photos, a baseline copy of the largest progressive one
# (a lossless jpegtran transcode, made in the scratch folder at each run and
# named after its photo, whose credit it keeps) times the decoder where no
# scan can be passed over.
set -euo pipefail
cd "$(dirname "$0")/.."
photos=${QUILLORY_PHOTOS:-../shared/testdata/photos}
rounds=${1:-3}
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The progressive JPEG of the most pixels among `photos`, by its frame header.
largest_progressive() {
  /usr/bin/python3 - "$@" <<'PY'
import struct, sys
def frame(path):
    data = open(path, "rb").read()
    at = 2
    while at + 9 < len(data) and data[at] == 0xFF:
        marker, length = data[at + 1], struct.unpack(">H", data[at + 2:at + 4])[0]
        if marker in (0xC0, 0xC1, 0xC2):
            height, width = struct.unpack(">HH", data[at + 5:at + 9])
            return marker == 0xC2, width * height
        at += 2 + length
    return False, 0
progressive = [(frame(path)[1], path) for path in sys.argv[1:] if frame(path)[0]]
print(max(progressive)[1] if progressive else "")
PY
}
largest=$(largest_progressive "$photos"/*.jpg)
baseline_photos=()
if [[ -n $largest ]]; then
  baseline="$scratch/$(basename "$largest" .jpg)_baseline.jpg"
  jpegtran -copy all -optimize -outfile "$baseline" "$largest"
  baseline_photos=("$baseline")
fi
export QUILLORY_BENCH_PHOTOS="${baseline_photos[*]:-}"
printf '%-5s %-46s %8s %8s %8s %6s %6s\n' round photo warm_ms process djpeg_ms warm/dj proc/dj
for round in $(seq 1 "$rounds"); do
  for photo in "$photos"/*.jpg "${baseline_photos[@]}"; do
    name=$(basename "$photo")
    ours=$(build/bench/quillory_bench --benchmark_filter="^Palette/decode\+extract/${name//./\\.}/real_time\$" \
             --benchmark_min_time=0 --benchmark_repetitions=30 --benchmark_report_aggregates_only=true \
             --benchmark_format=csv 2>/dev/null | grep '_median"' | cut -d, -f3)
    hyperfine -N --warmup 2 --runs 30 --export-json "$scratch/runs.json" \
        "build/tools/quillory-palette $photo" \
        "djpeg -scale 1/8 -outfile /dev/null $photo" >/dev/null 2>&1
    /usr/bin/python3 - "$round" "$name" "$ours" "$scratch/runs.json" <<'PY'
import json, sys
round_, name, warm, report = sys.argv[1], sys.argv[2], float(sys.argv[3]), sys.argv[4]
process, djpeg = (run["median"] * 1000 for run in json.load(open(report))["results"])
print(f"{round_:5s} {name:46s} {warm:8.1f} {process:8.1f} {djpeg:8.1f} "
      f"{warm / djpeg:6.2f} {process / djpeg:6.2f}")
PY
  done
done
