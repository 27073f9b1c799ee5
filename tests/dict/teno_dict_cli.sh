#!/usr/bin/env bash
# SPDX-License-Identifier: LGPL-2.1-or-later
# teno-dict as a user runs it: a table it cannot read is a failure that
# leaves the dictionary already there as it was.
# Usage: teno_dict_cli.sh BUILD_DIR (exit 0 when every check passes)

set -u
build_dir=${1:?usage: teno_dict_cli.sh BUILD_DIR}
tool="$build_dir/teno-dict"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

printf 'sign \\x5C71 456-156-34\n' > "$work/table.utb"
"$tool" six-dot "$work/table.utb" "$work/teno.dic" > /dev/null || fail "a good table was refused"
[ "$(od -An -tx1 "$work/teno.dic" | tr -d ' \n')" = "5f3a2f8e520d0a" ] || fail "山 not written"

for unreadable in "missing.utb" "folder"; do
  mkdir -p "$work/folder"
  cp "$work/teno.dic" "$work/kept.dic"
  if "$tool" six-dot "$work/$unreadable" "$work/kept.dic" > /dev/null 2>&1; then
    fail "$unreadable: reported as done"
  fi
  cmp -s "$work/teno.dic" "$work/kept.dic" || fail "$unreadable: the old dictionary was lost"
done

[ "$failures" -eq 0 ] && echo "teno-dict: ok"
exit "$((failures > 0))"
