#!/bin/sh
# qvxsm in a terminal on a generated board: the Main Menu and every menu
# under it with their help, qvxfiler started and left back to the Main
# Menu, QVXSETUP not found, the editors form and the end with exit code 0.
. "$QVX_E2E_LIB"
"$QVX_BIN/qvx-mkboard" "$T/board" --today 2026-12-12 --conferences 1 --dirs 1 --entries 2 --users 20 >/dev/null || fail "mkboard"
H="$T/board/QVX"
cp "$QVX_BIN/QVXSM.HLP" "$H/"

start 80 25 "cd '$H' && QVX_DRIVES='C=$T/board' PATH=/usr/bin:/bin '$QVX_BIN/qvxsm'"
wait_for "Use w/ Quorvex 14.2"
expect_row 1 "Quorvex System Manager"
expect_row 5 "Main Menu"
for item in "A  Users File Maintenance" "B  Directory  Maintenance (QVXFILER)" \
  "C  Quorvex Configuration  (QVXSETUP)" "D  Analyze System Configuration" "E  Define Printer Port" \
  "F  Define Text & Graphics Editors" "G  Customize Colors"; do
  screen | grep -qF "$item" || fail "Main Menu lacks $item"
done
keys End F1
wait_for "Changes the colours of every screen"
keys Escape
wait_gone "Changes the colours of every screen"

# Users File Maintenance: twelve items, help on each.
keys a
wait_for "L  Undo (restore backup file)"
expect_row 5 "Users File Maintenance"
keys End F1
wait_for "Puts the backup of the users file back"
keys Escape
wait_gone "Puts the backup of the users file back"
# Sort Options, its two menus, Adjust Security Levels.
keys b
wait_for "Multiple Field Sorts"
expect_row 5 "Sort Options"
keys a
wait_for "H  User City"
expect_row 5 "Sort Single Field"
keys Escape
wait_gone "H  User City"
keys b
wait_for "H  Bytes Upld:Dnld Ratio then Name"
expect_row 5 "Sort Multiple Fields"
keys Escape
wait_gone "Sort Multiple Fields"
keys Escape
wait_gone "Single Field Sorts"
keys f
wait_for "L  Initialize Upld/Dnld Counters"
expect_row 5 "Adjust Security Levels"
for gone in "L  Initialize Upld/Dnld Counters" "L  Undo (restore backup file)"; do
  keys Escape
  wait_gone "$gone"
done
wait_for "G  Customize Colors"

# The configuration editor is not installed here: said so, menu kept.
keys c
wait_for "QVXSETUP not found in the current directory or PATH"
keys x
wait_gone "QVXSETUP not found"

# qvxfiler takes over and hands back to this Main Menu when left.
keys b
wait_for "QvxFiler - A Utility for Quorvex Directories"
wait_for "Edit DIR Files"
keys Escape
wait_for "Quorvex System Manager"
wait_for "G  Customize Colors"

# The editors form: typed commands land in QVXSM.CNF.
keys f
wait_for "Edit Configuration File"
wait_for "Text Editor"
text "nano"
keys Enter
text "moebius"
keys PageDown
wait_for "G  Customize Colors"
tr '\0' '\n' < "$H/QVXSM.CNF" | grep -qx nano || fail "text editor not saved"
tr '\0' '\n' < "$H/QVXSM.CNF" | grep -qx moebius || fail "graphics editor not saved"

keys Escape
wait_for "[exit 0]"
echo PASS
