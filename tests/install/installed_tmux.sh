#!/usr/bin/env bash
# SPDX-License-Identifier: LGPL-2.1-or-later
# teno installed as a Linux program, into a temporary DESTDIR: the program
# in bin, every data file in share/teno, vdctrl in libexec/teno, the man
# pages; it runs, finds the installed phrase table in share/teno, or the
# user's own table in ~/.config/teno first, and the installed vdctrl; and the
# uninstall removes every file and folder the install made.
# Usage: installed_tmux.sh BUILD_DIR (exit 0 when every check passes)

set -u
build_dir=${1:?usage: installed_tmux.sh BUILD_DIR}
source_dir=$(realpath "$(dirname "$0")/../..")
# shellcheck source=../console/devices/tmux_session.bash
source "$source_dir/tests/console/devices/tmux_session.bash"
program teno >/dev/null || exit 1

stage=$work/stage
mkdir -p "$stage/usr/share/man"  # there before: the uninstall keeps it
TENO_FOLDER_RECORD=$work/folders DESTDIR=$stage cmake --install "$build_dir" --prefix /usr \
  >"$work/install.log" 2>&1 || { cat "$work/install.log"; echo "FAIL: cmake --install"; exit 1; }
# The manifest names the files without DESTDIR.
sed "s|^|$stage|" "$build_dir/install_manifest.txt" >"$work/files"
data=$stage/usr/share/teno
link=$stage/usr/bin/teno

[ -x "$link" ] && [ ! -L "$link" ] || fail "bin/teno is not the program itself"
for data_file in "$source_dir"/data/*; do
  name=$(basename "$data_file")
  installed=$data/$name
  [ "$name" != vdctrl ] || installed=$stage/usr/libexec/teno/vdctrl
  cmp -s "$data_file" "$installed" || fail "$name not installed"
  [ ! -x "$data_file" ] || [ -x "$installed" ] || fail "$name lost its execute bit"
done
check_equal "on the PATH" teno "$(ls "$stage/usr/bin")"
[ -e "$stage/usr/lib" ] && fail "something in lib: $(ls -R "$stage/usr/lib")"
while read -r page; do
  relative=${page#"$source_dir"/man/}
  [[ $relative == */* ]] || relative=man${relative##*.}/$relative
  gzip -dc "$stage/usr/share/man/$relative.gz" 2>/dev/null | cmp -s - "$page" || fail "no man page $relative"
done < <(find "$source_dir/man" -name '*.[1-8]')
for doc in copyright changelog.gz; do
  [ -f "$stage/usr/share/doc/teno/$doc" ] || fail "no share/doc/teno/$doc"
done
# Nothing lands outside DESTDIR.
grep -v "^-- Install configuration" "$work/install.log" | grep -v -- "-- \(Installing\|Up-to-date\): $stage/" \
  && fail "installed outside DESTDIR"

# The program runs without a terminal.
TENO_BEEPER=none "$link" --version </dev/null >"$work/version" 2>/dev/null
check_equal "exit code of --version" 0 "$?"
grep -qF "テンキーのみによる片手ライター(テノ)" "$work/version" || fail "--version printed: $(cat "$work/version")"

# Phrase 1 (".1") as a user hears of it: in the text, with the phrase cue.
insert_phrase() {  # name: runs the link in $work/name with HOME=$work/name/home
  mkdir -p "$work/$1/home"
  start_session "$1" \
    "HOME='$work/$1/home' XDG_CONFIG_HOME= PATH='$stage/usr/bin:$PATH' \
     VDCTRL_SPEAKUP='$work/no-speakup' VDCTRL_FENRIR_DIR='$work' \
     TENO_BEEPER=log:cues.log '$link'; exec sleep 60"
  wait_for "$1" "コマンド解説を見るには" || return
  tmux_ send-keys -t "$1" . 1
}
installed_phrase=$(head -n 1 "$data/teno.tbl" | iconv -f CP932 -t UTF-8 | tr -d '\r')
[ -n "$installed_phrase" ] || fail "the installed teno.tbl has no first phrase"
insert_phrase installed && wait_for installed "$installed_phrase"

mkdir -p "$work/own/home/.config/teno"
printf 'WATASHI NO BUNSHOU\r\n' >"$work/own/home/.config/teno/TENO.TBL"
insert_phrase own && wait_for own "WATASHI NO BUNSHOU"

for name in installed own; do
  grep -q "cue T56" "$work/$name/cues.log" 2>/dev/null || fail "$name: no phrase cue T56"
done

# The installed vdctrl, off the PATH, is found in libexec/teno beside the
# program's folder: "...1" runs it (T19), where a missing one would buzz (T67).
if [ -e "$source_dir/data/vdctrl" ]; then
  tmux_ send-keys -t installed . . . 1
  wait_for installed "キーエコー  オフ"
  wait_for_cue "$work/installed/cues.log" T19 || fail "the installed vdctrl did not run"
  grep -q "cue T67" "$work/installed/cues.log" && fail "the installed vdctrl was not found"
fi

# The uninstall removes every file and every folder the install made, and
# keeps the folder that was there before.
cmake -DFILES="$work/files" -DFOLDERS="$work/folders" -P "$source_dir/cmake/uninstall.cmake" \
  >"$work/uninstall.log" 2>&1 || { cat "$work/uninstall.log"; fail "the uninstall failed"; }
check_equal "left after the uninstall" "$(printf '%s\n' "$stage/usr" "$stage/usr/share" "$stage/usr/share/man")" \
  "$(find "$stage" -mindepth 1 | sort)"

[ "$failures" -eq 0 ] && echo "installed teno: ok"
exit "$((failures > 0))"
