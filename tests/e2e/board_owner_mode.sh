#!/bin/sh
# Run as root (cron) on a board that belongs to the board's account: every
# rewriting batch word of qvxfiler and qvxsm, and Undo, leaves each file it
# replaces with the owner, group and mode it had.
. "$QVX_E2E_LIB"
[ "$(id -u)" -eq 0 ] || { echo "SKIP: needs root"; exit 0; }
"$QVX_BIN/qvx-mkboard" "$T/board" --today 2026-12-12 --conferences 1 --dirs 2 --entries 12 --users 40 >/dev/null || fail "mkboard"
B="$T/board"
H="$B/QVX"
export QVX_DRIVES="C=$B" QVX_TIME_SCALE=0

run() {  # run PROGRAM WORD...: in the home, no terminal; must succeed
  p=$1; shift
  set +e
  (cd "$H" && "$QVX_BIN/$p" "$@" </dev/null >"$T/out" 2>"$T/err"); rc=$?
  set -e
  [ $rc -eq 0 ] || fail "$p $*: exit $rc: $(cat "$T/err")"
}
words() {
  run qvxfiler "/COLOR;SORT"
  run qvxfiler /LIST
  run qvxfiler /SCAN
  run qvxsm "/SORT;SECU;PRIR"
  run qvxsm "/PACK;DAYS:1"
  run qvxsm /INDE
  # Undo (restore backup file) from the menu, by key script.
  set +e
  (cd "$H" && QVX_KEYS='"a" "l" "y" ENTER' "$QVX_BIN/qvxsm" </dev/null >"$T/out" 2>"$T/err"); rc=$?
  set -e
  [ $rc -eq 3 ] || fail "undo: exit $rc: $(cat "$T/err")"
}
# A first run makes every file the words write (colour copies, lists,
# report, change list, backup, indexes); the second replaces them all.
words
chown -R 4321:8765 "$B"
find "$B" -type f -exec chmod 660 {} +
for f in USERS USERS.bak QVXFILES.LST ANALYSIS.RPT changed.lst MAIN/DIR1 MAIN/DIR1G INDEX/qvxndx.A; do
  [ -f "$H/$f" ] || fail "the first run made no $f"
  chmod 640 "$H/$f"
done
snap() { (cd "$B" && find . -type f -printf '%p %u %g %m\n' | sort) > "$1"; }
snap "$T/before"
words
snap "$T/after"
# Files that are there before and after kept their owner, group and mode.
join "$T/before" "$T/after" | awk '$2 != $5 || $3 != $6 || $4 != $7 { print; bad = 1 } END { exit bad }' >"$T/changed" ||
  fail "owner, group or mode changed: $(cat "$T/changed")"
# ...and the second run did rewrite them (the backup: the packed file).
for f in USERS.bak QVXFILES.LST ANALYSIS.RPT; do
  [ "$(find "$H/$f" -newer "$T/before" | wc -l)" -eq 1 ] || fail "$f was not rewritten"
done
echo ok
