#!/bin/sh
# Processing that deleted a file from disk no longer offers ESC as leaving
# the files as they were, and ends naming the change list and its host path.
. "$QVX_E2E_LIB"
. "$(dirname "$QVX_E2E_LIB")/filer_endboard.inc"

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
