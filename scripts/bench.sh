#!/usr/bin/env bash
# Builds and runs the benchmarks, headless; extra arguments go to Google Benchmark.
# With --cold first, each benchmark instead runs once in a fresh process: the
# first run, which also pays for starting libvips and first-touch memory.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
bench=build/bench/quillory_bench
if [[ "${1:-}" == "--cold" ]]; then
  shift
  "$bench" --benchmark_list_tests "$@" | while IFS= read -r name; do
    pattern="^$(sed 's/[][\.*^$+?(){}|]/\\&/g' <<<"$name")\$"
    "$bench" --benchmark_filter="$pattern" --benchmark_min_time=0 2>/dev/null | grep -F -- "$name"
  done
else
  "$bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
fi
