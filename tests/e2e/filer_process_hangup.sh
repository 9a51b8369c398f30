#!/bin/sh
# A processing run ended by SIGHUP (the sysop's terminal closed) while it
# waits at a pause of its log: the DIR file it was rewriting is still the
# whole listing, and no work file is left beside it.
. "$QVX_E2E_LIB"
"$QVX_BIN/qvx-mkboard" "$T/board" --conferences 0 --dirs 2 --entries 40 >/dev/null || fail "mkboard"
H="$T/board/QVX"
cp "$QVX_BIN/QVXSM.HLP" "$H/"
cp "$H/MAIN/DIR2" "$T/DIR2.before"
start 80 25 "cd '$H' && QVX_DRIVES='C=$T/board' QVX_TIME_SCALE=0 '$QVX_BIN/qvxfiler'"
wait_for "Edit DIR Files"
keys Enter
wait_for "Main Board Directories"
keys Enter
wait_for "DIR to Edit"
keys Home Delete Delete Delete 2 Enter
wait_for "Include files found on DISK"
keys Enter
wait_for "Verify file existence"
keys Enter
wait_for "Edit DIR File"
# Thirty entries marked for deletion, one log line each: the log pauses.
i=0
while [ $i -lt 30 ]; do keys F9 Down; i=$((i + 1)); done
keys Escape
wait_for "Save the changes made"
keys Enter
wait_for "Perform operation"
keys N Enter
wait_for "Check for duplicate files"
keys Enter
wait_for "Colorize each text DIR"
keys Enter
wait_for "press any key to continue"
shell=$(tmux -S "$SOCK" display -p -t $SESSION '#{pane_pid}')
pid=$(pgrep -P "$shell" qvxfiler) || fail "no qvxfiler process"
kill -HUP "$pid"
wait_for "[exit 129]"
cmp "$H/MAIN/DIR2" "$T/DIR2.before" || fail "DIR2 not whole after SIGHUP: $(wc -c < "$H/MAIN/DIR2") bytes"
ls "$H/MAIN" | grep -q '\$\$\$' && fail "work file left: $(ls "$H/MAIN")"
echo ok
