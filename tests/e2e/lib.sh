# Shared helpers for the end-to-end tests: a private tmux server per test,
# a scratch folder, and waiting for text on the screen instead of sleeping.
set -eu
: "${QVX_BIN:?QVX_BIN must name the folder of the binaries}"
T=$(mktemp -d /tmp/qvx-e2e.XXXXXX)
SOCK="$T/tmux.sock"
SESSION=qvx
cleanup() {
  tmux -S "$SOCK" kill-server >/dev/null 2>&1 || true
  rm -rf "$T"
}
trap cleanup EXIT INT TERM

fail() { echo "FAIL: $*" >&2; echo "--- screen ---" >&2; screen >&2 || true; exit 1; }

# start COLS ROWS COMMAND...: runs the command in a fresh tmux session.
# Each start gets a server of its own: a server just killed may still hold
# its socket, and a new one on the same path can die with it.
STARTS=0
start() {
  cols=$1; rows=$2; shift 2
  tmux -S "$SOCK" kill-server >/dev/null 2>&1 || true
  STARTS=$((STARTS + 1))
  SOCK="$T/tmux.$STARTS.sock"
  # The status line is off from the server's start, so the program sees all
  # rows from its first look.
  printf 'set-option -g status off\n' >"$T/tmux.conf"
  tmux -S "$SOCK" -f "$T/tmux.conf" new-session -d -s $SESSION -x "$cols" -y "$rows" \
    "cd '$T' && $* ; echo \"[exit \$?]\"; sleep 600" >/dev/null
}
# hold PATH MODE [RANGE]: another program (qvx-lockholder) holds the file
# until the test closes descriptor 3; returns once the hold is in place.
hold() {
  # A word of an earlier holder must not pass for this one's.
  rm -f "$T/holding"
  mkfifo "$T/fifo"
  "$QVX_BIN/qvx-lockholder" "$@" < "$T/fifo" > "$T/holding" 2>&1 &
  exec 3>"$T/fifo"
  rm -f "$T/fifo"
  i=0
  until grep -qs holding "$T/holding"; do
    i=$((i + 1)); [ $i -gt 600 ] && fail "holder did not start: $(cat "$T/holding" 2>/dev/null)"
    sleep 0.1
  done
}
# release: the holder lets go and has ended.
release() { exec 3>&-; wait; }
# keys KEY...: tmux key names (Enter, Escape, F1, M-i, C-NPage, or literal text).
keys() { tmux -S "$SOCK" send-keys -t $SESSION "$@"; }
text() { tmux -S "$SOCK" send-keys -t $SESSION -l "$1"; }
screen() { tmux -S "$SOCK" capture-pane -p -t $SESSION; }
# screen with escape sequences for colours and attributes
screen_attr() { tmux -S "$SOCK" capture-pane -e -p -t $SESSION; }
# wait_for TEXT [SECONDS]: polls the screen until TEXT appears.
wait_for() {
  limit=${2:-10}; i=0
  while ! screen | grep -qF -- "$1"; do
    i=$((i + 1)); [ $i -gt $((limit * 10)) ] && fail "timed out waiting for: $1"
    sleep 0.1
  done
}
# wait_gone TEXT [SECONDS]
wait_gone() {
  limit=${2:-10}; i=0
  while screen | grep -qF -- "$1"; do
    i=$((i + 1)); [ $i -gt $((limit * 10)) ] && fail "timed out waiting for text to go: $1"
    sleep 0.1
  done
}
# wait_until COMMAND [SECONDS]: polls until the shell command succeeds (a
# file that proves the event, say).
wait_until() {
  limit=${2:-10}; i=0
  until eval "$1"; do
    i=$((i + 1)); [ $i -gt $((limit * 10)) ] && fail "timed out waiting for: $1"
    sleep 0.1
  done
}
# sendread KEY: sends one key and returns once the program has read it:
# it has read more bytes than before and the terminal holds none unread.
# Keys whose effect cannot be seen (dropped ones) are proven taken this way.
sendread() {
  pid=$(pgrep -n -P "$(tmux -S "$SOCK" display-message -p -t $SESSION '#{pane_pid}')")
  tty=$(tmux -S "$SOCK" display-message -p -t $SESSION '#{pane_tty}')
  before=$(awk '/^rchar/ { print $2 }' "/proc/$pid/io")
  keys "$1"
  i=0
  until [ "$(awk '/^rchar/ { print $2 }' "/proc/$pid/io")" -gt "$before" ] && python3 - "$tty" <<'PY'
import fcntl, os, struct, sys, termios
fd = os.open(sys.argv[1], os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK)
sys.exit(struct.unpack("i", fcntl.ioctl(fd, termios.FIONREAD, b"\0" * 4))[0] != 0)
PY
  do
    i=$((i + 1)); [ $i -gt 100 ] && fail "the program did not read $1"
    sleep 0.1
  done
}
# row N: the Nth screen row (0-based)
row() { screen | sed -n "$(( $1 + 1 ))p"; }
expect_row() { r=$(row "$1"); echo "$r" | grep -qF -- "$2" || fail "row $1 is '$r', expected '$2'"; }

# rec STATUS STATUS2 NODEUP USER CITY: one 53-byte USERNET.DAT record.
rec() { printf '%-1.1s%-1.1s%-1.1s %-25.25s%-24.24s' "$1" "$2" "$3" "$4" "$5"; }
# allstatuses FILE: 15 nodes showing every status and both chat directions.
allstatuses() {
  {
    rec ' ' ' ' ' ' '' ''
    rec ' ' ' ' Y 'OLD NAME' 'OLD CITY'
    rec A ' ' Y 'ALICE ADAMS' 'AUSTIN, TX'
    rec D ' ' Y 'DAN DOS' 'DENVER, CO'
    rec E ' ' Y 'EVE EDITOR' 'EUGENE, OR'
    rec G ' ' Y 'GIL GROUP' 'GARY, IN'
    rec L ' ' Y 'LEO LOGOFF' 'LIMA, OH'
    rec O ' ' Y 'OLGA ONLINE' 'OMAHA, NE'
    rec R ' ' Y 'RAY REQUEST' 'RENO, NV'
    rec T ' ' Y 'TIM TRANSFER' 'TAMPA, FL'
    rec U ' ' Y 'UMA UNAVAILABLE' 'UTICA, NY'
    rec X ' ' Y 'XAVIER EXIT' 'XENIA, OH'
    rec 1 4 Y 'CARL CHAT' 'CAIRO, GA'
    rec 1 3 Y 'CORA CHAT' 'CORK'
    rec 0 3 Y 'WALT WAITING' 'WACO, TX'
  } > "$1"
}

# edit_main_dir N: from qvxfiler's main menu, opens Main Board DIR N in the
# editor without unlisted files or verification.
edit_main_dir() {
  keys a
  wait_for "Main Board Directories"
  keys a
  wait_for "Enter Number of Main Board DIR to Edit"
  keys C-End "$1" Enter
  wait_for "Include files found on DISK"
  keys n Enter
  wait_for "Verify file existence"
  keys n Enter
}
