#!/usr/bin/env bash
# SPDX-License-Identifier: LGPL-2.1-or-later
# The built teno on a UTF-8 system: file names in kana from the command
# line, the name entry and the name script are saved under their UTF-8
# names and announced as such; the settings file sets each key and names
# its bad lines; a UTF-8 save; UTF-8 phrase tables with and without the
# byte-order mark; the lone-Esc wait; the volume scales the samples the
# sound device gets.
# Usage: linux_fit_tmux.sh BUILD_DIR (exit 0 when every check passes)

set -u
build_dir=${1:?usage: linux_fit_tmux.sh BUILD_DIR}
# shellcheck source=../console/devices/tmux_session.bash
source "$(dirname "$0")/../console/devices/tmux_session.bash"
teno=$(program teno) || exit 1

title="テンキーのみによる片手ライター(テノ)"

# Starts teno in $work/NAME with its own settings folder $work/NAME/config;
# stderr goes to $work/NAME/err, the exit code to $work/NAME/status.
start() {  # name environment [args...]
  local name=$1 environment=$2
  shift 2
  mkdir -p "$work/$name/config/teno"
  start_session "$name" "XDG_CONFIG_HOME='$work/$name/config' $environment \
    '$teno' $* 2>err; echo \$? >status; exec sleep 60"
}
settings() {  # name: the settings file from stdin
  mkdir -p "$work/$1/config/teno"
  cat >"$work/$1/config/teno/teno.conf"
}
keys() {  # name keys...
  local name=$1
  shift
  tmux_ send-keys -t "$name" "$@"
}
status_row() { screen_text "$1" | sed -n 24p; }
sjis() { printf '%s' "$1" | iconv -f UTF-8 -t CP932; }

# ｱ (dot 1) and the save "..(CR)".
save_keys=(KP1 KPEnter KP. KP. KPEnter)

# A kana name on the command line.
start argument "TENO_BEEPER=none" "メモ.txt"
wait_for argument "$title"
keys argument "${save_keys[@]}"
wait_for argument "文書は メモ.txt でセーブしました"
check_equal "argument: the file" "b10d0a" "$(hex "$work/argument/メモ.txt")"

# A name typed in kana: a line end, "..-", "**" to kana, ｱ ｲ, the blank cell.
start typed "TENO_BEEPER=none"
wait_for typed "$title"
keys typed KP1 KPEnter KPEnter KP. KP. KP- KP* KP* KP1 KPEnter KP1 KP2 KPEnter KPEnter
wait_for typed "セーブファイル名登録ＯＫ テノ実行中からの ｱｲ"
keys typed "${save_keys[@]}"
wait_for typed "文書は ｱｲ でセーブしました"
check_equal "typed: the file" "b10d0ab10d0a" "$(hex "$work/typed/ｱｲ")"

# A kana name from the name script (a Shift-JIS file, as ever), line 2.
start script "TENO_BEEPER=none"
{ printf 'one.txt\r\n'; sjis $'ノート.txt\r\n'; } >"$work/script/config/teno/teno.nam"
wait_for script "$title"
keys script KP. KP. KP2
wait_for script "セーブファイル名変更ＯＫ  ノート.txt"
keys script "${save_keys[@]}"
wait_for script "文書は ノート.txt でセーブしました"
check_equal "script: the file" "b10d0a" "$(hex "$work/script/ノート.txt")"

# Every key of the settings file at once: the sound from the file (a cue
# log), the switch word z1 (full-width hiragana), a UTF-8 save with LF under
# the file's save name, a UTF-8 phrase table without the mark.
settings keys <<CONF
# every key
switches = /z1
save-file = 設定.txt
encoding = utf-8
line-ends = lf
sound = log:$work/keys/cues.log
volume = 40
read-aloud-ms = 900
esc-wait-ms = 200
data-encoding = utf-8
CONF
printf 'いつも\nよろしく\n' >"$work/keys/config/teno/teno.tbl"
start keys ""
wait_for keys "全角"
wait_for keys "ひらがな"
keys keys KP1 KPEnter KP. KP2 KP. KP. KPEnter
wait_for keys "文書は 設定.txt でセーブしました"
check_equal "keys: the UTF-8 save" "$(printf 'あよろしく\n' | od -An -tx1 | tr -d ' \n')" \
  "$(hex "$work/keys/設定.txt")"
[ -s "$work/keys/cues.log" ] || fail "keys: the settings file's sound was not used"

# The read-aloud keeps a line for read-aloud-ms: 900 ms between the cue
# that starts a line and the next.
keys keys KP1 KPEnter KPEnter KP2 KPEnter Home
wait_for keys "読み終了"
gaps=$(awk '/cue T02/ { if (last != "") print $1 - last; last = $1 }' "$work/keys/cues.log")
grep -qx '92[0-9]' <<<"$gaps" || fail "keys: read-aloud lines were not 900 ms apart: $gaps"

# A saved file in Shift-JIS is not mixed with UTF-8: the save refuses.
sjis $'前の文書\r\n' >"$work/keys/設定.txt"
keys keys KP1 KPEnter KP. KP. KPEnter
wait_for keys "は Shift-JIS の文書です。セーブしません。"
check_equal "keys: the Shift-JIS file is untouched" "$(sjis $'前の文書\r\n' | od -An -tx1 | tr -d ' \n')" \
  "$(hex "$work/keys/設定.txt")"

# A UTF-8 phrase table with the mark, no setting needed.
start marked "TENO_BEEPER=none"
printf '\xef\xbb\xbfいつも\r\nよろしく\r\n' >"$work/marked/config/teno/teno.tbl"
wait_for marked "$title"
keys marked KP. KP2
wait_for marked "よろしく"

# Bad lines: one buzz and a message at start, named on stderr at the end;
# the good line between them still counts (the save is UTF-8).
settings bad <<CONF
volume = 500
encoding = utf-8
colour = red
CONF
start bad "TENO_BEEPER=log:cues.log"
wait_for bad "設定ファイル teno.conf に不正な値 行 1 3"
grep -q "cue T03" "$work/bad/cues.log" || fail "bad: no error buzz"
keys bad KP1 KPEnter KP. KP. KPEnter
wait_for bad "文書は tenomemo.txt でセーブしました"
check_equal "bad: the save is UTF-8" "efbdb10d0a" "$(hex "$work/bad/tenomemo.txt")"
keys bad Escape
wait_for_file "$work/bad/status" || fail "bad: Esc did not end teno"
grep -q "teno.conf:1: volume takes a number from 0 to 100" "$work/bad/err" ||
  fail "bad: line 1 not named on stderr: $(cat "$work/bad/err")"
grep -q "teno.conf:3: no setting is called \"colour\"" "$work/bad/err" ||
  fail "bad: line 3 not named on stderr: $(cat "$work/bad/err")"

# esc-wait-ms: with 3 s, an Esc and "O q" half a second later are still one
# key (keypad 1); ESCDELAY in the environment wins, and its 100 ms make the
# Esc the Esc key, which ends teno. The cue log takes no time, so teno reads
# each byte as it comes.
for name in escwait escdelay; do
  settings "$name" <<<"esc-wait-ms = 3000"
done
start escwait "TENO_BEEPER=log:cues.log"
start escdelay "TENO_BEEPER=log:cues.log ESCDELAY=100"
for name in escwait escdelay; do
  wait_for "$name" "$title"
  keys "$name" Escape
done
sleep 0.5
for name in escwait escdelay; do
  keys "$name" -l "Oq"
  keys "$name" KPEnter
done
wait_for escwait "ｱ"
[ -e "$work/escwait/status" ] && fail "escwait: the Esc ended teno before its wait was over"
wait_for_file "$work/escdelay/status" || fail "escdelay: ESCDELAY did not win over esc-wait-ms"

# The volume: the samples ALSA gets, through its file plugin, peak at the
# chosen share of the full level (8192).
peak() { od -An -td2 -v "$1" | tr -s ' ' '\n' | awk '$1 > m { m = $1 } END { print m + 0 }'; }
for volume in 100 25 0; do
  settings "volume$volume" <<CONF
volume = $volume
sound = alsa:file:FILE=$work/volume$volume/sound.raw
CONF
  start "volume$volume" ""
done
for volume in 100 25 0; do
  wait_for "volume$volume" "$title"
  keys "volume$volume" Escape
  wait_for_file "$work/volume$volume/status" || fail "volume $volume: Esc did not end teno"
  check_equal "volume $volume: the peak" "$((8192 * volume / 100))" \
    "$(peak "$work/volume$volume/sound.raw")"
done
# Silent still takes the time: as many samples as at full volume, give or
# take the silence queued between cues.
[ "$(stat -c %s "$work/volume0/sound.raw")" -gt 48000 ] ||
  fail "volume 0: the cues took no time"

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all Linux fit checks passed"
