#!/bin/sh
# The board-wide searches of the main menu: a file spec and text in every DIR
# file (a DIR file named by two DIR numbers is searched once), the pause
# every 20 lines with ESC ending the search, and a file spec along the
# download paths (a path written without its closing "\" included).
. "$QVX_E2E_LIB"
"$QVX_BIN/qvx-mkboard" "$T/board" --today 2026-12-12 --conferences 1 --dirs 2 --entries 3 >/dev/null || fail "mkboard"
H="$T/board/QVX"
D="$T/board/FILES/MAIN/D01"

{
  printf 'Filename       Size      Date    Description of File Contents\r\n'
  printf 'ALPHA.ZIP         100  03-12-88  Tiny tool\r\n'
  printf 'BETA.ARC          200  03-12-88  Archive utility\r\n'
  printf '                               | contains a zip\r\n'
  n=1
  while [ $n -le 25 ]; do
    printf 'Z%02d.ZIP           10  03-12-88  Number %d\r\n' $n $n
    n=$((n + 1))
  done
} > "$H/MAIN/DIR1"
# The Main Board's DIR 2 names the same DIR text file as DIR 1.
printf '%-30s' 'C:\QVX\MAIN\DIR1' | dd of="$H/MAIN/DIR.LST" bs=1 seek=96 conv=notrunc 2>/dev/null
printf 'C:\\FILES\\MAIN\\D01\r\n' > "$H/MAIN/DLPATH.LST"
printf 'x' > "$D/ALPHA.ZIP"

start 80 25 "cd '$H' && QVX_DRIVES='C=$T/board' '$QVX_BIN/qvxfiler'"
wait_for "Main Menu"

# File spec in the DIR files: the first page pauses after 20 lines.
keys f
wait_for "Enter File Search Specification"
expect_row 21 "NOTE:  The search scans through all of the DIR files on the system."
text "*.zip"
keys Enter
wait_for "press any key to continue (ESC exits)"
expect_row 1 "Scan DIR files for *.ZIP"
screen | grep -qF "Conf:  0  Numb:   1  General Utilities" || fail "DIR 1 not named"
screen | grep -qF "ALPHA.ZIP         100  03-12-88  Tiny tool" || fail "ALPHA.ZIP not found"
screen | grep -qF "BETA.ARC" && fail "BETA.ARC matched *.ZIP"
keys Space
wait_for "Conf:  0  Numb:   2  duplicate - not searched"
wait_for "Conf:  1  Numb:   1"
wait_for "press any key to continue (ESC exits)"
keys Space
wait_for "Main Menu"

# Again, with the last specification offered: ESC at the pause ends it.
keys f
wait_for "Enter File Search Specification ? *.ZIP"
keys Enter
wait_for "press any key to continue (ESC exits)"
keys Escape
wait_for "Main Menu"

# Text: typed letters are upper-cased, secondary lines are searched too.
keys g
wait_for "Enter Search Text"
text "zip"
keys Enter
wait_for "Scan DIR files for ZIP"
wait_for "| contains a zip"
keys Escape
wait_for "Main Menu"

# The download paths: the line without "\" still finds the file.
keys e
wait_for "You may locate any file in the Download Paths"
keys C-End
text "alpha.*"
keys Enter
wait_for "Scan Download Paths for ALPHA.*"
wait_for "Main Board conference downloads"
wait_for 'C:\FILES\MAIN\D01\ALPHA.ZIP'
wait_for "press any key to continue (ESC exits)"
keys Space
wait_for "Main Menu"
keys Escape
wait_for "[exit 0]"
