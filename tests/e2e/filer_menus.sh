#!/bin/sh
# qvxfiler in a terminal on a generated board: the main menu with its help,
# "Edit DIR Files", the conference grid picked by number, the File
# Maintenance screen with its messages and DIR number checks, F2, the two
# questions, and the DIR file reaching the editor.
. "$QVX_E2E_LIB"
"$QVX_BIN/qvx-mkboard" "$T/board" --today 2026-12-12 --conferences 3 --dirs 3 --entries 5 >/dev/null || fail "mkboard"
H="$T/board/QVX"
cp "$QVX_BIN/QVXSM.HLP" "$H/"
# Conference 1: all uploads private and no DIR.LST; conference 3 the same and
# no private upload DIR file either.
tr -d '\r' < "$H/CNAMES" | awk '
  NR == 37 || NR == 103 { $0 = "-1" }
  NR == 117 { $0 = "" }
  { printf "%s\r\n", $0 }' > "$T/CNAMES" && mv "$T/CNAMES" "$H/CNAMES"
rm "$H/CONF01/DIR.LST" "$H/CONF03/DIR.LST"
first=$(tr -d '\r' < "$H/CONF02/DIR1" | awk 'NR > 2 && /^[A-Z0-9]/ { print $1; exit }')
[ -n "$first" ] || fail "no file entry in CONF02/DIR1"

start 80 25 "cd '$H' && QVX_DRIVES='C=$T/board' '$QVX_BIN/qvxfiler'"
wait_for "Main Menu"
expect_row 1 "QvxFiler - A Utility for Quorvex Directories"
keys F1
wait_for "Opens the menu from which you pick"
keys Escape
wait_gone "Opens the menu from which you pick"

keys a
wait_for "Main Board Directories"
expect_row 5 "Edit DIR Files"
keys Down F1
wait_for "Shows the conferences of the board"
keys Escape
wait_gone "Shows the conferences of the board"
# Off-line directory without one set in the defaults: said so, nothing listed.
keys c
wait_for "No OFF-LINE directory is set in the defaults"
keys x
wait_gone "No OFF-LINE directory is set in the defaults"
keys b
wait_for "Conferences Menu"
wait_for " 2) Gamers"
wait_for " 4)  "
# The first conference numbers are the board's; 4 and up are greyed out.
screen | grep -q "4) [A-Za-z]" && fail "conference 4 has a name"

# A conference with all uploads private and no DIR.LST: DIR 0 only.
keys 1
wait_for "Conference Number ?"
keys Enter
wait_for "File Maintenance"
wait_for "The only available DIR number is 0 for PRIVATE"
expect_row 7 "Enter Number of Programmers DIR to Edit ? 0 "
keys Escape
wait_for "Conferences Menu"

# No DIR at all: the message, any key, back to the menu.
keys 3 Enter
wait_for "There are NO directories specified for this selection."
wait_for "Press any key to continue..."
keys x
wait_for "Conferences Menu"

keys 2 Enter
wait_for "Enter Number of Gamers DIR to Edit"
expect_row 5 "Available DIR numbers are 0 for PRIVATE and 1 through"
n=$(row 5 | sed 's/.*1 through \([0-9]*\).*/\1/')
expect_row 7 "Edit ? $n "
expect_row 20 "Maximum number of lines (set in the defaults section):"
expect_row 22 "Press ESC to Exit  -or-  Press F2 to Edit DIR Configuration File"
keys F1
wait_for "Type the number of the DIR to edit"
keys Escape
wait_gone "Type the number of the DIR to edit"

# Out of range: refused, the number stays in the field.
text "$((n + 1))"
keys Enter
# Keys are taken in order: once F1's help is up, the Enter was dealt with.
keys F1
wait_for "Type the number of the DIR to edit"
keys Escape
wait_gone "Type the number of the DIR to edit"
expect_row 7 "Edit ? $((n + 1))"
screen | grep -q "Selected DIR Text File" && fail "DIR $((n + 1)) accepted"

# F2: the DIR.LST editor; dropping its last DIR and saving lowers the count,
# and the DIR number follows it.
keys F2
wait_for "View/Edit DIR.LST File"
wait_for "$n)   C:\\QVX\\CONF02\\DIR$n"
i=1
while [ $i -lt "$n" ]; do keys Down; i=$((i + 1)); done
keys M-d
wait_gone "$n)   C:\\QVX\\CONF02\\DIR$n"
keys Escape
wait_for "Save the changes made"
keys y Enter
wait_for "Enter Number of Gamers DIR to Edit"
expect_row 5 "1 through $((n - 1))"
expect_row 7 "Edit ? $((n - 1)) "
[ "$(wc -c < "$H/CONF02/DIR.LST")" -eq $(( (n - 1) * 96 )) ] || fail "DIR.LST not $((n - 1)) records"

text 1
keys Enter
wait_for "Selected DIR Text File: C:\\QVX\\CONF02\\DIR1"
wait_for "Attached Subdirectory : C:\\FILES\\C02\\D01\\"
wait_for "DIR File Description  :"
wait_for "Include files found on DISK that are not listed in the DIR file ?"
# ESC on a question: the screen is drawn again with the DIR number kept.
keys Escape
wait_gone "Selected DIR Text File"
expect_row 7 "Edit ? 1 "

keys Enter
wait_for "Include files found on DISK that are not listed in the DIR file ?"
keys Enter
wait_for "Verify file existence (Y=attached directory, N=No, A=All download paths) ?"
text N
keys Enter
wait_for "Edit DIR File"
wait_for "$first"

# Alt-F: the free space of the current drive (C:, the board), in bytes.
keys M-f
wait_for "Check Free Space on Drive ? C"
keys Enter
wait_for "Drive Space Statistics for Drive C:"
wait_for "Total Disk Space:"
wait_for "Avail Disk Space:"
keys Space
wait_gone "Drive Space Statistics"
keys M-f
wait_for "Check Free Space on Drive"
text q
keys Enter
wait_for "Invalid Drive!"
keys Space
wait_gone "Invalid Drive!"

# Leaving the editor unchanged ends the cycle (through the final pause) on
# the File Maintenance screen with the DIR number kept.
keys Escape
i=0
until screen | grep -qF "Enter Number of Gamers DIR to Edit"; do
  screen | grep -qi "press any key" && keys Space
  i=$((i + 1)); [ $i -gt 50 ] && fail "editor did not return to File Maintenance"
  sleep 0.2
done
expect_row 7 "Edit ? 1 "
keys Escape
wait_for "Conferences Menu"
keys Escape
wait_for "Main Board Directories"
keys Escape
wait_for "Main Menu"
keys Escape
wait_for "[exit 0]"
echo "PASS"
