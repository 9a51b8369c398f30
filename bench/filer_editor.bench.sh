#!/bin/sh
# The DIR file editor on a 100,000-line DIR file, drawn in a real terminal
# (an 80x25 tmux pane). The editor runs on the key scripts below inside the
# filer's test program: once with the move to the end only and once with
# 2,000 keystrokes more; the difference in the editor's CPU is theirs. The
# reading and opening is measured in turn with "LC_ALL=C sort" of a file of
# the same shape. Then, under callgrind, N keystrokes against 2N: the
# instructions per keystroke, drawing included, must stay under a million.
set -eu
. "$QVX_BENCH_LIB"
TESTS=$(cd "$QVX_BIN/../tests" 2>/dev/null && pwd)/qvxfiler_core_tests
[ -x "$TESTS" ] || { echo "filer_editor: $TESTS not built"; exit 1; }
KEYS=2000
T=$(mktemp -d /tmp/qvx-bench.XXXXXX)
trap 'for s in "$T"/*.sock; do tmux -S "$s" kill-server >/dev/null 2>&1 || true; done; rm -rf "$T"' EXIT INT TERM

# run NAME STOREKB KEYS [WRAPPER]: the editor in an 80x25 tmux pane; prints
# the CPU in ms of the reading and of the editor.
run() {
  rm -f "$T/$1.done"
  printf '%s' "$3" > "$T/$1.keys"
  tmux -S "$T/$1.sock" -f /dev/null new-session -d -s "$1" -x 80 -y 25 \
    "QVX_STORE_KB=$2 QVX_KEYFILE='$T/$1.keys' QVX_TIME_SCALE=0 QVX_QUIET=1 ${4:-} \
     '$TESTS' --gtest_also_run_disabled_tests --gtest_filter='DirEditorBench.*' > '$T/$1.out' 2>&1; \
     touch '$T/$1.done'"
  w=0
  until [ -f "$T/$1.done" ]; do
    w=$((w + 1)); [ $w -gt 3000 ] && { echo "filer_editor: $1 did not finish" >&2; exit 1; }
    sleep 0.1
  done
  case "$3" in *"ESC ENTER") grep -q "result 1" "$T/$1.out" ;; *) grep -q "result" "$T/$1.out" ;; esac || { echo "filer_editor: the keystrokes changed nothing" >&2; cat "$T/$1.out" >&2; exit 1; }
  read=$(sed -n 's/^read: .* \([0-9.]*\) ms CPU$/\1/p' "$T/$1.out")
  editor=$(sed -n 's/^editor: .* \([0-9.]*\) ms CPU$/\1/p' "$T/$1.out")
  [ -n "$read" ] && [ -n "$editor" ] && echo "$read $editor"
}
# rounds N: N times ten keys: pages and lines up and down near the end, a
# mark set and taken back (the mark makes the result "changed").
rounds() { awk -v n="$1" 'BEGIN { for (i = 0; i < n; i++) printf "PGUP PGUP UP DOWN F9 F9 DOWN UP PGDN PGDN " }'; }
OPEN="CTRL-PGDN CTRL-PGDN ESC"
FULL="CTRL-PGDN CTRL-PGDN $(rounds $((KEYS / 10))) ESC ENTER"

# The same shape as the test program's DIR file, for the baseline.
awk 'BEGIN { for (i = 0; i < 100000; i++) {
  if (i % 10 == 4) printf "                               | more about file %u\r\n", i
  else if (i % 50 == 0) printf "---- section %u ----\r\n", i
  else printf "FILE%04u.ZIP%9u  03-12-88  Description of file number %u\r\n", i % 10000, i * 7, i } }' > "$T/DIR1"

for store in memory:262144 disk:1024; do
  where=${store%%:*}
  kb=${store#*:}
  i=0
  while [ $i -lt "$RUNS" ]; do
    i=$((i + 1))
    start=$(now)
    LC_ALL=C sort "$T/DIR1" > "$T/sorted"
    echo "$(since "$start")" >> "$T/sort.$where"
    open=$(run "open-$where" "$kb" "$OPEN")
    full=$(run "keys-$where" "$kb" "$FULL")
    echo "$open" | awk '{ printf "%.4f\n", ($1 + $2) / 1000 }' >> "$T/open.$where"
    echo "$open $full" | awk -v n=$KEYS '{ v = ($4 - $2) * 1000 / n; printf "%d\n", v < 0 ? 0 : v }' >> "$T/key.$where"
  done
  note "store $where: read and opened s: $(cat "$T/open.$where" | tr '\n' ' '); us per key: $(cat "$T/key.$where" | tr '\n' ' ')"
  row "editor: read and open 100000 lines, store $where" "$(median $(cat "$T/open.$where"))" \
    "$(median $(cat "$T/sort.$where"))" s "sort" - 4
  row "editor: CPU per key drawn, store $where" "$(median $(cat "$T/key.$where"))" - us "" - -
done

# Instructions per keystroke: N against 2N keystrokes under callgrind.
if ! command -v valgrind >/dev/null 2>&1; then
  echo "filer_editor: valgrind is missing (scripts/install-deps.sh --bench installs it)"
  exit 1
fi
N=${QVX_BENCH_CG_KEYS:-200}
i=0
while [ $i -lt "$RUNS" ]; do
  i=$((i + 1))
  for k in $N $((2 * N)); do
    run "cg$k" 262144 "CTRL-PGDN CTRL-PGDN $(rounds $((k / 10))) ESC ENTER" \
      "valgrind --tool=callgrind --callgrind-out-file='$T/cg$k.cgout' --log-file='$T/cg$k.log'" >/dev/null
    sed -n 's/^\(totals\|summary\): *\([0-9]*\).*/\2/p' "$T/cg$k.cgout" | head -1 > "$T/cg$k.total"
  done
  echo "$(cat "$T/cg$N.total") $(cat "$T/cg$((2 * N)).total")" |
    awk -v n="$N" '{ printf "%d\n", ($2 - $1) / n }' >> "$T/instr"
done
note "instructions per key ($N keys against $((2 * N))): $(cat "$T/instr" | tr '\n' ' ')"
row "editor: instructions per key drawn ($N vs $((2 * N)) keys)" "$(median $(cat "$T/instr"))" 1000000 instr \
  "budget" - 1
exit $BENCH_STATUS
