# qvxmoni scrolling: 30 nodes on a 25-row terminal (22 lines, top node held
# to 1 ... 9), the arrows line, and a 50-row terminal showing more lines.
. "$QVX_E2E_LIB"

n=1
while [ $n -le 99 ]; do
  rec A ' ' Y "$(printf 'USER %02d' $n)" "CITY $n"
  n=$((n + 1))
done > "$T/NODES99.DAT"
head -c $((30 * 53)) "$T/NODES99.DAT" > "$T/USERNET.DAT"

# A fresh tmux server for the next terminal size.
fresh() { tmux -S "$SOCK" kill-server >/dev/null 2>&1 || true; SOCK="$T/tmux$1.sock"; }
top_is() { expect_row 2 "$(printf '%-2d  Available for CHAT     USER %02d' "$1" "$1")"; }

start 80 25 "'$QVX_BIN/qvxmoni' USERNET.DAT"
wait_for "USER 22"
top_is 1
expect_row 23 "22  Available for CHAT     USER 22"
expect_row 24 "[ (↑), (↓), (Esc) to End ]"
keys NPage; wait_for "USER 30"
top_is 9
expect_row 23 "30  Available for CHAT     USER 30"
# A page down at the end stays there: the line up after it shows node 8 on
# top, which it would not had the page moved on.
keys NPage Up; wait_for "USER 08"
top_is 8
keys PPage; wait_for "USER 01"
top_is 1
# A page up at the top stays there, likewise.
keys PPage Down; wait_gone "USER 01"
top_is 2
expect_row 23 "23  Available for CHAT     USER 23"
keys Escape
wait_for "[exit 0]"

# 50 rows: 47 node lines of 99 nodes.
fresh 2
start 80 50 "'$QVX_BIN/qvxmoni' NODES99.DAT"
wait_for "USER 47"
top_is 1
expect_row 48 "47  Available for CHAT     USER 47"
expect_row 49 "[ (↑), (↓), (Esc) to End ]"
keys NPage NPage; wait_for "USER 99"
top_is 53
keys Escape
wait_for "[exit 0]"

# 50 rows, 30 nodes: all fit, the window ends below them; mm limits lines.
fresh 3
start 80 50 "'$QVX_BIN/qvxmoni' USERNET.DAT"
wait_for "USER 30"
expect_row 32 "[ (Esc) to End ]"
keys Escape
wait_for "[exit 0]"
fresh 4
start 80 50 "'$QVX_BIN/qvxmoni' USERNET.DAT 30 10"
wait_for "USER 10"
expect_row 11 "10  Available for CHAT     USER 10"
expect_row 12 "[ (↑), (↓), (Esc) to End ]"
keys Escape
wait_for "[exit 0]"
echo PASS
