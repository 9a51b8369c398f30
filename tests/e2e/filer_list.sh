#!/bin/sh
# "Create Files List": from cron (/LIST, no terminal) the list is the chosen
# DIR files one after another and "changed.lst" stays as processing left it;
# from the menu it asks first (and whether to write the web page too), lists
# the DIR files taken and pauses at the end; a run that cannot copy a DIR file leaves the old list (exit 1), and so
# does a run killed half way; a second run gives up while the first works.
. "$QVX_E2E_LIB"
F="$QVX_BIN/qvxfiler"
"$QVX_BIN/qvx-mkboard" "$T/board" --today 2026-12-12 --conferences 2 --dirs 2 --entries 3 >/dev/null || fail "mkboard"
H="$T/board/QVX"
export QVX_DRIVES="C=$T/board"
printf 'C:\\QVX\\MAIN\\DIR1 1\r\n' > "$H/changed.lst"

set +e
(cd "$H" && "$F" /LIST </dev/null >"$T/out" 2>"$T/err"); rc=$?
set -e
[ $rc -eq 0 ] || fail "/LIST: exit $rc ($(cat "$T/err"))"
# Conference 2 makes all uploads private: no upload DIR of its own.
cd "$H"
# Each DIR file up to its end-of-file mark (1Ah), if it has one.
for f in MAIN/DIR1 MAIN/DIR2 MAIN/UPLOAD CONF01/DIR1 CONF01/DIR2 CONF01/UPLOAD CONF02/DIR1 CONF02/DIR2; do
  perl -0777 -pe 's/\x1a.*//s' "$f"
done > "$T/want"
grep -q "$(printf '\032')" MAIN/DIR1 MAIN/DIR2 CONF01/DIR1 CONF01/DIR2 CONF02/DIR1 CONF02/DIR2 ||
  fail "no DIR file of the board ends with an end-of-file mark"
cd "$T"
cmp "$H/QVXFILES.LST" "$T/want" || fail "QVXFILES.LST is not the DIR files in order"
grep -qxF 'C:\QVX\CONF01\UPLOAD' "$T/out" || fail "the log does not name the DIR files: $(cat "$T/out")"
printf 'C:\\QVX\\MAIN\\DIR1 1\r\n' | cmp - "$H/changed.lst" || fail "changed.lst was touched"
[ ! -e "$H/QVXFILES.\$\$\$" ] || fail "work file left behind"

# A DIR file a node holds: /RETRY:0 gives up, the list callers have stays.
printf 'the old list\r\n' > "$H/QVXFILES.LST"
hold 'C:\QVX\CONF01\DIR2' 12
set +e
(cd "$H" && QVX_TIME_SCALE=0 "$F" /LIST /RETRY:0 </dev/null >"$T/out" 2>"$T/err"); rc=$?
set -e
exec 3>&-
wait
[ $rc -eq 1 ] || fail "held DIR file: exit $rc, expected 1"
printf 'the old list\r\n' | cmp - "$H/QVXFILES.LST" || fail "the old list was not kept"
grep -qF "QVXFILES.LST left as it was" "$T/out" || fail "the log does not say the list was kept: $(cat "$T/out")"

# Killed half way (a node holds a DIR file and, without /RETRY, the run
# waits for it): the work file goes with the program, the old list stays.
hold 'C:\QVX\CONF01\DIR2' 12
(cd "$H" && QVX_TIME_SCALE=0 exec "$F" /LIST </dev/null >"$T/out" 2>&1) &
pid=$!
i=0
until [ -e "$H/QVXFILES.\$\$\$" ] && grep -qF 'CONF01\DIR2' "$T/out"; do
  i=$((i + 1)); [ $i -gt 100 ] && fail "the run did not reach the held DIR file: $(cat "$T/out")"
  sleep 0.1
done
# A second run meanwhile gives up on the list the first one is making.
set +e
(cd "$H" && QVX_TIME_SCALE=0 "$F" /LIST /RETRY:0 </dev/null >"$T/out2" 2>&1); rc=$?
set -e
[ $rc -eq 1 ] || fail "a second /LIST beside a first: exit $rc: $(cat "$T/out2")"
grep -qF "QVXFILES.LST is being made by another run" "$T/out2" || fail "second /LIST: $(cat "$T/out2")"
[ -e "$H/QVXFILES.\$\$\$" ] || fail "the second run removed the first one's work file"
kill -TERM $pid
wait $pid || true
exec 3>&-
wait
printf 'the old list\r\n' | cmp - "$H/QVXFILES.LST" || fail "a killed run changed the list"
[ ! -e "$H/QVXFILES.\$\$\$" ] || fail "a killed run left its work file"

# From the menu.
start 80 25 "cd '$H' && '$F'"
wait_for "Main Menu"
keys c
wait_for "Create QVXFILES.LST from DIR files"
keys Escape
wait_gone "Create QVXFILES.LST from DIR files"
keys c
wait_for "Create QVXFILES.LST from DIR files"
keys y Enter
# Then the web page, asked for too.
wait_for "Also write QVXFILES.HTM"
keys y Enter
wait_for "press any key to continue (ESC exits)"
expect_row 1 "Create list of files"
screen | grep -qF "QVXFILES.HTM created: " || fail "no word of the page"
screen | grep -qF "C:\\QVX\\CONF02\\DIR2" || fail "the DIR files taken are not listed"
screen | grep -qF "QVXFILES.LST created" || fail "no end message"
keys Space
wait_for "Main Menu"
cmp "$H/QVXFILES.LST" "$T/want" || fail "QVXFILES.LST from the menu"
# An entry of the list, whichever the board holds, is on the page too.
name=$(grep -a -m1 -oE '^[A-Z0-9_$!#-]+\.[A-Z0-9]{1,3} ' "$H/QVXFILES.LST" | tr -d ' ')
[ -n "$name" ] || fail "QVXFILES.LST from the menu has no entry"
grep -qF "$name" "$H/QVXFILES.HTM" || fail "QVXFILES.HTM from the menu lacks $name"
keys Escape
wait_for "[exit 0]"
