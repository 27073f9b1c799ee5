#!/usr/bin/env bash
# SPDX-License-Identifier: LGPL-2.1-or-later
# The Debian package of the built teno: CPack packs it with the layout of
# `make install` under /usr, the dependencies read off the program, and a
# program that runs from the unpacked tree.
# Usage: deb_package.sh BUILD_DIR (exit 0 when every check passes)

set -u
build_dir=$(realpath "${1:?usage: deb_package.sh BUILD_DIR}")
source_dir=$(realpath "$(dirname "$0")/../..")
export LANG=C.UTF-8 LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

cpack --config "$build_dir/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; echo "FAIL: cpack"; exit 1; }
deb=$(ls "$work"/package/teno_*.deb 2>/dev/null)
[ -f "$deb" ] || { cat "$work/cpack.log"; echo "FAIL: no teno_*.deb"; exit 1; }

dpkg-deb -c "$deb" >"$work/contents"
expected=(./usr/bin/teno ./usr/lib/teno/teno)
for data_file in "$source_dir"/data/*; do expected+=("./usr/lib/teno/$(basename "$data_file")"); done
for page in "$source_dir"/man/*.1; do expected+=("./usr/share/man/man1/$(basename "$page").gz"); done
for path in "${expected[@]}"; do
  grep -q " $path\( \|$\)" "$work/contents" || fail "$path not in the package"
done
for linked in teno vdctrl; do
  [ "$linked" == teno ] || [ -e "$source_dir/data/$linked" ] || continue
  grep -qF "./usr/bin/$linked -> ../lib/teno/$linked" "$work/contents" \
    || fail "usr/bin/$linked is no link to ../lib/teno/$linked"
done

depends=$(dpkg-deb -f "$deb" Depends)
for library in libncursesw6 libasound2; do
  [[ ", $depends" == *", $library "* || ", $depends," == *", $library,"* ]] \
    || fail "Depends lacks $library: $depends"
done
[ "$(dpkg-deb -f "$deb" Recommends)" == alsa-utils ] || fail "Recommends: $(dpkg-deb -f "$deb" Recommends)"
[ "$(dpkg-deb -f "$deb" Package)" == teno ] || fail "Package: $(dpkg-deb -f "$deb" Package)"

dpkg-deb -x "$deb" "$work/root"
TENO_BEEPER=none "$work/root/usr/bin/teno" --version </dev/null >"$work/version" 2>/dev/null
[ "$?" == 1 ] || fail "the packed program's --version did not end with exit code 1"
grep -qF "テンキーのみによる片手ライター(テノ)" "$work/version" || fail "--version printed: $(cat "$work/version")"

MANWIDTH=80 man -l "$work/root/usr/share/man/man1/teno.1.gz" 2>/dev/null | grep -q "^SYNOPSIS" \
  || fail "the packed man page does not render"

[ "$failures" -eq 0 ] && { echo "Debian package: ok"; cat "$work/contents"; }
exit "$((failures > 0))"
