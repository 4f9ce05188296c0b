#!/usr/bin/env bash
# Scores Quillory's palette of every test photo with the shared evaluator and
# prints coverage, distinctness and size per photo, and their means and medians.
set -euo pipefail
cd "$(dirname "$0")/.."
photos=${QUILLORY_PHOTOS:-../shared/testdata/photos}
evaluator=${QUILLORY_PALETTE_EVAL:-../shared/tools/palette_eval.py}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
printf '%-42s %9s %12s %7s\n' photo coverage distinctness colours
for photo in "$photos"/*.jpg "$photos"/*.png; do
  build/tools/quillory-palette "$photo" > "$scratch/palette.json"
  /usr/bin/python3 "$evaluator" "$photo" "$scratch/palette.json" --json > "$scratch/score.json"
  /usr/bin/python3 - "$photo" "$scratch/score.json" <<'PY' | tee -a "$scratch/scores"
import json, os, sys
score = json.load(open(sys.argv[2]))
print(f"{os.path.basename(sys.argv[1]):42s} {score['coverage']:9.4f} {score['distinctness']:12.4f} "
      f"{score['colours']:7d}")
PY
done
/usr/bin/python3 - "$scratch/scores" <<'PY'
import statistics, sys
rows = [line.split() for line in open(sys.argv[1])]
print(f"{'mean':42s} {statistics.mean(float(r[1]) for r in rows):9.4f} "
      f"{statistics.mean(float(r[2]) for r in rows):12.4f}")
print(f"{'median':42s} {statistics.median(float(r[1]) for r in rows):9.4f} "
      f"{statistics.median(float(r[2]) for r in rows):12.4f}")
PY
