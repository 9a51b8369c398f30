#!/bin/sh
# Sort / Colorize all after C (continuous) at a pause: the log ends with a
# summary naming the change list and its host path, which stays until a key.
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

# Sort / Colorize all: C at the first pause, then the summary stays.
keys b
wait_for "Sort DIR files before colorizing (ESC to abort)"
keys n Enter
wait_for "(C = continuous)"
keys c
wait_for "Done; the DIR files sorted/colorized are listed in changed.lst"
wait_for "press any key to continue"
screen | grep -qF "host: $H/changed.lst" || fail "the summary does not give the host path"
keys Space
wait_for "Main Menu"
echo "PASS"
