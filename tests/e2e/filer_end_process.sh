#!/bin/sh
# Processing that deleted a file from disk no longer offers ESC as leaving
# the files as they were, and ends naming the change list and its host path.
. "$QVX_E2E_LIB"
"$QVX_BIN/qvx-mkboard" "$T/board" --conferences 2 --dirs 6 --entries 2 >/dev/null || fail "mkboard"
H="$T/board/QVX"
D="$T/board/FILES/MAIN/D01"
mkdir "$H/BAK"
put() { printf "$3" | dd of="$1" bs=1 seek="$2" conv=notrunc 2>/dev/null; }
# Pauses on, ask before deleting, 1000 editor lines, perform operation Y,
# no duplicate check or colour, all conferences in the files list, backup
# directory.
head -c 477 /dev/zero > "$H/QVXFILER.DEF"
put "$H/QVXFILER.DEF" 2 'N\350\003\000YN'
put "$H/QVXFILER.DEF" 82 'XXX'
put "$H/QVXFILER.DEF" 143 'C:\\QVX\\BAK\\'
entry() { printf '%-12.12s%9d  %s  %s\r\n' "$1" "$2" "$3" "$4"; }
rm -f "$D"/*
{
  entry DEL.ZIP 15 03-12-88 "To be deleted"
  entry KEEP.ZIP 16 03-12-88 "Stays"
} > "$H/MAIN/DIR1"
printf 'data of DEL.ZIP' > "$D/DEL.ZIP"
printf 'data of KEEP.ZI' > "$D/KEEP.ZIP"
printf 'the old list\r\n' > "$H/QVXFILES.LST"

start 80 25 "cd '$H' && QVX_DRIVES='C=$T/board' '$QVX_BIN/qvxfiler'"
wait_for "Main Menu"

# Processing that deletes a file from disk: once it is gone, ESC is not
# offered as leaving the files as they were.
edit_main_dir 1
wait_for "Line     1 of"
keys F9
wait_for "║D  0   1 DEL.ZIP"
keys Escape
wait_for "Exit DIR File Editor"
keys Enter
wait_for "Process DIR Files"
keys y Enter
wait_for "Check for duplicate files"
keys n Enter
wait_for "Colorize each text DIR listing"
keys n Enter
wait_for "There are files on disk marked for deletion"
keys y Enter
wait_for "Done; the DIR files changed are listed in changed.lst"
wait_for "press any key to continue"
[ ! -e "$D/DEL.ZIP" ] || fail "DEL.ZIP not deleted"
screen | grep -qF "leave files as they were" && fail "ESC still offered to leave the files as they were"
screen | grep -qF "host: $H/changed.lst" || fail "processing does not give the host path"
keys Space
wait_for "Enter Number of Main Board DIR to Edit"
keys Escape
wait_for "Main Board Directories"
echo "PASS"
