#!/bin/sh
# Every program's --help, -h and --version on standard output with exit 0,
# and words that do nothing named on standard error while the run goes on.
. "$QVX_E2E_LIB"
"$QVX_BIN/qvx-mkboard" "$T/board" --today 2026-12-12 --conferences 1 --dirs 1 --entries 2 --users 5 >/dev/null || fail "mkboard"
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
# What /RETRY:n does is said alike by both programs that take it and by the
# README: the first try, three quick ones, then n more ten seconds apart.
for p in qvxfiler qvxsm; do
  runs 0 $p --help
  tr -s ' \n' ' ' <"$T/out" | grep -q "after n of those waits (n + 4 tries in all)" ||
    fail "$p --help: /RETRY wording: $(grep -A2 RETRY:n "$T/out")"
done
tr -s ' \n' ' ' <"$(dirname "$QVX_E2E_LIB")/../../README.md" | grep -q '`/RETRY:n` gives up with exit 1 after n of those waits (n + 4 tries in all)' ||
  fail "README: /RETRY wording"
# Help comes before everything, even before the terminal check.
runs 0 qvxfiler /COLOR --help
grep -q "^Usage: qvxfiler" "$T/out" || fail "--help after a batch word"
[ ! -f "$H/MAIN/DIR1G" ] || fail "--help ran the batch word"

# A mistyped cron word: nothing runs, exit 2, and every unknown word is
# named, in the order typed.
runs 2 qvxfiler /COLR /COLOR LIST "/SCAN;NOW"
printf '%s\n' "qvxfiler: unknown word /COLR" "qvxfiler: unknown word LIST" "qvxfiler: unknown parameter NOW in /SCAN;NOW" |
  diff - "$T/err" >/dev/null || fail "unknown words not named in order: $(cat "$T/err")"
[ ! -s "$T/out" ] || fail "a refused run logged: $(cat "$T/out")"
[ ! -f "$H/MAIN/DIR1G" ] || fail "the known word /COLOR ran beside an unknown one"
# Known words alone warn about nothing.
runs 0 qvxfiler "/COLOR;SORT" /RETRY:1
[ ! -s "$T/err" ] || fail "known words warned: $(cat "$T/err")"

runs 2 qvxmoni --jsno --once USERNET.DAT
grep -qx "qvxmoni: unknown word --jsno" "$T/err" || fail "qvxmoni unknown switch: $(cat "$T/err")"
[ ! -s "$T/out" ] || fail "qvxmoni went on after an unknown switch"
echo PASS
