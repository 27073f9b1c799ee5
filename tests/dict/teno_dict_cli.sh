#!/usr/bin/env bash
# SPDX-License-Identifier: LGPL-2.1-or-later
# teno-dict as a user runs it: a table it cannot read is a failure (exit 1,
# a message that says why) that leaves the dictionary already there as it
# was; includes read regular files only, within a bound on the whole work;
# every rule left out is named, and a corrections file mends escapes.
# Usage: teno_dict_cli.sh BUILD_DIR (exit 0 when every check passes)

set -u
build_dir=${1:?usage: teno_dict_cli.sh BUILD_DIR}
tool="$build_dir/teno-dict"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
hex() { od -An -tx1 "$1" | tr -d ' \n'; }

printf 'sign \\x5C71 456-156-34\n' > "$work/table.utb"
"$tool" six-dot "$work/table.utb" "$work/teno.dic" > /dev/null || fail "a good table was refused"
[ "$(hex "$work/teno.dic")" = "5f3a2f8e520d0a" ] || fail "山 not written"

# refused NAME MESSAGE TABLE: the tool gives up within 10 s with exit 1 and
# MESSAGE on stderr, and the dictionary it would have written is untouched.
refused() {
  local name=$1 message=$2 table=$3 status
  cp "$work/teno.dic" "$work/kept.dic"
  timeout 10 "$tool" six-dot "$table" "$work/kept.dic" > /dev/null 2> "$work/stderr"
  status=$?
  [ "$status" -eq 1 ] || fail "$name: exit $status, not 1"
  grep -q -- "$message" "$work/stderr" || fail "$name: no \"$message\": $(cat "$work/stderr")"
  cmp -s "$work/teno.dic" "$work/kept.dic" || fail "$name: the old dictionary was lost"
}

mkdir "$work/folder"
refused "missing table" "cannot read .*missing.utb" "$work/missing.utb"
refused "folder" "is not a regular file" "$work/folder"

printf 'include /dev/zero\n' > "$work/zero.utb"
refused "include of a device" "/dev/zero is not a regular file" "$work/zero.utb"

mkfifo "$work/pipe.utb"
printf 'include pipe.utb\n' > "$work/fifo.utb"
refused "include of a FIFO" "pipe.utb is not a regular file" "$work/fifo.utb"

printf 'include self.utb\n' > "$work/self.utb"
refused "a table that includes itself" "includes nest more than" "$work/self.utb"

# Six tables, each including the next 30 times: 30^5 reads without a bound.
for level in 1 2 3 4 5; do
  for _ in $(seq 30); do echo "include level$((level + 1)).utb"; done > "$work/level$level.utb"
done
printf 'sign \\x5C71 456-156-34\n' > "$work/level6.utb"
refused "includes that multiply" "more than 64 tables" "$work/level1.utb"

truncate -s 17M "$work/huge.utb"
printf 'include huge.utb\n' > "$work/big.utb"
refused "a table past the byte bound" "more than 16777216 bytes" "$work/big.utb"

# A wrong escape, mended by a corrections file; every rule left out named.
cat > "$work/ja-test.utb" << 'EOF'
sign \x2014 4-4-12356 〔
sign 𠀋 1-2
sign 川 36
sign \x2015 36 〜
EOF
printf '# corrections\nja-test.utb 1 \\x2014 4-4-12356 〔 U+3014\n' > "$work/corrections.txt"
"$tool" --corrections "$work/corrections.txt" six-dot "$work/ja-test.utb" "$work/test.dic" \
  > "$work/stdout" 2> "$work/stderr" || fail "corrections: refused"
[ "$(hex "$work/test.dic")" = "2d90ec0d0a404028816b0d0a" ] || fail "corrections: not 川 and 〔"
for line in "ja-test.utb:1: .x2014 is — but the comment names 〔; corrected" \
  "ja-test.utb:4: .x2015 is ― but the comment names 〜; not corrected" \
  "ja-test.utb:2: 𠀋 1-2 left out: no double-byte character of Shift-JIS" \
  "ja-test.utb:4: ― 36 left out: its code is taken (-) by 川 of ja-test.utb:3"; do
  grep -q -- "$line" "$work/stderr" || fail "corrections: no \"$line\""
done
grep -q "2 rules left out" "$work/stdout" || fail "corrections: summary: $(cat "$work/stdout")"

printf 'ja-test.utb 1 \\x2014 4-4-12356\n' > "$work/bad.txt"
cp "$work/teno.dic" "$work/kept.dic"
"$tool" --corrections "$work/bad.txt" six-dot "$work/ja-test.utb" "$work/kept.dic" \
  > /dev/null 2> "$work/stderr"
[ $? -eq 1 ] || fail "a bad corrections file: not exit 1"
grep -q "bad.txt, line 1: " "$work/stderr" || fail "a bad corrections file: $(cat "$work/stderr")"
cmp -s "$work/teno.dic" "$work/kept.dic" || fail "a bad corrections file: the dictionary changed"

[ "$failures" -eq 0 ] && echo "teno-dict: ok"
exit "$((failures > 0))"
