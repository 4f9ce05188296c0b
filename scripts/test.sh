#!/usr/bin/env bash
# Installs what is missing (through sudo, or directly as root), builds and
# runs every test: once as built for use, once more under AddressSanitizer
# and UndefinedBehaviorSanitizer. Started through sudo, it builds and tests
# as the user who typed it; as root (CI) it runs as root.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/person.sh
scripts/setup.sh test
continue_as_person scripts/test.sh "$@"
# The code keeps the layout of .clang-format.
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
scripts/build.sh
# The photo and recipe paths over every fuzzing seed and regression, once each: the same
# inputs every run (scripts/fuzz.sh SECONDS explores new ones).
# A failure shows all it printed (a build error too), a success its summary.
if ! replay=$(scripts/fuzz.sh --replay 2>&1); then
  printf '%s\n' "$replay" >&2
  exit 1
fi
grep -E "^(Running|Executed|\*\*\*)" <<<"$replay" | tail -n 8
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)")

QUILLORY_BUILD_DIR=build-sanitize scripts/build.sh -DQUILLORY_SANITIZE=ON \
    -DQUILLORY_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=Debug
(cd build-sanitize &&
    QT_QPA_PLATFORM=offscreen \
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --output-on-failure -j "$(nproc)")

# The Debian package: built for /usr, then its files, dependencies, lintian,
# desktop entry and AppStream metainfo checked.
scripts/package.sh
tests/package/check_package.sh
