#!/bin/sh
# The users file editor on a board of 65,000 users, drawn in a real terminal
# (tmux): the CPU of opening the editor from the menus, and of each PgDn
# (record read, view drawn, shown on the terminal). The program runs on a
# key script twice, once opening the editor and leaving, once with 1,000 PgDn
# between; the difference in CPU is the keys'. Opening is measured in turn
# with the CPU of "LC_ALL=C sort" of the users file's 400-byte records; the
# CPU per key is shown for information. Each run must end with exit 0 and
# the users file as it was, and the PgDn must have cost CPU (the editor was
# reached).
set -eu
. "$QVX_BENCH_LIB"
KEYS=1000
T=$(mktemp -d /tmp/qvx-bench.XXXXXX)
trap 'for s in "$T"/*.sock; do tmux -S "$s" kill-server >/dev/null 2>&1 || true; done; rm -rf "$T"' EXIT INT TERM
"$QVX_BIN/qvx-mkboard" "$T/board" --conferences 3 --dirs 1 --entries 1 --users 65000 >/dev/null
H="$T/board/QVX"
cp "$H/USERS" "$T/users"

# run NAME KEYS: qvxsm in an 80x25 tmux pane on the key script; prints the
# program's CPU (user + system) in microseconds.
run() {
  rm -f "$T/$1.done"
  printf '%s' "$2" > "$T/$1.keys"
  tmux -S "$T/$1.sock" -f /dev/null new-session -d -s "$1" -x 80 -y 25 \
    "cd '$H' && export QVX_DRIVES='C=$T/board' QVX_KEYFILE='$T/$1.keys' QVX_QUIET=1 && \
     bash -c 'TIMEFORMAT=\"%3U %3S\"; { time \"\$0\" 2>\"\$1\" ; } 2>\"\$2\"' '$QVX_BIN/qvxsm' '$T/$1.out' '$T/$1.time'; \
     echo \$? > '$T/$1.rc'; touch '$T/$1.done'"
  i=0
  until [ -f "$T/$1.done" ]; do
    i=$((i + 1)); [ $i -gt 1200 ] && { echo "qvxsm_editor: $1 did not finish" >&2; exit 1; }
    sleep 0.1
  done
  # A run that failed, or changed the users file, measured nothing.
  [ "$(cat "$T/$1.rc")" = 0 ] || { echo "qvxsm_editor: $1 ended with $(cat "$T/$1.rc"): $(cat "$T/$1.out")" >&2; exit 1; }
  cmp -s "$H/USERS" "$T/users" || { echo "qvxsm_editor: $1 changed the users file" >&2; exit 1; }
  awk '{ printf "%d", ($1 + $2) * 1000000 }' "$T/$1.time"
}

pages=$(awk -v n=$KEYS 'BEGIN { for (i = 0; i < n; i++) printf "PGDN " }')
i=0
while [ $i -lt "$RUNS" ]; do
  i=$((i + 1))
  # Its CPU too, so that the ratio does not follow the machine's load.
  /usr/bin/time -f '%U %S' -o "$T/sort.last" sh -c 'fold -w 400 "$1" | LC_ALL=C sort > "$2"' sh "$H/USERS" "$T/sorted"
  awk '{ printf "%.3f\n", $1 + $2 }' "$T/sort.last" >> "$T/sort"
  open=$(run open$i '"a" "a" ESC ESC ESC')
  full=$(run keys$i "\"a\" \"a\" $pages ESC ESC ESC")
  [ -n "$open" ] && [ -n "$full" ] || { echo "qvxsm_editor: the benchmark did not run"; exit 1; }
  # The pages cost something: a key script that never reached the editor
  # would cost as little as leaving at once.
  [ "$full" -gt "$open" ] || { echo "qvxsm_editor: $KEYS PgDn took no CPU; the editor was not reached"; exit 1; }
  awk -v o="$open" 'BEGIN { printf "%.3f\n", o / 1000000 }' >> "$T/open"
  echo $(( (full - open) / KEYS )) | awk '{ print $1 < 0 ? 0 : $1 }' >> "$T/key"
done
note "CPU s to open: $(echo $(cat "$T/open")); us per PgDn: $(echo $(cat "$T/key"))"
row "qvxsm users editor: open, 65000 users (CPU)" "$(median $(cat "$T/open"))" "$(median $(cat "$T/sort"))" s \
  "sort of the records (CPU)" - 0.042
row "qvxsm users editor: CPU per PgDn drawn" "$(median $(cat "$T/key"))" - us "" - -
exit $BENCH_STATUS
