#!/bin/sh
# The duplicate check after processing on the sample board: a DIR file that
# lists DUP.ZIP twice (the first with a secondary line) is edited and
# processed with the check on; answering 2 keeps the second entry, the first
# leaves with its secondary line, the sort by name and the colour copy
# follow, and "Undo last change" brings the DIR file back byte for byte.
. "$QVX_E2E_LIB"
"$QVX_BIN/qvx-mkboard" "$T/board" --today 2026-12-12 --conferences 1 --dirs 2 --entries 3 >/dev/null || fail "mkboard"
H="$T/board/QVX"
mkdir "$H/BAK"

put() { printf "$3" | dd of="$1" bs=1 seek="$2" conv=notrunc 2>/dev/null; }
# DIR 1 sorts by name.
put "$H/MAIN/DIR.LST" 95 '\001'
# The defaults: 1000 editor lines, perform operation Y, duplicate check and
# colour on, backup directory.
head -c 477 /dev/zero > "$H/QVXFILER.DEF"
put "$H/QVXFILER.DEF" 2 'N\350\003\000YN\001\001'
put "$H/QVXFILER.DEF" 143 'C:\\QVX\\BAK\\'

entry() { printf '%-12.12s%9d  %s  %s\r\n' "$1" "$2" "$3" "$4"; }
heading() {
  printf 'Filename       Size      Date    Description of File Contents\r\n'
  printf '============ ========  ========  ============================================\r\n'
}
{
  heading
  entry ZED.ZIP 10 03-12-88 "Last by name"
  entry DUP.ZIP 11 03-12-88 "Older copy"
  printf '                               | note on the older copy\r\n'
  entry DUP.ZIP 22 04-01-89 "Newer copy"
  entry GONE.ZIP 12 03-12-88 "Deleted in the editor"
} > "$H/MAIN/DIR1"
cp "$H/MAIN/DIR1" "$T/DIR1.orig"

start 80 25 "cd '$H' && QVX_DRIVES='C=$T/board' '$QVX_BIN/qvxfiler'"
wait_for "Main Menu"
edit_main_dir 1
wait_for "Line     1 of     7"
keys Down Down Down Down Down Down F9
wait_for "║D  0   1 GONE.ZIP"
keys Escape
wait_for "Exit DIR File Editor"
keys Enter
# Listings only; the duplicate check and the colour copy as the defaults offer.
wait_for "Perform operation (Move/Rename/Delete) on marked files"
keys n Enter
wait_for "Check for duplicate files"
keys Enter
wait_for "Colorize each text DIR listing"
keys Enter

wait_for "Found Duplicate File Names!"
screen | grep -qF "1) DUP.ZIP       11 03-12-88 Older copy" || fail "first entry not shown"
screen | grep -qF "2) DUP.ZIP       22 04-01-89 Newer copy" || fail "second entry not shown"
screen | grep -qF "Keep which one?  (type 1 or 2, ESC to keep both)" || fail "no question"
keys 2 Enter
wait_for "press any key to continue"
screen | grep -qF "Check Dupe: C:\\QVX\\MAIN\\DIR1" || fail "no duplicate check logged"
screen | grep -qF "Sorting   : C:\\QVX\\MAIN\\DIR1 by Name (Ascending)" || fail "no sort logged"
keys Space
wait_for "Enter Number of Main Board DIR to Edit"

{
  heading
  entry DUP.ZIP 22 04-01-89 "Newer copy"
  entry ZED.ZIP 10 03-12-88 "Last by name"
} > "$T/DIR1.want"
cmp "$H/MAIN/DIR1" "$T/DIR1.want" || fail "DIR1 does not keep the chosen entry: $(cat "$H/MAIN/DIR1")"
grep -q "Newer copy" "$H/MAIN/DIR1G" || fail "no colour copy with the kept entry"
grep -q "Older copy\|note on the older" "$H/MAIN/DIR1G" && fail "the colour copy lists the dropped entry"
cmp "$H/BAK/DIR1.BAK" "$T/DIR1.orig" || fail "backup of DIR1"

keys Escape
wait_for "Main Board Directories"
keys d
wait_for "Do you want to UNDO the last changes made"
keys y Enter
wait_for "press any key to continue"
keys Space
wait_for "Main Board Directories"
cmp "$H/MAIN/DIR1" "$T/DIR1.orig" || fail "undo did not bring DIR1 back"
keys Escape
wait_for "Main Menu"
keys Escape
wait_for "[exit 0]"
