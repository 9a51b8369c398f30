#!/bin/sh
# Sort / Colorize all after C (continuous) at a pause: the log ends with a
# summary naming the change list and its host path, which stays until a key.
. "$QVX_E2E_LIB"
. "$(dirname "$QVX_E2E_LIB")/filer_endboard.inc"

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
