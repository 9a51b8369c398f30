#!/bin/sh
# F1 opens a help page on every screen whose bottom line offers it, also
# where the screen has no page in the menus (the DIR.LST editor, the
# conference grid, the searches, the questions in boxes): each case reaches
# a screen, presses F1, finds the page's own words and the help footer, and
# is back on the screen after ESC.
. "$QVX_E2E_LIB"
"$QVX_BIN/qvx-mkboard" "$T/board" --today 2026-12-12 --conferences 2 --dirs 2 --entries 3 --users 5 >/dev/null || fail "mkboard"
H="$T/board/QVX"
cp "$QVX_BIN/QVXSM.HLP" "$H/"

# f1 SCREEN-TEXT HELP-TEXT: F1 on the screen showing SCREEN-TEXT opens the
# page holding HELP-TEXT; ESC closes it and the screen is as it was.
f1() {
  wait_for "$1"
  row 24 | grep -qF "F1 ═ help" || fail "$1: no F1 offered on the bottom line"
  keys F1
  wait_for "$2"
  wait_for "general help,   ESC to exit"
  keys Escape
  wait_gone "$2"
  wait_for "$1"
}

start 80 25 "cd '$H' && QVX_DRIVES='C=$T/board' '$QVX_BIN/qvxfiler'"
wait_for "Main Menu"
keys a
# The conference grid: one page for all of its conferences.
keys b
f1 "Conferences Menu" "The conferences are shown three to a row"
keys Right
f1 "Conferences Menu" "The conferences are shown three to a row"
keys Escape
wait_gone "Conferences Menu"
# The DIR.LST editor, both of its pages.
keys a
wait_for "Available DIR numbers are 0 for PRIVATE and 1 through"
keys F2
f1 "View/Edit DIR.LST File" "Each line is one DIR of the conference"
keys F1
wait_for "Each line is one DIR of the conference"
keys PageDown
wait_for "Alt-I inserts an empty line after the current one"
keys Escape
wait_gone "Alt-I inserts an empty line"
keys Escape
wait_gone "View/Edit DIR.LST File"
# The DIR file editor's searches and its conference question.
text 1
keys Enter
wait_for "Include files found on DISK that are not listed in the DIR file ?"
keys Enter
wait_for "Verify file existence"
text N
keys Enter
wait_for "Edit DIR File"
keys M-l
f1 "File Search Specification" "Alt-L looks for a file name in the listing"
keys Escape
wait_gone "File Search Specification"
keys F2
f1 "Conference area to view" "Type the number of the conference whose DIR.LST"
keys Escape
wait_gone "Conference area to view"
keys Escape
wait_gone "Edit DIR File"
# Leaving the editor processes the listing; its log pauses for a key.
wait_until 'screen | grep -qF "Enter Number of Main Board DIR to Edit" ||
  { screen | grep -qF "press any key to continue" && keys Space && false; }' 20
keys Escape
wait_gone "Enter Number of Main Board DIR to Edit"
keys Escape
wait_gone "Main Board Directories"
# The board-wide searches.
for c in "e|Enter File Search Specification|Searches every download path" \
  "f|Enter File Search Specification|entries whose file name" "g|Enter Search Text|for a text anywhere in their"; do
  keys "${c%%|*}"
  rest=${c#*|}
  f1 "${rest%%|*}" "${rest#*|}"
  keys Escape
  wait_gone "${rest%%|*}"
  wait_for "Main Menu"
done

start 80 25 "cd '$H' && QVX_DRIVES='C=$T/board' PATH=/usr/bin:/bin '$QVX_BIN/qvxsm'"
wait_for "Main Menu"
# The reverse-order question of a sort.
keys a b a a
f1 "Sort in Reverse Order" "asked whether the order is to be reversed"
keys Escape
wait_gone "Sort in Reverse Order"
keys Escape
wait_gone "H  User City"
keys Escape
wait_gone "Multiple Field Sorts"
wait_for "L  Undo (restore backup file)"
# The confirmation before a rewrite of the users file.
keys k
f1 "Are you sure" "The operation you chose rewrites the users file"
keys Escape
wait_gone "Are you sure"
keys Escape
wait_gone "L  Undo (restore backup file)"
# The question after the colour menu.
wait_for "G  Customize Colors"
keys g
wait_for "Default Color Set #1"
keys Escape
f1 "Save the color setup to disk" "Shows a sample of every kind of text"
keys Escape
wait_for "Main Menu"
