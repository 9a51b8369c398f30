#!/bin/sh
# A processing run ended by SIGHUP (the sysop's terminal closed) while it
# waits at a pause of its log: the DIR file it was rewriting is still the
# whole listing, and no work file is left beside it. The next start says
# so and rolls the run back; a terminal that simply goes away ends the run
# the same way, with 129.
. "$QVX_E2E_LIB"
"$QVX_BIN/qvx-mkboard" "$T/board" --today 2026-12-12 --conferences 0 --dirs 2 --entries 40 >/dev/null || fail "mkboard"
H="$T/board/QVX"
cp "$QVX_BIN/QVXSM.HLP" "$H/"
cp "$H/MAIN/DIR2" "$T/DIR2.before"
to_pause() {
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
}
start 80 25 "cd '$H' && QVX_DRIVES='C=$T/board' QVX_TIME_SCALE=0 '$QVX_BIN/qvxfiler'"
to_pause
shell=$(tmux -S "$SOCK" display -p -t $SESSION '#{pane_pid}')
pid=$(pgrep -P "$shell" qvxfiler) || fail "no qvxfiler process"
kill -HUP "$pid"
wait_for "[exit 129]"
cmp "$H/MAIN/DIR2" "$T/DIR2.before" || fail "DIR2 not whole after SIGHUP: $(wc -c < "$H/MAIN/DIR2") bytes"
ls "$H/MAIN" | grep -q '\$\$\$' && fail "work file left: $(ls "$H/MAIN")"
tail -1 "$H/changed.lst" | grep -q '^=< ' && fail "the run cut short is marked as ended"

# The next start rolls it back, after saying so.
start 80 25 "cd '$H' && QVX_DRIVES='C=$T/board' QVX_TIME_SCALE=0 '$QVX_BIN/qvxfiler'"
wait_for "The last processing run was cut short before it completed."
keys Enter
wait_for "Rollback  : the last processing run did not complete"
wait_for "Restoring : C:\\QVX\\MAIN\\DIR2 from backup"
keys Space
wait_for "Sort / Colorize all DIR Files"
[ "$(tail -1 "$H/changed.lst")" = "$(printf '=< run ended\r')" ] || fail "roll-back not marked: $(tail -1 "$H/changed.lst")"
cmp "$H/MAIN/DIR2" "$T/DIR2.before" || fail "DIR2 not as before after the roll-back"
keys Escape
wait_for "[exit 0]"

# The terminal goes away (the window closed): exit 129 as well, no work file.
start 80 25 "sh -c 'trap \"\" HUP; cd \"$H\" && QVX_DRIVES=\"C=$T/board\" QVX_TIME_SCALE=0 \"$QVX_BIN/qvxfiler\"; echo \$? > \"$T/rc\"'"
to_pause
tmux -S "$SOCK" kill-server
i=0
while [ ! -s "$T/rc" ]; do i=$((i + 1)); [ $i -gt 100 ] && fail "qvxfiler did not end"; sleep 0.1; done
[ "$(cat "$T/rc")" = 129 ] || fail "exit $(cat "$T/rc") when the terminal went away"
cmp "$H/MAIN/DIR2" "$T/DIR2.before" || fail "DIR2 not whole after the terminal went away"
ls "$H/MAIN" | grep -q '\$\$\$' && fail "work file left: $(ls "$H/MAIN")"
echo ok
