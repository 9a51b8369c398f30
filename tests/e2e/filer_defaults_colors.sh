#!/bin/sh
# qvxfiler's colour chooser in a terminal: the sample DIR file and the
# instructions, the palette opened on the secondary text, a colour picked,
# and the save prompt writing it into QVXFILER.DEF.
. "$QVX_E2E_LIB"
"$QVX_BIN/qvx-mkboard" "$T/board" --today 2026-12-12 --conferences 1 --dirs 1 --entries 3 >/dev/null || fail "mkboard"
H="$T/board/QVX"
DEF="$H/QVXFILER.DEF"
word() { od -An -tu2 -j "$1" -N2 "$DEF" | tr -d ' '; }

start 80 25 "cd '$H' && QVX_DRIVES='C=$T/board' '$QVX_BIN/qvxfiler'"
wait_for "Main Menu"
keys j
wait_for "INSTRUCTIONS"
wait_for "press any key to continue"
expect_row 1 "Sample DIR File illustrating color selections"
keys Space
wait_gone "INSTRUCTIONS"
expect_row 15 "| secondary text attached to the LS_OS2.ARC file"

# The cursor starts on the secondary text (role 6, green): the palette opens
# with its 128 swatches; Down picks green on blue.
keys Enter
wait_for "XXXXXXXXXXXXXXXX"
[ "$(screen | grep -c 'XXXXXXXXXXXXX')" -ge 6 ] || fail "the palette shows too few rows"
keys Down Enter
wait_gone "XXXXXXXXXXXXXXXX"
# The secondary lines are now painted green on blue (44 background).
screen_attr | grep "1st line of secondary text" | grep -q "44m" || fail "secondary text not repainted"

keys Escape
wait_for "Exit QvxFiler Defaults Screen"
keys Enter
wait_for "Main Menu"
[ "$(word 135)" = 18 ] || fail "secondary colour saved as $(word 135)"
echo "ok"
