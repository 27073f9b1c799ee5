#!/usr/bin/env bash
# SPDX-License-Identifier: LGPL-2.1-or-later
# Every man page renders without a warning, as `man -l` renders it.
# Usage: man_page_lint.sh BUILD_DIR (the build folder is not used)

set -u
source_dir=$(realpath "$(dirname "$0")/../..")
export LANG=C.UTF-8 LC_ALL=C.UTF-8
failures=0
pages=("$source_dir"/man/*.[1-8])
[ -f "${pages[0]}" ] || { echo "FAIL: no man page"; exit 1; }
for page in "${pages[@]}"; do
  warnings=$(groff -ww -z -b -t -man -K utf8 -Tutf8 "$page" 2>&1)
  warnings+=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  if [ -n "$warnings" ]; then
    echo "FAIL: $(basename "$page"):"
    echo "$warnings"
    failures=$((failures + 1))
  fi
  MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q "^NAME" || {
    echo "FAIL: $(basename "$page") has no NAME section"
    failures=$((failures + 1))
  }
done
[ "$failures" -eq 0 ] && echo "man pages: ${#pages[@]} without warnings"
exit "$((failures > 0))"
