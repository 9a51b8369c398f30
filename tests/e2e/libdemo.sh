#!/bin/sh
# The console library in a terminal: framed screen with clock and key-status
# line in colour, keys decoded to BIOS pairs, ESC ends and gives the terminal back.
. "$QVX_E2E_LIB"

# A window too small first: a request to enlarge it, then the screen.
start 70 20 "QVX_NOW=2026-12-12T13:05:09 $QVX_BIN/qvx-libdemo"
wait_for "Please enlarge the window to at least 80 columns and 25 rows"
tmux -S "$SOCK" resize-window -t $SESSION -x 80 -y 25
wait_for "QVX Console Library Demo"
wait_for "caps: OFF  num: OFF  ins: OFF"
wait_for "12/12/26"
expect_row 24 "F1 ═ help"
row 24 | grep -q ' 01:05:[0-9][0-9] ' || fail "clock not shown as 01:05:xx"
row 0 | grep -q '^╔══' || fail "no double frame on row 0"
row 0 | grep -q '══╗$' || fail "frame not closed on row 0"
# Colour: the frame in light blue, the titles in bright red (Set #1).
screen_attr | head -1 | grep -q "$(printf '\033')\[\(34\|94\|1;34\|34;1\)m" || fail "frame not drawn in colour"
screen_attr | sed -n 2p | grep -q "$(printf '\033')\[\(91\|1;31\|31;1\)m" || fail "title not bright red"

check() {  # check TMUXKEY EXPECTED
  keys "$1"
  wait_for "$2" 5
}
check F1 "key: 59 ext: 1"
check M-i "key: 23 ext: 1"
check C-NPage "key: 118 ext: 1"
check A "key: 65 ext: 0"
check C-Left "key: 115 ext: 1"
check IC "key: 82 ext: 1"
wait_for "ins: ON "
text "é"
wait_for "key: 130 ext: 0"

keys Escape
wait_for "[exit 0]"
screen | grep -q "QVX Console Library Demo\|║" && fail "screen not given back after ESC"

# NO_COLOR: the monochrome set, shown with bright and plain text, no colours.
tmux -S "$SOCK" kill-session -t $SESSION
start 80 25 "NO_COLOR=1 $QVX_BIN/qvx-libdemo"
wait_for "QVX Console Library Demo"
screen_attr | sed -n 2p | grep -q "$(printf '\033')\[1m" || fail "monochrome title not bright"
screen_attr | grep -q "$(printf '\033')\[3[0-7]m" && fail "colours on a monochrome screen"
keys Escape
wait_for "[exit 0]"

# SIGTERM (a shutdown) also gives the terminal back.
tmux -S "$SOCK" kill-session -t $SESSION
start 80 25 "$QVX_BIN/qvx-libdemo"
wait_for "QVX Console Library Demo"
pane=$(tmux -S "$SOCK" display-message -p -t $SESSION '#{pane_pid}')
demo=$(pgrep -P "$pane" | head -1)
[ -n "$demo" ] || fail "demo process not found"
kill -TERM "$demo"
wait_for "[exit 143]"
screen | grep -q "QVX Console Library Demo\|║" && fail "screen not given back after SIGTERM"

# A program without break handlers of its own (the node monitor) still gives
# the terminal back when a signal ends it.
tmux -S "$SOCK" kill-session -t $SESSION
printf '%-53s' 'A' > "$T/USERNET.DAT"
start 80 25 "echo before; $QVX_BIN/qvxmoni USERNET.DAT 1"
wait_for "Quorvex Node Monitoring Utility Program"
pane=$(tmux -S "$SOCK" display-message -p -t $SESSION '#{pane_pid}')
moni=$(pgrep -P "$pane" | head -1)
[ -n "$moni" ] || fail "monitor process not found"
kill -TERM "$moni"
wait_for "[exit 143]"
screen | grep -q "Quorvex Node Monitoring" && fail "screen not given back after SIGTERM without handlers"
screen | grep -q "^before" || fail "the shell's screen did not come back"

# Without a terminal: no key script means a clear refusal, a script that runs
# out ends the program with code 3.
set +e
out=$("$QVX_BIN/qvx-libdemo" </dev/null 2>&1 >/dev/null); rc=$?
set -e
[ $rc -eq 2 ] || fail "no terminal, no script: exit $rc, expected 2"
echo "$out" | grep -q "needs a terminal" || fail "no terminal message: $out"

set +e
out=$(cd "$T" && QVX_KEYS='F1 "A" CTRL-PGDN' "$QVX_BIN/qvx-libdemo" </dev/null 2>&1 >/dev/null); rc=$?
set -e
[ $rc -eq 3 ] || fail "script ran out: exit $rc, expected 3"
echo "$out" | grep -q "no more keys" || fail "missing 'no more keys': $out"

set +e
out=$(cd "$T" && QVX_KEYS='F1 ESC' "$QVX_BIN/qvx-libdemo" </dev/null 2>&1 >/dev/null); rc=$?
set -e
[ $rc -eq 0 ] || fail "script ending in ESC: exit $rc, expected 0 ($out)"
echo "PASS"
