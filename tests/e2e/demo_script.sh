#!/bin/sh
# make demo's script: the board is made once, the program starts on it, and
# when it ends the script says where the board is and how to start it again,
# in a line that can be pasted as it stands although the folder has a blank.
. "$QVX_E2E_LIB"
SRC=$(cd "$(dirname "$QVX_E2E_LIB")/../.." && pwd)
mkdir "$T/my build"
ln -s "$QVX_BIN" "$T/my build/bin"
start 250 25 "sh '$SRC/scripts/demo.sh' '$T/my build'"
wait_for "Main Menu" 20
keys Escape
wait_for "[exit 0]"
screen | grep -qF "The sample board is in $T/my build/sample-board" || fail "board not named"
again=$(screen | sed -n 's/^  \(cd .*\)$/\1/p')
[ -n "$again" ] || fail "no start line"
start 250 25 "$again"
wait_for "Main Menu"
keys Escape
wait_for "[exit 0]"
echo PASS
