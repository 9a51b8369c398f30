#!/bin/sh
# Undo in a terminal: the backup's date, time and users in the question, the
# users file and backup exchanged and the indexes made again (said, with
# the users file's host path), twice back to the start; a node holding the users file makes the lock count down and,
# after ESC, fail with nothing changed (said so, for Undo and a bulk action); no backup is said so.
. "$QVX_E2E_LIB"
"$QVX_BIN/qvx-mkboard" "$T/board" --today 2026-12-12 --conferences 1 --dirs 1 --entries 1 --users 30 >/dev/null || fail "mkboard"
H="$T/board/QVX"
cp "$QVX_BIN/QVXSM.HLP" "$H/"
# The backup: the first ten users, one renamed so the indexes must change.
head -c 4000 "$H/USERS" > "$H/USERS.bak"
printf 'ZZ UNDONE                ' | dd of="$H/USERS.bak" bs=1 seek=400 conv=notrunc 2>/dev/null
touch -d '2026-11-05 14:30' "$H/USERS.bak"
cp "$H/USERS" "$T/users.orig"
cp "$H/USERS.bak" "$T/backup.orig"

undo() {  # undo ANSWER: Users File Maintenance, L, the answer
  keys a
  wait_for "L  Undo (restore backup file)"
  keys l
  wait_for "Restore Users File from backup"
  expect_row 19 "Backup of 11-05-26 14:30, 10 users"
  keys "$1" Enter
}

start 80 25 "cd '$H' && QVX_DRIVES='C=$T/board' '$QVX_BIN/qvxsm'"
wait_for "G  Customize Colors"
undo n
wait_for "L  Undo (restore backup file)"
cmp -s "$H/USERS" "$T/users.orig" || fail "N changed the users file"
keys Escape
wait_gone "L  Undo (restore backup file)"

undo y
wait_for "Undo: the backup is the users file again, indexes made anew"
wait_for "board/QVX/USERS"
keys Enter
wait_for "L  Undo (restore backup file)"
cmp -s "$H/USERS" "$T/backup.orig" || fail "users file is not the backup after undo"
cmp -s "$H/USERS.bak" "$T/users.orig" || fail "backup is not the old users file after undo"
head -c 27 "$H/INDEX/qvxndx.Z" | tail -c 25 | grep -q "ZZ UNDONE" || fail "indexes not made again"
[ ! -e "$H/USERS.tmp" ] || fail "work file left"
keys Escape
wait_gone "L  Undo (restore backup file)"

# A node holds the users file: the lock counts down; ESC gives up.
hold "$H/USERS" 40
keys a
wait_for "L  Undo (restore backup file)"
keys l
wait_for "Restore Users File from backup"
keys y Enter
wait_for "Attempting to LOCK the Users file..."
wait_for "Automatic retry in 10 seconds.  Press ESC to cancel." 15
wait_for "Sharing violation"
keys Escape
wait_for "LOCK FAILED:  All nodes must be down before proceeding"
wait_for "Undo: the users file and its backup were left as they were" 10
keys Enter
wait_for "L  Undo (restore backup file)" 10
exec 3>&-
wait
cmp -s "$H/USERS" "$T/backup.orig" || fail "a failed lock changed the users file"
cmp -s "$H/USERS.bak" "$T/users.orig" || fail "a failed lock changed the backup"

# A bulk action stopped the same way says so, with the users file's place.
hold "$H/USERS" 40
keys k
wait_for "Are you sure"
keys y Enter
wait_for "Automatic retry in 10 seconds.  Press ESC to cancel." 15
keys Escape
wait_for "Standardize Phone Formats: the users file was left as it was" 10
wait_for "Stopped by ESC or by the error shown before"
wait_for "board/QVX/USERS"
keys Enter
wait_for "L  Undo (restore backup file)" 10
exec 3>&-
wait
cmp -s "$H/USERS" "$T/backup.orig" || fail "a stopped phone run changed the users file"

# The second undo goes back to the start.
keys l
wait_for "Restore Users File from backup"
keys y Enter
wait_gone "Restore Users File from backup"
wait_for "Undo: the backup is the users file again"
keys Enter
wait_for "L  Undo (restore backup file)"
cmp -s "$H/USERS" "$T/users.orig" || fail "second undo did not restore the users file"
cmp -s "$H/USERS.bak" "$T/backup.orig" || fail "second undo did not restore the backup"

# Without a backup: said so, nothing renamed.
rm "$H/USERS.bak"
keys l
wait_for "There is no backup of the users file to restore"
keys x
wait_gone "There is no backup"
cmp -s "$H/USERS" "$T/users.orig" || fail "undo without a backup touched the users file"
keys Escape
wait_gone "L  Undo (restore backup file)"
keys Escape
wait_for "[exit 0]"
echo PASS
