#!/bin/sh
# The users file editor on a board of 65,000 users, drawn in a real terminal
# (tmux): opening the editor from the menus must take well under a second
# of CPU, and each PgDn (record read, view drawn, shown on the terminal)
# under 5 ms. The program runs on a key script twice, once opening the
# editor and leaving, once with 1,000 PgDn between; the difference in CPU
# is the keys'.
set -eu
: "${QVX_BIN:?QVX_BIN must name the folder of the binaries}"
OPEN_LIMIT_MS=500
KEY_LIMIT_US=5000
KEYS=1000
T=$(mktemp -d /tmp/qvx-bench.XXXXXX)
trap 'for s in "$T"/*.sock; do tmux -S "$s" kill-server >/dev/null 2>&1 || true; done; rm -rf "$T"' EXIT INT TERM
"$QVX_BIN/qvx-mkboard" "$T/board" --conferences 3 --dirs 1 --entries 1 --users 65000 >/dev/null
H="$T/board/QVX"

# run NAME KEYS: qvxsm in an 80x25 tmux pane on the key script; prints the
# program's CPU (user + system) in microseconds.
run() {
  printf '%s' "$2" > "$T/$1.keys"
  tmux -S "$T/$1.sock" -f /dev/null new-session -d -s "$1" -x 80 -y 25 \
    "cd '$H' && export QVX_DRIVES='C=$T/board' QVX_KEYFILE='$T/$1.keys' QVX_QUIET=1 && \
     bash -c 'TIMEFORMAT=\"%3U %3S\"; { time \"\$0\" 2>\"\$1\" ; } 2>\"\$2\"' '$QVX_BIN/qvxsm' '$T/$1.out' '$T/$1.time'; \
     touch '$T/$1.done'"
  i=0
  until [ -f "$T/$1.done" ]; do
    i=$((i + 1)); [ $i -gt 1200 ] && { echo "qvxsm_editor: $1 did not finish; FAIL" >&2; exit 1; }
    sleep 0.1
  done
  awk '{ printf "%d", ($1 + $2) * 1000000 }' "$T/$1.time"
}

pages=$(awk -v n=$KEYS 'BEGIN { for (i = 0; i < n; i++) printf "PGDN " }')
open=$(run open '"a" "a" ESC ESC ESC')
full=$(run keys "\"a\" \"a\" $pages ESC ESC ESC")
[ -n "$open" ] && [ -n "$full" ] || { echo "qvxsm_editor: the benchmark did not run; FAIL"; exit 1; }
perkey=$(( (full - open) / KEYS ))
open=$(( open / 1000 ))
[ $perkey -lt 0 ] && perkey=0
verdict=PASS
[ "$open" -lt $OPEN_LIMIT_MS ] || verdict=FAIL
[ "$perkey" -lt $KEY_LIMIT_US ] || verdict=FAIL
echo "qvxsm_editor: 65,000 users: started and the editor opened and left in ${open} ms CPU (limit ${OPEN_LIMIT_MS} ms)," \
  "${KEYS} PgDn at ${perkey} us CPU each (limit ${KEY_LIMIT_US} us) $verdict"
[ "$verdict" = PASS ]
