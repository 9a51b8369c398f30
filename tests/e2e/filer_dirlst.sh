#!/bin/sh
# qvxfiler's DIR.LST editor in a terminal, reached with F2 from the File
# Maintenance screen of the main board: the two screens, a line repeated, a
# description typed, an inserted line deleted again, the save prompt, and the
# new DIR count on the File Maintenance screen.
. "$QVX_E2E_LIB"
"$QVX_BIN/qvx-mkboard" "$T/board" --today 2026-12-12 --conferences 1 --dirs 3 --entries 3 >/dev/null || fail "mkboard"
H="$T/board/QVX"
LST="$H/MAIN/DIR.LST"
[ "$(wc -c < "$LST")" -eq 288 ] || fail "the board's DIR.LST is not 3 records"
# field of record K (from 1): bytes at OFFSET, LENGTH long, blanks cut
field() { dd if="$LST" bs=1 skip=$(( ($1 - 1) * 96 + $2 )) count="$3" 2>/dev/null | sed 's/ *$//'; }
dir1=$(field 1 0 30)

start 80 25 "cd '$H' && QVX_DRIVES='C=$T/board' '$QVX_BIN/qvxfiler'"
wait_for "Main Menu"
keys a
wait_for "Main Board Directories"
keys a
wait_for "Available DIR numbers are 0 for PRIVATE and 1 through 4"  # 3 DIRs and the upload DIR
keys F2
wait_for "View/Edit DIR.LST File"
expect_row 3 "DIR Text File Name & Path"
expect_row 3 "Hard Disk Subdirectory        Sort"
expect_row 5 "  1)   $dir1"
expect_row 21 "ESC=Exit   F2=Scrn Toggle   Alt-R=Repeat line   Alt-I=Insert   Alt-D=Delete"

# F2 shows the descriptions and back; that alone is no change.
keys F2
wait_for "Description of Directory Contents"
keys F2
wait_for "Hard Disk Subdirectory        Sort"
keys Escape
wait_gone "View/Edit DIR.LST File"
screen | grep -qF "Exit DIR.LST Editor" && fail "asked after F2 alone"
wait_for "Enter Number of Main Board DIR to Edit"

# Repeat DIR 1, describe the copy, insert a line after it and delete it.
keys F2
wait_for "View/Edit DIR.LST File"
keys M-r
wait_for "  4)   "
keys F2
wait_for "Description of Directory Contents"
keys Enter C-End
text "A copy of the first DIR"
keys Enter M-i
wait_for "  5)   "
keys M-d
wait_gone "  5)   "
keys Escape
wait_for "Exit DIR.LST Editor"
wait_for "Save the changes made (Yes; No-resume edit; Abort-exit, no save)"
keys Enter
wait_for "Available DIR numbers are 0 for PRIVATE and 1 through 5"

[ "$(wc -c < "$LST")" -eq 384 ] || fail "DIR.LST is $(wc -c < "$LST") bytes, not 4 records"
[ "$(field 2 0 30)" = "$dir1" ] || fail "DIR 2 is '$(field 2 0 30)', not a copy of DIR 1"
[ "$(field 2 60 35)" = "A copy of the first DIR" ] || fail "DIR 2 description is '$(field 2 60 35)'"
[ "$(field 1 60 35)" != "A copy of the first DIR" ] || fail "DIR 1 took the description"
echo "ok"
