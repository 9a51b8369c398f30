#!/bin/sh
# An edit cycle left without changes still runs the pass over the change
# list of the last run and pauses; its log stands in a log window of its own,
# not over the rows of the listing just left (nor over the Process DIR Files
# questions when the edit was dropped there).
. "$QVX_E2E_LIB"
"$QVX_BIN/qvx-mkboard" "$T/board" --today 2026-12-12 --conferences 1 --dirs 2 --entries 3 >/dev/null || fail "mkboard"
H="$T/board/QVX"

# The last run changed DIR 2, which sorts by name.
printf 'C:\\QVX\\MAIN\\DIR2 1\r\n' > "$H/changed.lst"
cp "$H/MAIN/DIR1" "$T/DIR1.orig"

start 80 25 "cd '$H' && QVX_DRIVES='C=$T/board' '$QVX_BIN/qvxfiler'"
wait_for "Main Menu"
edit_main_dir 1
wait_for "Cnf Dir  File Name"
keys Escape

wait_for "press any key to continue"
screen | grep -qF "Sorting   : C:\\QVX\\MAIN\\DIR2 by Name (Ascending)" || fail "the pass over the change list did not run"
screen | grep -qF "Cnf Dir  File Name" && fail "the log stands over the listing"
expect_row 1 "QvxFiler - A Utility for Quorvex Directories"
expect_row 19 "press any key to continue"
keys Space
wait_for "Enter Number of Main Board DIR to Edit"
cmp "$H/MAIN/DIR1" "$T/DIR1.orig" || fail "DIR1 changed"

# The same after an edit dropped with Esc on the Process DIR Files screen:
# the log does not stand over its questions.
keys Enter
wait_for "Include files found on DISK"
keys n Enter
wait_for "Verify file existence"
keys n Enter
wait_for "Cnf Dir  File Name"
keys M-p
wait_for "Perform operation (Move/Rename/Delete) on marked files"
keys Escape
wait_for "press any key to continue"
screen | grep -qF "Sorting   : C:\\QVX\\MAIN\\DIR2 by Name (Ascending)" || fail "no pass after Esc"
screen | grep -qF "Perform operation" && fail "the log stands over the Process DIR Files questions"
keys Space
wait_for "Enter Number of Main Board DIR to Edit"
cmp "$H/MAIN/DIR1" "$T/DIR1.orig" || fail "DIR1 changed after Esc"

keys Escape
wait_for "Main Board Directories"
keys Escape
wait_for "Main Menu"
keys Escape
wait_for "[exit 0]"
