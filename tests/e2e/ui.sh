#!/bin/sh
# The console library's interaction patterns in a terminal: a lettered list
# menu, the conference grid with its number prompt, a question form, a
# message box question and the help viewer, driven through qvx-uidemo.
. "$QVX_E2E_LIB"

start 80 25 "$QVX_BIN/qvx-uidemo $QVX_BIN/QVXSM.HLP"
wait_for "UI Demo"
expect_row 8 "A  Question Form"
expect_row 12 "E  Unavailable Item"
expect_row 23 "Use arrow keys to move bar, press ENTER to select, ESC to exit"
# The selection bar (role 6, yellow on cyan) lies on item A.
screen_attr | sed -n 9p | grep -q "$(printf '\033')\[46m Question Form" ||
  fail "no selection bar in colour on item A"

# A disabled item only beeps; the menu stays: the B typed after it opens
# the grid from this menu.
text E

# Conference grid: typing 7 opens the number prompt, ENTER picks conference 7.
text B
wait_for "Conferences Menu"
expect_row 8 " 1) Conference 1"
text 7
wait_for "Conference Number ?"
row 5 | grep -q "Conference Number ? 7" || fail "typed digit not in the prompt"
keys Enter
wait_for "You chose conference 7"
keys Space
wait_gone "You chose conference 7"
# A number past the last conference leaves the bar where it was.
text 12
wait_for "Conference Number ? 12"
keys Enter
wait_gone "Conference Number ?"
keys Enter
wait_for "You chose conference 7"
keys Space
wait_gone "You chose conference 7"
keys Escape
wait_for "A  Question Form"

# Question form: yes/no, number, text and date fields, ESC stores them.
text A
wait_for "Expiration date"
expect_row 11 "Expiration date : 00-00-00"
text y; keys Enter
text 300; keys Enter
text boston; keys Enter
text 1-2-88; keys Enter
wait_for "Expiration date : 01-02-88"
expect_row 7 "Security level  :  44"
keys Escape
wait_for "Expert=Y Level=44 City=BOSTON Date=01-02-88"
keys Space
wait_for "A  Question Form"

# Message box with a one-character question: x is refused, y answers.
text C
wait_for "Delete this record ? N"
text x
text y
wait_for "Delete this record ? Y"
keys Enter
wait_for "Answer: Y"
keys Space
wait_gone "Answer: Y"

# Help: the middle page of the general help, PgDn, PgUp, F1 and ESC.
text D
wait_for "02 of 03"
wait_for "Entering Values"
expect_row 6 "General Help"
keys NPage
wait_for "03 of 03"
wait_for "Using Help"
# A page down on the last page stays there: a page up then shows page 2.
keys NPage PPage
wait_for "02 of 03"
keys F1
wait_for "01 of 03"
wait_for "Moving Through the Menus"
keys Escape
wait_gone "01 of 03"
expect_row 8 "A  Question Form"

# F1 on a menu item opens the page of that item: help base 119 + item.
keys Home
keys F1
wait_for "01 of 03"
keys Escape
wait_gone "01 of 03"
keys End
keys Up
keys F1
wait_for "Editing a Field"
keys Escape
wait_gone "Editing a Field"

keys Escape
wait_for "[exit 0]"
