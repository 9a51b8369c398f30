#!/bin/sh
# A record store that runs out of memory where no work file can be made
# (another copy of the program holds "virtdisk.$$$"): the DIR editor says so
# in terms of the DIR file, and the program goes back to its menu instead of
# ending without a word. With memory enough, no work file is made at all.
. "$QVX_E2E_LIB"
"$QVX_BIN/qvx-mkboard" "$T/board" --today 2026-12-12 --conferences 1 --dirs 2 --entries 3 >/dev/null || fail "mkboard"
H="$T/board/QVX"
printf '' > "$H/virtdisk.\$\$\$"
hold "$H/virtdisk.\$\$\$" 12

# The terminal must not keep the holder's pipe open.
start 80 25 "cd '$H' && QVX_STORE_KB=1 QVX_DRIVES='C=$T/board' '$QVX_BIN/qvxfiler'" 3>&-
wait_for "Edit DIR Files"
edit_main_dir 1
wait_for "Not enough memory to hold all of"
screen | grep -qF 'C:\QVX\MAIN\DIR1' || fail "the DIR file is not named"
screen | grep -qi 'virtdisk' && fail "the work file is named"
keys Enter
wait_gone "Not enough memory to hold all of"
# Back on the File Maintenance screen, and still answering keys.
wait_for "Enter Number of Main Board DIR to Edit"
keys Escape
wait_for "Main Board Directories"
screen | grep -q '\[exit' && fail "the program ended"
exec 3>&-
wait

# Memory enough: the same board is edited with the work file still held.
start 80 25 "cd '$H' && QVX_DRIVES='C=$T/board' '$QVX_BIN/qvxfiler'"
wait_for "Edit DIR Files"
edit_main_dir 1
wait_for "Edit DIR File "
echo "filer_workfile: ok"
