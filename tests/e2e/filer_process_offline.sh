#!/bin/sh
# The off-line directory on the sample board: a file that went off line
# (its 0-byte file left in the DIR's subdirectory) is moved back to DIR 1
# from "Off-Line Directory"; the 0-byte file makes way for it, the entry is
# added to DIR 1 and no DIR file is written for the off-line directory.
. "$QVX_E2E_LIB"
"$QVX_BIN/qvx-mkboard" "$T/board" --today 2026-12-12 --conferences 1 --dirs 2 --entries 3 >/dev/null || fail "mkboard"
H="$T/board/QVX"
D="$T/board/FILES/MAIN/D01"
O="$T/board/FILES/OFFLINE"
mkdir "$H/BAK"

put() { printf "$3" | dd of="$1" bs=1 seek="$2" conv=notrunc 2>/dev/null; }
put "$H/MAIN/DIR.LST" 95 '\000'
head -c 477 /dev/zero > "$H/QVXFILER.DEF"
put "$H/QVXFILER.DEF" 2 'N\350\003\000YN'
put "$H/QVXFILER.DEF" 10 'C:\\FILES\\OFFLINE\\'
put "$H/QVXFILER.DEF" 143 'C:\\QVX\\BAK\\'
put "$H/QVXFILER.DEF" 266 '\001'

rm -f "$O"/*
printf 'data of AWAY.ZIP' > "$O/AWAY.ZIP"
touch -t 199506071200 "$O/AWAY.ZIP"
: > "$D/AWAY.ZIP"
cp "$H/MAIN/DIR1" "$T/DIR1.orig"

start 80 25 "cd '$H' && QVX_DRIVES='C=$T/board' '$QVX_BIN/qvxfiler'"
wait_for "Main Menu"
keys a
wait_for "Main Board Directories"
keys c
wait_for "Cnf Dir  File Name"
wait_for "║ DX    0 AWAY.ZIP      06-07-95"
text "0"
keys Enter
text "1"
keys Enter Enter Enter
text "Back on line"
keys Enter
keys Escape
wait_for "Exit DIR File Editor"
keys Enter
wait_for "Process DIR Files"
expect_row 5 "Y)es, perform operation on files in C:\\FILES\\OFFLINE\\"
keys y Enter
wait_for "Check for duplicate files"
keys n Enter
wait_for "Colorize each text DIR listing"
keys n Enter
wait_for "press any key to continue"
expect_row 3 "Processing  C:\\FILES\\OFFLINE\\"
screen | grep -qF "Moved File: AWAY.ZIP     to Area 0, DIR 1" || fail "no move logged"
keys Space
wait_for "Edit DIR Files"

[ "$(cat "$D/AWAY.ZIP")" = "data of AWAY.ZIP" ] || fail "AWAY.ZIP is not back in the DIR's subdirectory"
[ ! -e "$O/AWAY.ZIP" ] || fail "AWAY.ZIP is still off line"
{ cat "$T/DIR1.orig"; printf '%-12.12s%9d  %s  %s\r\n' AWAY.ZIP 16 06-07-95 "Back on line"; } > "$T/DIR1.want"
cmp "$H/MAIN/DIR1" "$T/DIR1.want" || fail "DIR 1 did not receive the entry"
printf '%s\r\n' '=> processing' '== C:\FILES\OFFLINE\AWAY.ZIP to C:\FILES\MAIN\D01\AWAY.ZIP' 'C:\QVX\MAIN\DIR1 0' \
  '=< run ended' > "$T/changed.want"
cmp "$H/changed.lst" "$T/changed.want" || fail "changed.lst"

keys Escape
wait_for "Main Menu"
keys Escape
wait_for "[exit 0]"
