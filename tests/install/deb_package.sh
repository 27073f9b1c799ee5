#!/usr/bin/env bash
# SPDX-License-Identifier: LGPL-2.1-or-later
# The Debian package of the built teno: CPack packs it with the layout of
# `make install` under /usr, the dependencies read off the program, and a
# program that runs from the unpacked tree; lintian, where it is installed
# (`make test` installs it), finds no error and no warning.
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
expected=(./usr/bin/teno ./usr/share/doc/teno/copyright ./usr/share/doc/teno/changelog.gz)
for data_file in "$source_dir"/data/*; do
  if [ "$(basename "$data_file")" == vdctrl ]; then
    expected+=(./usr/libexec/teno/vdctrl)
  else
    expected+=("./usr/share/teno/$(basename "$data_file")")
  fi
done
while read -r page; do
  relative=${page#"$source_dir"/man/}
  [[ $relative == */* ]] || relative=man${relative##*.}/$relative
  expected+=("./usr/share/man/$relative.gz")
done < <(find "$source_dir/man" -name '*.[1-8]')
for path in "${expected[@]}"; do
  grep -q " $path\( \|$\)" "$work/contents" || fail "$path not in the package"
done
# The program is the only thing on the PATH, and no link.
on_path=$(grep -o ' ./usr/s\?bin/[^ ]*' "$work/contents" | grep -v '/$')
[ "$on_path" == " ./usr/bin/teno" ] || fail "on the PATH: $on_path"
grep -q ' ./usr/lib/' "$work/contents" && fail "something in /usr/lib"

depends=$(dpkg-deb -f "$deb" Depends)
for library in libncursesw6 libasound2; do
  [[ ", $depends" == *", $library "* || ", $depends," == *", $library,"* ]] \
    || fail "Depends lacks $library: $depends"
done
[ "$(dpkg-deb -f "$deb" Recommends)" == "alsa-utils, libpulse0" ] || fail "Recommends: $(dpkg-deb -f "$deb" Recommends)"
[ "$(dpkg-deb -f "$deb" Suggests)" == "brltty, libbrlapi0.8" ] || fail "Suggests: $(dpkg-deb -f "$deb" Suggests)"
[ "$(dpkg-deb -f "$deb" Package)" == teno ] || fail "Package: $(dpkg-deb -f "$deb" Package)"

dpkg-deb -x "$deb" "$work/root"
TENO_BEEPER=none "$work/root/usr/bin/teno" --version </dev/null >"$work/version" 2>/dev/null
[ "$?" == 0 ] || fail "the packed program's --version did not end with exit code 0"
grep -qF "テンキーのみによる片手ライター(テノ)" "$work/version" || fail "--version printed: $(cat "$work/version")"

MANWIDTH=80 man -l "$work/root/usr/share/man/man1/teno.1.gz" 2>/dev/null | grep -q "^SYNOPSIS" \
  || fail "the packed man page does not render"

# Hardened and stripped as Debian builds (lintian only mentions these); a
# sanitized build is neither fortified nor meant to be packed.
program=$work/root/usr/bin/teno
readelf -S "$program" | grep -E '\.(comment|symtab|debug)' && fail "unneeded sections left in"
if ! grep -q '^TENO_SANITIZE:BOOL=ON' "$build_dir/CMakeCache.txt"; then
  readelf -d "$program" | grep -q 'FLAGS.*BIND_NOW' || fail "not linked with -z now"
  readelf -l "$program" | grep -q GNU_RELRO || fail "not linked with -z relro"
  readelf -h "$program" | grep -q 'Type:.*DYN' || fail "not a position-independent executable"
  nm -D "$program" | grep -q __stack_chk_fail || fail "no stack protector"
  nm -D "$program" | grep -q '__[a-z]*_chk@' || fail "not fortified (_FORTIFY_SOURCE)"
fi

if command -v lintian >/dev/null; then
  lintian --fail-on error,warning "$deb" >"$work/lintian" 2>&1 || fail "lintian: $(cat "$work/lintian")"
else
  echo "lintian is not installed: the package was not linted"
fi

[ "$failures" -eq 0 ] && { echo "Debian package: ok"; cat "$work/contents"; }
exit "$((failures > 0))"
