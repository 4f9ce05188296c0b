#!/usr/bin/env bash
# Installs what building and running need when it is missing (through sudo,
# or directly as root), builds the program alone (optimised, into build-app/:
# no tests or benchmarks to wait for) and starts Quillory as the person who
# typed this: started through sudo, the window runs as that user, in their
# own home, so the pictures land in their ~/QuilloryExports.
# Once configured, the build checks itself: Ninja reruns CMake when a CMake
# file changed, so a second start with nothing changed takes about a second.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/person.sh
scripts/setup.sh run
continue_as_person scripts/run.sh "$@"
if [[ ! -f build-app/build.ninja ]]; then
  echo "Configuring the build in build-app/ (the first time only)..."
  cmake -S . -B build-app -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DQUILLORY_BENCHMARKS=OFF >/dev/null
fi
cmake --build build-app --target quillory
exec build-app/src/quillory "$@"
