#!/bin/sh
# Define Printer Port and Customize Colors in a terminal: a file destination
# typed in lower case with a colon is stored in upper case without it and
# saved in QVXSM.CNF; ESC keeps the old one; a colour picked in the editor's
# palette is saved in QVXSM.CLR, and N leaves the file as it was.
. "$QVX_E2E_LIB"
"$QVX_BIN/qvx-mkboard" "$T/board" --today 2026-12-12 --conferences 1 --dirs 1 --entries 1 --users 5 >/dev/null || fail "mkboard"
H="$T/board/QVX"
cp "$QVX_BIN/QVXSM.HLP" "$H/"
start 80 25 "cd '$H' && QVX_DRIVES='C=$T/board' '$QVX_BIN/qvxsm'"
wait_for "G  Customize Colors"

keys e
wait_for "Enter the name of a file or print device to send output to:"
wait_for "e.g. FILENAME.TXT or LPT1 or PRN ? prn"
keys C-End BSpace BSpace BSpace
text "report.txt:"
keys Enter
wait_for "Save printer definition to disk ? Y"
keys Enter
wait_gone "Save printer definition to disk"
[ -f "$H/REPORT.TXT" ] || fail "destination file not created"
head -c 36 "$H/QVXSM.CNF" | tr -d '\0' | grep -qx "REPORT.TXT" || fail "CNF holds $(head -c 36 "$H/QVXSM.CNF" | tr -d '\0')"
keys e
wait_for "e.g. FILENAME.TXT or LPT1 or PRN ? REPORT.TXT"
text "X"
keys Escape
wait_gone "Enter the name of a file"
head -c 36 "$H/QVXSM.CNF" | tr -d '\0' | grep -qx "REPORT.TXT" || fail "ESC changed the destination"

cp "$H/QVXSM.CLR" "$T/clr.orig"
# Colours: the editor, the heading's cell, one step right in the palette.
keys g
wait_for "D  Customize Colors"
keys d
wait_for "press any key to continue"
keys x
wait_gone "press any key to continue"
keys C-Home Right Right Right Right Right Right Right Right Right Right Right Right Right Right Right Right Right Right Right Right Right Right Right Right Right Right Down
wait_for "Headings and Screen Titles"
keys Enter
wait_for "XXXXXXXXXXXXXXXX"
keys Right Enter
wait_gone "XXXXXXXXXXXXXXXX"
keys Escape
wait_for "D  Customize Colors"
keys Escape
wait_for "Save the color setup to disk ? Y"
keys n Enter
wait_for "G  Customize Colors"
cmp -s "$H/QVXSM.CLR" "$T/clr.orig" || fail "N saved the colours"
keys g
wait_for "D  Customize Colors"
keys Escape
wait_for "Save the color setup to disk ? Y"
keys Enter
wait_for "G  Customize Colors"
# Role 2 (headings) was 0C in the first set: one step right is 0D.
set -- $(od -An -tx1 -N3 "$T/clr.orig")
want=$(printf '%s %s %02x' "$1" "$2" $((0x$3 + 1)))
got=$(od -An -tx1 -N3 "$H/QVXSM.CLR" | awk '{ print $1, $2, $3 }')
[ "$got" = "$want" ] || fail "colour file starts $got, expected $want"
keys Escape
wait_for "[exit 0]"
echo PASS
