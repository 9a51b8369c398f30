#!/bin/sh
# The DIR file editor on the sample board: "Edit DIR Files", the Main Board,
# DIR 1 with verification and unlisted files, then the listing's columns and
# disk marks, every navigation key, the fields, marks, line insertion and
# deletion, conversions, sorting, the searches and the exit question.
. "$QVX_E2E_LIB"
"$QVX_BIN/qvx-mkboard" "$T/board" --today 2026-12-12 --conferences 1 --dirs 2 --entries 3 >/dev/null || fail "mkboard"
H="$T/board/QVX"
D="$T/board/FILES/MAIN/D01"

# DIR 1: two heading lines, FILE01.ZIP to FILE20.ZIP with a secondary line
# under FILE05.ZIP; every file but FILE03.ZIP is on disk, with EXTRA.ARC
# that is not listed.
rm -f "$D"/*
{
  printf 'Filename       Size      Date    Description of File Contents\r\n'
  printf '============ ========  ========  ============================================\r\n'
  n=1
  while [ $n -le 20 ]; do
    printf 'FILE%02d.ZIP  %9d  03-12-88  Description %02d\r\n' $n $((n * 100)) $n
    [ $n -eq 5 ] && printf '                               | more about five\r\n'
    [ $n -eq 3 ] || printf 'x' > "$D/FILE$(printf %02d $n).ZIP"
    n=$((n + 1))
  done
} > "$H/MAIN/DIR1"
printf 'extra' > "$D/EXTRA.ARC"
# Verification takes the disk file's date as the entry's original date.
touch -t 199001021200 "$D/FILE02.ZIP"
cp "$H/MAIN/DIR1" "$T/DIR1.orig"

start 80 25 "cd '$H' && QVX_DRIVES='C=$T/board' '$QVX_BIN/qvxfiler'"
wait_for "Main Menu"
keys a
wait_for "Main Board Directories"
keys a
wait_for "Enter Number of Main Board DIR to Edit"
keys C-End 1 Enter
wait_for "Include files found on DISK"
keys y Enter
wait_for "Verify file existence"
keys y Enter
wait_for "Cnf Dir  File Name"

# The listing: 24 lines, the missing file "L", the unlisted one "D" at the end.
wait_for "Line     1 of    24"
expect_row 3 "General Utilities"
expect_row 7 "║   0   1 FILE01.ZIP    03-12-88  Description 01"
expect_row 9 "║ L 0   1 FILE03.ZIP    03-12-88  Description 03"
expect_row 12 "║                               | more about five"
expect_row 21 "F2=Info         F7=Remove(0)  ESC=Exit"

# Navigation: Ctrl-PgDn to the page's last row, then to the last line.
keys C-NPage
wait_for "Line    15 of    24"
keys C-NPage
wait_for "Line    24 of    24"
expect_row 19 "║ D 0   1 EXTRA.ARC     "
keys PPage
wait_for "Line    15 of    24"
expect_row 5 "Filename       Size"
keys C-PPage
wait_for "Line     1 of    24"
keys NPage
wait_for "Line    16 of    24"
keys Up
wait_for "Line    15 of    24"
keys C-PPage C-PPage
wait_for "Line     1 of    24"
keys Up
wait_for "Line     1 of    24"

# FILE01.ZIP: conference refused, then X (off line); DIR refused, then 0;
# a new name, a date refused and a good one, a new description.
keys Down Down
wait_for "Line     3 of    24"
text "9"
keys Enter
wait_for "Valid conference numbers range from 0 to 1."
keys Enter
wait_gone "Valid conference numbers"
text "x"
keys Enter
wait_for "║  X    0 FILE01.ZIP"
text "7"
keys Enter
wait_for "The OFF-LINE directory has DIR number 0 only."
keys Enter
wait_gone "The OFF-LINE directory"
text "0"
keys Enter
text "renamed.zip"
keys Enter
text "13-01-89"
keys Enter
text "1-2-90"
keys Enter
text "Edited text"
keys Enter
wait_for "Line     4 of    24"
expect_row 7 "║  X    0 RENAMED.ZIP   01-02-90  Edited text"

# Marks on FILE02.ZIP: F7 remove (dated DELETED), F7 back to the original
# date (the disk file's, found by the verification), F9 delete, F8 copy.
keys F7
wait_for "║Z  0   1 FILE02.ZIP    DELETED   Description 02"
keys F7
wait_for "║   0   1 FILE02.ZIP    01-02-90  Description 02"
keys F9
wait_for "║D  0   1 FILE02.ZIP    01-02-90"
keys F8
wait_for "║C  0   1 FILE02.ZIP    01-02-90"

# Alt-I inserts the guide line below and moves to it; Alt-D deletes it.
keys M-i
wait_for "Prefill with File, Size, Date & Description guidelines"
keys y Enter
wait_for "Line     5 of    25"
expect_row 9 "filename"
keys M-d
wait_for "Line     5 of    24"
expect_row 9 "║ L 0   1 FILE03.ZIP"

# F5 turns FILE03.ZIP into text, F6 back into an entry (listed again).
keys F5
wait_for "║FILE03.ZIP        300  03-12-88  Description 03"
keys F6
wait_for "║   0   1 FILE03.ZIP    03-12-88  Description 03"

# Searches: a file spec, text, and again.
keys M-l
wait_for "File Search Specification"
text "*.arc"
keys Enter
wait_for "Line    24 of    24"
expect_row 5 "EXTRA.ARC"
keys C-PPage
wait_for "Line     1 of    24"
keys M-z
wait_for "Enter Search Text"
text "more about"
keys Enter
wait_for "Line     8 of    24"
keys M-l
wait_for "File Search Specification"
keys C-End
text "file1*.zip"
keys Enter
wait_for "Line    13 of    24"
expect_row 5 "FILE10.ZIP"
keys M-a
wait_for "Line    14 of    24"
expect_row 5 "FILE11.ZIP"

# Free space of a drive, and the sort in memory (ascending by name).
keys M-f
wait_for "Check Free Space on Drive"
keys Escape
wait_gone "Check Free Space on Drive"
keys M-s
wait_for "Enter Sort Order"
text "1"
keys Enter
wait_for "Line     1 of    24"
wait_for "║ D 0   1 EXTRA.ARC"

# ESC asks; N goes on editing, A leaves without saving anything.
keys Escape
wait_for "Exit DIR File Editor"
expect_row 20 "Save the changes made (Yes; No-resume edit; Abort-exit, no save)"
keys n Enter
wait_gone "Exit DIR File Editor"
expect_row 3 "Cnf Dir  File Name"
keys Escape
wait_for "Exit DIR File Editor"
keys a Enter
# The end of the edit cycle may wait for a key before the screen returns.
i=0
until screen | grep -qF "Enter Number of Main Board DIR to Edit"; do
  screen | grep -qF "press any key to continue" && keys Space
  i=$((i + 1)); [ $i -gt 100 ] && fail "File Maintenance screen did not return"
  sleep 0.1
done
cmp -s "$H/MAIN/DIR1" "$T/DIR1.orig" || fail "the DIR file changed after Abort"
[ -f "$D/FILE01.ZIP" ] || fail "a file was moved after Abort"

# Y hands the changed lines to processing (left here at its first question).
keys C-End 1 Enter
wait_for "Include files found on DISK"
keys n Enter
wait_for "Verify file existence"
keys n Enter
wait_for "Line     1 of    23"
keys Down Down Tab
text "Changed"
keys Escape
wait_for "Exit DIR File Editor"
keys Enter
wait_for "Process DIR Files"
keys Escape
i=0
until screen | grep -qF "Enter Number of Main Board DIR to Edit"; do
  screen | grep -qF "press any key to continue" && keys Space
  i=$((i + 1)); [ $i -gt 100 ] && fail "File Maintenance screen did not return"
  sleep 0.1
done
cmp -s "$H/MAIN/DIR1" "$T/DIR1.orig" || fail "the DIR file changed after processing was left"
keys Escape
wait_for "Main Board Directories"
keys Escape
wait_for "Main Menu"
keys Escape
wait_for "[exit 0]"
