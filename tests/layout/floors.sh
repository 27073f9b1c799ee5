#!/usr/bin/env bash
# SPDX-License-Identifier: LGPL-2.1-or-later
# The floors of src/: a file includes headers of its own floor or the floors
# below it, and the decoders (kana, codes, dict) never include each other.
# Usage: floors.sh [BUILD_DIR] (exit 0 when no include runs upward)

set -u
source_root=$(cd "$(dirname "$0")/../.." && pwd)

# The floor of a folder of src/, from the bottom; main.cpp stands on top.
floor_of() {
  case "$1" in
    console) echo 0 ;;
    core) echo 1 ;;
    feedback) echo 2 ;;
    kana | codes | dict) echo 3 ;;
    files) echo 4 ;;
    shell) echo 5 ;;
    main.cpp) echo 6 ;;
    *) echo "" ;;
  esac
}

is_decoder() { [[ "$1" == kana || "$1" == codes || "$1" == dict ]]; }

# Prints every include of the tree at $1 that breaks the floors; false when
# there is one.
check_tree() {
  local src=$1 broken=0 file folder floor included target target_floor
  while IFS= read -r file; do
    folder=${file#"$src"/}
    folder=${folder%%/*}
    floor=$(floor_of "$folder")
    if [ -z "$floor" ]; then
      echo "src/${file#"$src"/}: src/$folder/ is on no floor"
      broken=1
      continue
    fi
    while IFS= read -r included; do
      target=${included%%/*}
      [ "$target" = "$included" ] && continue  # a system or local header
      target_floor=$(floor_of "$target")
      if [ -z "$target_floor" ] || [ "$target_floor" -gt "$floor" ]; then
        echo "src/${file#"$src"/}: includes $included from a higher floor"
        broken=1
      elif is_decoder "$folder" && is_decoder "$target" && [ "$folder" != "$target" ]; then
        echo "src/${file#"$src"/}: a decoder includes another decoder's $included"
        broken=1
      fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
  done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
  return "$broken"
}

failures=0
if ! check_tree "$source_root/src"; then
  echo "FAIL: an include runs upward (floors: console core feedback kana|codes|dict files shell main.cpp)"
  failures=$((failures + 1))
fi

# The check itself: a tree with each kind of fault is refused, and its
# faults are named.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/src/core" "$work/src/kana" "$work/src/shell" "$work/src/extra"
printf '#include "console/system.h"\n#include "shell/output.h"\n' > "$work/src/core/state.h"
printf '#include "core/state.h"\n#include "codes/english_decoder.h"\n' > "$work/src/kana/kana.cpp"
printf '#include "files/save.h"\n#include <string>\n' > "$work/src/shell/key_loop.cpp"
printf '\n' > "$work/src/extra/thing.h"
report=$(check_tree "$work/src") && {
  echo "FAIL: a tree with upward includes passed"
  failures=$((failures + 1))
}
for fault in "src/core/state.h: includes shell/output.h" \
  "src/kana/kana.cpp: a decoder includes another decoder's codes/english_decoder.h" \
  "src/extra/thing.h: src/extra/ is on no floor"; do
  grep -qF "$fault" <<< "$report" || {
    echo "FAIL: not reported: $fault"
    failures=$((failures + 1))
  }
done
[ "$(grep -c . <<< "$report")" -eq 3 ] || {
  echo "FAIL: allowed includes reported too:"
  echo "$report"
  failures=$((failures + 1))
}

exit "$failures"
