#!/bin/sh
# Create Files List stopped with ESC at a pause: the old list stays, and the
# screen says so with the list's host path until a key. Nonstop, the list
# made is named the same way, and that stays until a key too.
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

# Create Files List: ESC at a pause keeps the old list and says so.
keys c
wait_for "Create QVXFILES.LST from DIR files"
keys y Enter
wait_for "Also write QVXFILES.HTM"
keys Enter
wait_for "press any key to continue (ESC exits)"
keys Escape
wait_for "Stopped: QVXFILES.LST left as it was"
wait_for "press any key to continue"
screen | grep -qF "host: $H/QVXFILES.LST" || fail "the stop does not give the host path"
printf 'the old list\r\n' | cmp - "$H/QVXFILES.LST" || fail "the stopped run changed the list"
keys Space
wait_for "Main Menu"
keys Escape
wait_for "[exit 0]"

put "$H/QVXFILER.DEF" 1 '\001'
start 80 25 "cd '$H' && QVX_DRIVES='C=$T/board' '$QVX_BIN/qvxfiler'"
wait_for "Main Menu"
keys c
wait_for "Create QVXFILES.LST from DIR files"
keys y Enter
wait_for "Also write QVXFILES.HTM"
keys Enter
wait_for "QVXFILES.LST created"
wait_for "press any key to continue"
screen | grep -qF "host: $H/QVXFILES.LST" || fail "the list made is not named with its host path"
keys Space
wait_for "Main Menu"
echo "PASS"
