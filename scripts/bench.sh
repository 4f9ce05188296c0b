#!/usr/bin/env bash
# Builds and runs the benchmarks, headless; extra arguments go to Google Benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
QT_QPA_PLATFORM=offscreen build/bench/quillory_bench --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true "$@"
