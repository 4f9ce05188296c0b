#!/usr/bin/env bash
# The core's rooms use only the rooms before them, and the first three (the
# palette tool's library) no Qt: every #include of a core header names its
# room, and none names a later room. Prints each offending line.
set -euo pipefail
core=$(cd "$(dirname "$0")/../../src/core" && pwd)
rooms=(base photo palette drawing recipe files)
qt_free_rooms=3
faults=0

for index in "${!rooms[@]}"; do
  room=${rooms[$index]}
  [[ -d $core/$room ]] || { echo "missing room: $room"; faults=$((faults + 1)); continue; }
  later=("${rooms[@]:index+1}")
  if ((${#later[@]} > 0)); then
    pattern="#include \"($(IFS='|'; echo "${later[*]}"))/"
    if grep -rnE "$pattern" "$core/$room"; then faults=$((faults + 1)); fi
  fi
  if ((index < qt_free_rooms)) && grep -rnE '#include <Q' "$core/$room"; then
    faults=$((faults + 1))
  fi
done

# A core header included without its room would hide which room it is from.
for header in "$core"/*/*.h; do
  name=$(basename "$header")
  if grep -rn "#include \"$name\"" "$core"; then faults=$((faults + 1)); fi
done

# No source sits outside a room.
if compgen -G "$core/*.cpp" >/dev/null || compgen -G "$core/*.h" >/dev/null; then
  ls "$core"/*.cpp "$core"/*.h 2>/dev/null
  faults=$((faults + 1))
fi

# The libraries under the core stay in its sources: no core header includes
# one, so that what includes the core needs none of their headers.
if grep -rnE '#include <(jpeglib|jerror|lcms2|zlib|png)\.h>|#include <vips/' --include='*.h' "$core"; then
  faults=$((faults + 1))
fi

((faults == 0)) || { echo "$faults kinds of fault in the core's rooms"; exit 1; }
