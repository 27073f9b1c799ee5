#!/usr/bin/env bash
# SPDX-License-Identifier: LGPL-2.1-or-later
# The built teno in a real terminal, once per code: switch to it with the
# keys a user presses, type a word, save it, and find the exact bytes in the
# file and the code's cues in the cue log.
# Usage: codes_tmux.sh BUILD_DIR (exit 0 when every check passes)

set -u
build_dir=${1:?usage: codes_tmux.sh BUILD_DIR}
# shellcheck source=../console/devices/tmux_session.bash
source "$(dirname "$0")/../console/devices/tmux_session.bash"
teno=$(program teno) || exit 1

start() {  # name: teno in $work/NAME, 80 x 25, its cues logged there
  start_session "$1" \
    "TERM=xterm-256color TENO_BEEPER=log:cues.log '$teno'; exec sleep 60"
  wait_for "$1" "現在モード"
}
keys() { tmux_ send-keys -t "$@"; }
saved() {  # name file: the hex bytes once the save has been announced
  wait_for "$1" "でセーブしました" >/dev/null
  od -An -tx1 "$work/$1/$2" 2>/dev/null | tr -d ' \n'
}
cues_include() {  # name cue...: each cue is in the log
  local name=$1 cue
  shift
  for cue in "$@"; do
    grep -q "cue $cue\$" "$work/$name/cues.log" || fail "$name: no $cue in the cue log"
  done
}
no_buzz() { ! grep -q "cue T03$" "$work/$1/cues.log" || fail "$1: the error buzz sounded"; }

start nabcc
start english
start pager

# NABCC: "/" twice; C (keys 7 8), A (8), B (8 5); then on the embossed side
# (".," with PageDown for the comma) the keys 7 4 give B too. Saved as .txn.
keys nabcc KP/ KP/
wait_for nabcc "ＮＡＢＣＣ書形式"
keys nabcc KP7 KP8 KPEnter KP8 KPEnter KP8 KP5 KPEnter KP. NPage
wait_for nabcc "ＮＡＢＣＣ凸形式"
keys nabcc KP7 KP4 KPEnter
wait_for nabcc "CABB"
keys nabcc KP. KP. KPEnter
check_equal "nabcc: saved bytes" "434142420d0a" "$(saved nabcc tenomemo.txn)"
no_buzz nabcc

# English: "*" twice; the capital sign, b with 0 ("But"), a space, a with +
# and b with 0 ("about"), the number sign and a b ("12").
keys english KP* KP*
wait_for english "英小文字"
keys english KP6 KPEnter KP1 KP2 KP0 KP0 KP1 KP+ KP1 KP2 KP0 KP0 \
  KP3 KP4 KP5 KP6 KPEnter KP1 KPEnter KP1 KP2 KPEnter
wait_for english "But about 12"
keys english KP. KP. KPEnter
check_equal "english: saved bytes" "4275742061626f75742031320d0a" "$(saved english tenomemo.txt)"
cues_include english T29 T28 T18
no_buzz english

# Pager: "/" once; ｶ (21), the space (88), e (100), and 21 04 in full width:
# か and ゛ (0x82A9 0x814A).
keys pager KP/
wait_for pager "ポケベル的番号式"
keys pager KP2 KP1 KPEnter KP8 KP8 KPEnter KP1 KP0 KP0 KPEnter KP. KP0 \
  KP2 KP1 KPEnter KP0 KP4 KPEnter
wait_for pager "か゛"
keys pager KP. KP. KPEnter
check_equal "pager: saved bytes" "b6206582a9814a0d0a" "$(saved pager tenomemo.txt)"
cues_include pager T10
no_buzz pager

[ "$failures" -eq 0 ] && echo "codes in tmux: ok"
exit "$((failures > 0))"
