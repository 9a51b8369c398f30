#!/bin/sh
# A window smaller than the screen: the notice, and keys typed meanwhile do
# nothing (no menu opened unseen, ESC does not end the program); once the
# window is large enough the program goes on as it was.
. "$QVX_E2E_LIB"
"$QVX_BIN/qvx-mkboard" "$T/board" --today 2026-12-12 --conferences 1 --dirs 1 --entries 2 --users 5 >/dev/null || fail "mkboard"
start 70 20 "cd '$T/board/QVX' && QVX_DRIVES='C=$T/board' '$QVX_BIN/qvxfiler'"
wait_for "Please enlarge the window to at least 80 columns and 25 rows"
# Each key is read before the next is sent (an ESC with a key close behind
# is one Alt key); the last x makes the ESC before it a key of its own, and
# once x is read all were taken and dropped.
for k in a Escape Escape x; do sendread $k; done
screen | grep -qF "[exit" && fail "a key ended the program while the window was too small"
tmux -S "$SOCK" resize-window -t $SESSION -x 80 -y 25
wait_for "Main Menu"
screen | grep -qF "Main Board Directories" && fail "a key opened a menu while the window was too small"
# Keys act again: the sub-menu opens, ESC leaves it and then the program.
keys a
wait_for "Main Board Directories"
keys Escape
wait_gone "Main Board Directories"
keys Escape
wait_for "[exit 0]"
echo PASS
