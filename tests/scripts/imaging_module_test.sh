#!/usr/bin/env bash
# The imaging module carries no copy of quillory_core: what is process-wide
# there (the drawing generator, the rasteriser's kept stamps) must be the
# program's one object. Fails, naming them, when the module defines any of
# the functions or data quillory_core defines.
# Usage: imaging_module_test.sh MODULE CORE_ARCHIVE
set -euo pipefail
module=$1
core=$2

# Strong definitions only: an inline function or template of a header (weak,
# W or V) may be compiled into both without either holding the other's code.
core_symbols=$(nm --defined-only "$core" 2>/dev/null | awk 'NF == 3 && $2 ~ /^[TDBR]$/ { print $3 }' | sort -u)
module_symbols=$(nm --defined-only "$module" | awk 'NF == 3 { print $3 }' | sort -u)

# The listings themselves, lest an empty one pass: the core defines the
# generator, the module its tables.
grep -q random_engine <<<"$core_symbols" || { echo "no generator among $core's symbols"; exit 1; }
grep -q quillory_photo_module <<<"$module_symbols" || { echo "no symbols in $module"; exit 1; }

shared=$(comm -12 <(echo "$core_symbols") <(echo "$module_symbols"))
if [[ -n $shared ]]; then
  echo "$module defines $(wc -l <<<"$shared") of quillory_core's symbols, among them:"
  c++filt <<<"$shared" | head -20
  exit 1
fi
