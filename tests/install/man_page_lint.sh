#!/usr/bin/env bash
# SPDX-License-Identifier: LGPL-2.1-or-later
# Every man page, English (man/*.N) and Japanese (man/ja/manN/*.N), renders
# without a warning, as `man -l` renders it, and has its name section.
# Usage: man_page_lint.sh BUILD_DIR (the build folder is not used)

set -u
source_dir=$(realpath "$(dirname "$0")/../..")
export LANG=C.UTF-8 LC_ALL=C.UTF-8
failures=0
mapfile -t pages < <(find "$source_dir/man" -type f -name '*.[1-8]' | sort)
[ "${#pages[@]}" -gt 0 ] || { echo "FAIL: no man page"; exit 1; }
[ -f "$source_dir/man/ja/man1/teno.1" ] || { echo "FAIL: no Japanese teno(1)"; failures=1; }
for page in "${pages[@]}"; do
  warnings=$(groff -ww -z -b -t -man -K utf8 -Tutf8 "$page" 2>&1)
  warnings+=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  if [ -n "$warnings" ]; then
    echo "FAIL: ${page#"$source_dir"/}:"
    echo "$warnings"
    failures=$((failures + 1))
  fi
  name_section=NAME
  [[ $page != */man/ja/* ]] || name_section=名前
  MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q "^$name_section" || {
    echo "FAIL: $(basename "$page") has no $name_section section"
    failures=$((failures + 1))
  }
done
[ "$failures" -eq 0 ] && echo "man pages: ${#pages[@]} without warnings"
exit "$((failures > 0))"
