#!/bin/sh
# Create Files List stopped with ESC at a pause: the old list stays, and the
# screen says so with the list's host path until a key. Nonstop, the list
# made is named the same way, and that stays until a key too.
. "$QVX_E2E_LIB"
. "$(dirname "$QVX_E2E_LIB")/filer_endboard.inc"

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
