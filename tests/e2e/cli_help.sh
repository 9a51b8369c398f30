#!/bin/sh
# Every program's --help, -h and --version on standard output with exit 0,
# and words that do nothing named on standard error while the run goes on.
. "$QVX_E2E_LIB"
"$QVX_BIN/qvx-mkboard" "$T/board" --conferences 1 --dirs 1 --entries 2 --users 5 >/dev/null || fail "mkboard"
H="$T/board/QVX"
export QVX_DRIVES="C=$T/board"

# runs EXPECTED-RC PROGRAM ARGS...: no terminal, in the board's home.
runs() {
  want=$1; shift
  set +e
  (cd "$H" && "$QVX_BIN/$@" </dev/null >"$T/out" 2>"$T/err"); rc=$?
  set -e
  [ $rc -eq "$want" ] || fail "$*: exit $rc, expected $want ($(cat "$T/err"))"
}

for p in qvxfiler qvxmoni qvx-mkboard; do
  for h in --help -h; do
    runs 0 $p $h
    grep -q "^Usage: $p\|^$p <usernet.dat>" "$T/out" || fail "$p $h: no usage: $(head -3 "$T/out")"
    [ ! -s "$T/err" ] || fail "$p $h wrote to standard error: $(cat "$T/err")"
  done
  runs 0 $p --version
  grep -qx "$p (QVX sysop suite) [0-9][0-9.]*" "$T/out" || fail "$p --version: $(cat "$T/out")"
done
v1=$(cd "$H" && "$QVX_BIN/qvxfiler" --version | cut -d' ' -f2-)
v2=$(cd "$H" && "$QVX_BIN/qvxmoni" --version | cut -d' ' -f2-)
[ "$v1" = "$v2" ] || fail "two versions in one suite: $v1 / $v2"
# Help comes before everything, even before the terminal check.
runs 0 qvxfiler /COLOR --help
grep -q "^Usage: qvxfiler" "$T/out" || fail "--help after a batch word"
[ ! -f "$H/MAIN/DIR1G" ] || fail "--help ran the batch word"

# A mistyped cron word: the run goes on (the known word runs) and the stray
# words are named, in the order typed.
runs 0 qvxfiler /COLR /COLOR LIST "/SCAN;NOW"
grep -qx "qvxfiler: ignored, not a known word: /COLR" "$T/err" || fail "stray word not named: $(cat "$T/err")"
[ "$(grep -c "ignored" "$T/err")" -eq 3 ] || fail "stray words: $(cat "$T/err")"
sed -n 2p "$T/err" | grep -q ": LIST$" || fail "order of stray words: $(cat "$T/err")"
[ -f "$H/MAIN/DIR1G" ] || fail "the known word /COLOR did not run"
# Known words alone warn about nothing.
runs 0 qvxfiler "/COLOR;SORT" /RETRY:1
[ ! -s "$T/err" ] || fail "known words warned: $(cat "$T/err")"

runs 0 qvxmoni --jsno --once USERNET.DAT
grep -qx "qvxmoni: ignored, not a known switch: --jsno" "$T/err" || fail "qvxmoni stray switch: $(cat "$T/err")"
grep -q "^1 " "$T/out" || fail "qvxmoni did not go on after the stray switch"
echo PASS
