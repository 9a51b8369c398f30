#!/bin/sh
# The DIR file editor on a 100,000-line DIR file, drawn in a real terminal
# (tmux): reading the file into the line store, opening the editor and moving
# to the end must take well under a second of CPU, and every keystroke after
# that (paging, moving, marking, each redrawn on the terminal) under 5 ms. The
# editor runs on the key scripts below inside the filer's test program, once
# with the move to the end only and once with 2,000 keystrokes more; the
# difference in the editor's CPU is theirs.
set -eu
: "${QVX_BIN:?QVX_BIN must name the folder of the binaries}"
TESTS=$(cd "$QVX_BIN/../tests" 2>/dev/null && pwd)/qvxfiler_core_tests
[ -x "$TESTS" ] || { echo "filer_editor: $TESTS not built; FAIL"; exit 1; }
OPEN_LIMIT_MS=500
KEY_LIMIT_US=5000
KEYS=2000
T=$(mktemp -d /tmp/qvx-bench.XXXXXX)
trap 'for s in "$T"/*.sock; do tmux -S "$s" kill-server >/dev/null 2>&1 || true; done; rm -rf "$T"' EXIT INT TERM

# run NAME STOREKB KEYS: the editor in an 80x25 tmux pane; prints the CPU in
# ms of the reading and of the editor.
run() {
  printf '%s' "$3" > "$T/$1.keys"
  tmux -S "$T/$1.sock" -f /dev/null new-session -d -s "$1" -x 80 -y 25 \
    "QVX_STORE_KB=$2 QVX_KEYFILE='$T/$1.keys' QVX_TIME_SCALE=0 QVX_QUIET=1 ASAN_OPTIONS=detect_leaks=0 \
     '$TESTS' --gtest_also_run_disabled_tests --gtest_filter='DirEditorBench.*' > '$T/$1.out' 2>&1; \
     touch '$T/$1.done'"
  i=0
  until [ -f "$T/$1.done" ]; do
    i=$((i + 1)); [ $i -gt 600 ] && { echo "filer_editor: $1 did not finish; FAIL" >&2; exit 1; }
    sleep 0.1
  done
  read=$(sed -n 's/^read: .* \([0-9.]*\) ms CPU$/\1/p' "$T/$1.out")
  editor=$(sed -n 's/^editor: .* \([0-9.]*\) ms CPU$/\1/p' "$T/$1.out")
  [ -n "$read" ] && [ -n "$editor" ] && echo "$read $editor"
}

# Ten keys a round, 200 rounds: pages and lines up and down near the end,
# a mark set and taken back.
rounds=$(awk 'BEGIN { for (i = 0; i < 200; i++) printf "PGUP PGUP UP DOWN F9 F9 DOWN UP PGDN PGDN " }')
status=0
for store in memory:262144 disk:1024; do
  where=${store%%:*}
  kb=${store#*:}
  open=$(run "open-$where" "$kb" "CTRL-PGDN CTRL-PGDN ESC" || true)
  full=$(run "keys-$where" "$kb" "CTRL-PGDN CTRL-PGDN $rounds ESC ENTER" || true)
  if [ -z "$open" ] || [ -z "$full" ]; then
    echo "filer_editor: the benchmark did not run; FAIL"; cat "$T"/*.out; exit 1
  fi
  grep -q "result 1" "$T/keys-$where.out" || { echo "filer_editor: the keystrokes changed nothing; FAIL"; exit 1; }
  opened=$(echo "$open" | awk '{ printf "%.1f", $1 + $2 }')
  perkey=$(echo "$open $full" | awk -v n=$KEYS '{ v = ($4 - $2) * 1000 / n; if (v < 0) v = 0; printf "%d", v }')
  verdict=PASS
  awk -v a="$opened" -v l=$OPEN_LIMIT_MS 'BEGIN { exit !(a < l) }' || verdict=FAIL
  [ "$perkey" -lt $KEY_LIMIT_US ] || verdict=FAIL
  echo "filer_editor: 100,000 lines, store $([ "$where" = disk ] && echo "on disk" || echo "in memory"): read and opened at the end in ${opened} ms CPU" \
    "(limit ${OPEN_LIMIT_MS} ms), ${KEYS} keystrokes at ${perkey} us CPU each (limit ${KEY_LIMIT_US} us) $verdict"
  [ "$verdict" = PASS ] || status=1
done
exit $status
