#!/bin/sh
# The terminal types a sysop logs in with: each usable one shows the framed
# screen and decodes the function and cursor keys; one that cannot place the
# cursor (dumb) or that terminfo does not know is refused with a clear message.
. "$QVX_E2E_LIB"

for t in xterm xterm-256color screen tmux-256color linux vt100; do
  start 80 25 "TERM=$t $QVX_BIN/qvx-libdemo"
  wait_for "QVX Console Library Demo"
  row 0 | grep -q '^╔══' || fail "TERM=$t: no frame on row 0"
  keys F1
  wait_for "key: 59 ext: 1" 5
  keys Home
  wait_for "key: 71 ext: 1" 5
  keys M-x
  wait_for "key: 45 ext: 1" 5
  keys Escape
  wait_for "[exit 0]"
done

# LINES and COLUMNS left in the environment by a shell go stale when the
# window changes: the window's own size counts.
start 100 30 "LINES=24 COLUMNS=80 $QVX_BIN/qvx-libdemo"
wait_for "QVX Console Library Demo"
screen | grep -q "Please enlarge" && fail "stale LINES=24 taken for the window's size"
keys Escape
wait_for "[exit 0]"
printf '%-53s' 'A' > "$T/USERNET.DAT"
start 80 25 "LINES=50 $QVX_BIN/qvxmoni USERNET.DAT 60"
wait_for "Quorvex Node Monitoring Utility Program"
expect_row 24 "(Esc) to End"
keys Escape
wait_for "[exit 0]"

# Ended with ESC on a terminal without an alternate screen: the cleared
# screen the program leaves is what stays, not its last frame.
for t in linux vt100; do
  start 80 25 "TERM=$t $QVX_BIN/qvx-libdemo"
  wait_for "QVX Console Library Demo"
  keys Escape
  wait_for "[exit 0]"
  screen | grep -q "Console Library Demo\|║\|╚" && fail "TERM=$t: frame left on the screen after ESC"
  start 80 25 "TERM=$t $QVX_BIN/qvxmoni USERNET.DAT 1"
  wait_for "Quorvex Node Monitoring Utility Program"
  keys Escape
  wait_for "[exit 0]"
  screen | grep -q "Quorvex Node Monitoring\|║\|╚" && fail "TERM=$t: monitor frame left after ESC"
done

# Ended by a signal on a terminal without an alternate screen: the frame is
# cleared away, and terminfo's padding marks are not written out as text.
for t in linux vt100; do
  start 80 25 "TERM=$t $QVX_BIN/qvx-libdemo"
  wait_for "QVX Console Library Demo"
  pane=$(tmux -S "$SOCK" display-message -p -t $SESSION '#{pane_pid}')
  demo=$(pgrep -P "$pane" | head -1)
  [ -n "$demo" ] || fail "demo process not found"
  kill -TERM "$demo"
  wait_for "[exit 143]"
  screen | grep -q "Console Library Demo\|║\|╚" && fail "TERM=$t: frame left on the screen after SIGTERM"
  screen | grep -qF '$<' && fail "TERM=$t: padding written as text"
done

# One message, naming the program and what to set; no second one about a
# missing terminal.
for t in dumb nosuchterminal; do
  start 80 25 "TERM=$t $QVX_BIN/qvx-libdemo 2>$T/err"
  wait_for "[exit 2]"
  grep -qF "qvx-libdemo: cannot use the terminal type '$t': set TERM to the type of your terminal" "$T/err" ||
    fail "TERM=$t: message: $(cat "$T/err")"
  [ "$(wc -l <"$T/err")" -eq 1 ] || fail "TERM=$t: more than one message: $(cat "$T/err")"
  screen | grep -q "Console Library Demo\|key:" && fail "TERM=$t: a screen was drawn"
done
start 80 25 "env -u TERM $QVX_BIN/qvx-libdemo 2>$T/err"
wait_for "[exit 2]"
grep -qF "qvx-libdemo: TERM is not set" "$T/err" || fail "no TERM: message: $(cat "$T/err")"
[ "$(wc -l <"$T/err")" -eq 1 ] || fail "no TERM: more than one message: $(cat "$T/err")"
exit 0
