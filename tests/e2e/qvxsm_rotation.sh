#!/bin/sh
# A users-file rewrite stopped dead right after its new file took over: the
# next start in a terminal says so, names the old file the backup and makes
# the name indexes agree again, so that Undo brings back the file as it was. A backup left as a second name
# of the users file is made a copy of its own at the start, so that an edit
# of the users file no longer reaches it.
. "$QVX_E2E_LIB"
"$QVX_BIN/qvx-mkboard" "$T/board" --today 2026-12-12 --conferences 1 --dirs 1 --entries 1 --users 40 >/dev/null || fail "mkboard"
H="$T/board/QVX"
U="$H/USERS"
cp "$QVX_BIN/QVXSM.HLP" "$H/"
export QVX_DRIVES="C=$T/board"
cp "$U" "$T/users.orig"
inode() { stat -c %i "$1"; }
CHECK="$(dirname "$QVX_E2E_LIB")/userindex.py"

set +e
(cd "$H" && QVX_FAULTPOINT=rotate-exchanged "$QVX_BIN/qvxsm" '/SORT;NAME' </dev/null >/dev/null 2>&1); rc=$?
set -e
[ $rc -eq 137 ] || fail "the sort was not stopped after the exchange (exit $rc)"
! cmp -s "$U" "$T/users.orig" || fail "the sorted file did not take the users file's place"
cp "$U" "$T/users.sorted"
[ -e "$H/USERS.tmp" ] && [ -e "$H/USERS.tmp\$" ] || fail "the stop left no trace of the exchange"
# The indexes of the new order were not yet in place: they lead astray.
! python3 "$CHECK" --complete "$U" "$H/INDEX" >/dev/null || fail "the stop left indexes that agree (no trial)"

start 80 25 "cd '$H' && '$QVX_BIN/qvxsm'"
wait_for "A rewrite of the users file was cut short after its new file took over;"
wait_for "the old users file is now the backup"
cmp -s "$H/USERS.bak" "$T/users.orig" || fail "the old users file is not the backup"
cmp -s "$U" "$T/users.sorted" || fail "the users file changed at the start"
[ ! -e "$H/USERS.tmp" ] && [ ! -e "$H/USERS.tmp\$" ] || fail "work files left after the start"
keys Enter
wait_for "they were made again from the users file"
python3 "$CHECK" --complete "$U" "$H/INDEX" || fail "the indexes disagree with the users file after the start"
keys Enter
wait_for "G  Customize Colors"
keys a
wait_for "L  Undo (restore backup file)"
keys l
wait_for "Restore Users File from backup"
keys y Enter
wait_gone "Restore Users File from backup"
wait_for "Undo: the backup is the users file again"
keys Enter
wait_for "L  Undo (restore backup file)"
cmp -s "$U" "$T/users.orig" || fail "Undo did not bring back the file as it was"
keys Escape Escape
wait_for "[exit 0]"

# A backup that is the users file under a second name.
rm "$H/USERS.bak"
ln "$U" "$H/USERS.bak"
start 80 25 "cd '$H' && '$QVX_BIN/qvxsm'"
wait_for "The users file and its backup were one file under two names;"
[ "$(inode "$U")" != "$(inode "$H/USERS.bak")" ] || fail "still one file"
cmp -s "$H/USERS.bak" "$T/users.orig" || fail "the backup's contents changed"
keys Enter
wait_for "G  Customize Colors"
printf 'X' | dd of="$U" bs=1 seek=30 conv=notrunc 2>/dev/null
cmp -s "$H/USERS.bak" "$T/users.orig" || fail "an edit of the users file reached the backup"
keys Escape
wait_for "[exit 0]"

# A node reads the M index: /INDE with /RETRY:1 gives up rather than
# rename over it, says so and leaves every index as it was.
hold "C:\\QVX\\INDEX\\qvxndx.M" 20
ls -i "$H/INDEX" | sort >"$T/inodes"
set +e
(cd "$H" && QVX_TIME_SCALE=0 "$QVX_BIN/qvxsm" /INDE /RETRY:1 </dev/null >"$T/out" 2>&1); rc=$?
set -e
release
[ $rc -eq 1 ] || fail "/INDE over a held index ended with $rc: $(cat "$T/out")"
grep -q 'qvxndx.M' "$T/out" || fail "the held index was not named: $(cat "$T/out")"
[ "$(ls -i "$H/INDEX" | sort)" = "$(cat "$T/inodes")" ] || fail "an index was replaced or a work file left"
