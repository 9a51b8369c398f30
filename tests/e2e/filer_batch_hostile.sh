#!/bin/sh
# qvxfiler /COLOR;SORT from cron, on odd input: a DIR file written on the host
# with LF line ends is sorted line by line like its CR LF twin, and the batch
# log reaches a shared log file in order with the errors on standard error.
. "$QVX_E2E_LIB"
F="$QVX_BIN/qvxfiler"
for b in crlf lf; do
  "$QVX_BIN/qvx-mkboard" "$T/$b" --today 2026-12-12 --conferences 0 --dirs 2 --entries 20 >/dev/null || fail "mkboard"
done
# MAIN\DIR2 sorts by name; in one board it has LF line ends only.
tr -d '\r' < "$T/lf/QVX/MAIN/DIR2" > "$T/dir2" && mv "$T/dir2" "$T/lf/QVX/MAIN/DIR2"
grep -q "$(printf '\r')" "$T/lf/QVX/MAIN/DIR2" && fail "LF copy still has CRs"

batch() {  # batch BOARD ARGS...: no terminal, stdout and stderr into one file
  b=$1; shift
  set +e
  (cd "$T/$b/QVX" && QVX_DRIVES="C=$T/$b" QVX_TIME_SCALE=0 "$F" "$@" </dev/null >"$T/log" 2>&1); rc=$?
  set -e
}
for b in crlf lf; do
  batch $b "/COLOR;SORT"
  [ $rc -eq 0 ] || fail "$b: exit $rc: $(cat "$T/log")"
done
cmp "$T/crlf/QVX/MAIN/DIR2" "$T/lf/QVX/MAIN/DIR2" || fail "LF listing sorted differently: $(head -c 600 "$T/lf/QVX/MAIN/DIR2")"
cmp "$T/crlf/QVX/MAIN/DIR2G" "$T/lf/QVX/MAIN/DIR2G" || fail "LF listing colorized differently"

# A node reads MAIN\DIR1 (deny none), so its sorted copy cannot take its
# place: the error follows the log line of that DIR, not the other way round.
hold "$T/crlf/QVX/MAIN/DIR1" 40
batch crlf "/COLOR;SORT" /RETRY:1
exec 3>&-
wait
[ $rc -eq 1 ] || fail "held DIR file: exit $rc, expected 1: $(cat "$T/log")"
sorting=$(grep -n 'Sorting   : C:.QVX.MAIN.DIR1 ' "$T/log" | head -1 | cut -d: -f1)
error=$(grep -n 'Sharing violation' "$T/log" | head -1 | cut -d: -f1)
abort=$(grep -n 'forced an abort' "$T/log" | head -1 | cut -d: -f1)
[ -n "$sorting" ] && [ -n "$error" ] && [ -n "$abort" ] || fail "log incomplete: $(cat "$T/log")"
[ "$sorting" -lt "$error" ] && [ "$error" -lt "$abort" ] || fail "log out of order: $(cat "$T/log")"
echo ok
