#!/bin/sh
# "Verify file existence" on a 25,000-line DIR file against a folder of
# 20,000 files (the rest of the entries have none), with Y (the attached
# folder) and A (the download paths as well), in an 80x25 tmux pane. Each
# run is timed from the answer to the editor's screen; a run answered N,
# taken in the same round, is the reading and drawing, and the difference is
# the verification's. The baseline is find printing the name, size and date
# of every file of the folder: one folder read and a look-up per file. Each run is checked: on the last page
# a verified editor marks the entries without a file "L", an unverified one
# marks none. Limits: 1.5 times the ratios measured.
set -eu
. "$QVX_BENCH_LIB"
T=$(mktemp -d /tmp/qvx-bench-verify.XXXXXX)
trap 'for s in "$T"/*.sock; do tmux -S "$s" kill-server >/dev/null 2>&1 || true; done; rm -rf "$T"' EXIT INT TERM
"$QVX_BIN/qvx-mkboard" "$T/board" --conferences 0 --dirs 1 --entries 25000 --disk-files 20000 --users 5 \
  --no-zip-tool >/dev/null
H="$T/board/QVX"
D="$T/board/FILES/MAIN/D01"
(cd "$H" && QVX_DRIVES="C=$T/board" QVX_KEYS='ESC' "$QVX_BIN/qvxfiler" </dev/null >/dev/null 2>&1) || true
printf '\120\303' | dd of="$H/QVXFILER.DEF" bs=1 seek=3 conv=notrunc 2>/dev/null  # 50,000 lines
lines=$(wc -l < "$H/MAIN/DIR1")
[ "$lines" -lt 50000 ] || { echo "filer_verify: the DIR file has $lines lines, over the editor's maximum"; exit 1; }

screen() { tmux -S "$T/$1.sock" capture-pane -p -t s; }
keys() { s=$1; shift; tmux -S "$T/$s.sock" send-keys -t s "$@"; }
wait_for() {
  w=0
  until screen "$1" | grep -qF -- "$2"; do
    w=$((w + 1)); [ $w -gt 6000 ] && { echo "filer_verify: $1 never showed \"$2\""; screen "$1"; exit 1; }
    sleep 0.01
  done
}
# run NAME ANSWER: seconds from the verification answer to the editor's
# screen, for the Main Board's DIR 1; checks the marks on the last page.
run() {
  tmux -S "$T/$1.sock" -f /dev/null new-session -d -s s -x 80 -y 25 \
    "cd '$H' && QVX_DRIVES='C=$T/board' QVX_TIME_SCALE=0 exec '$QVX_BIN/qvxfiler'" \; set-option -g status off >/dev/null
  wait_for "$1" "Main Menu"
  keys "$1" a
  wait_for "$1" "Main Board Directories"
  keys "$1" a
  wait_for "$1" "Enter Number of Main Board DIR to Edit"
  keys "$1" C-End 1 Enter
  wait_for "$1" "Include files found on DISK"
  keys "$1" n Enter
  wait_for "$1" "Verify file existence"
  keys "$1" C-End "$2"
  t0=$(now)
  keys "$1" Enter
  wait_for "$1" "Cnf Dir  File Name"
  since "$t0" > "$T/$1.s"
  keys "$1" C-PgDn C-PgDn
  wait_for "$1" "$(tail -c 200 "$H/MAIN/DIR1" | tr -d '\r' | awk '/^[A-Z0-9]/ { n = $1 } END { print n }')"
  marked=$(screen "$1" | grep -c ' L 0   1 ' || true)
  case "$2" in
    N) [ "$marked" -eq 0 ] || { echo "filer_verify: $marked entries marked without verification"; exit 1; } ;;
    *) [ "$marked" -gt 0 ] || { echo "filer_verify: verification $2 marked nothing"; screen "$1"; exit 1; } ;;
  esac
  tmux -S "$T/$1.sock" kill-server >/dev/null 2>&1 || true
  cat "$T/$1.s"
}
files=$(ls -f "$D" | wc -l)
i=0
while [ $i -lt "$RUNS" ]; do
  i=$((i + 1))
  start=$(now); find "$D" -maxdepth 1 -type f -printf '%f %s %T@\n' > /dev/null; since "$start" >> "$T/ls"; echo >> "$T/ls"
  n=$(run "n$i" N)
  y=$(run "y$i" Y)
  a=$(run "a$i" A)
  awk -v n="$n" -v y="$y" -v a="$a" 'BEGIN { printf "%.4f\n%.4f\n", y - n, a - n }' > "$T/d"
  sed -n 1p "$T/d" >> "$T/y"
  sed -n 2p "$T/d" >> "$T/a"
  echo "$n" >> "$T/n"
done
note "DIR of $lines lines, folder of $((files - 2)) files; load $(cut -d' ' -f1-3 /proc/loadavg)"
note "answer N s: $(echo $(cat "$T/n")); Y less N: $(echo $(cat "$T/y")); A less N: $(echo $(cat "$T/a")); find: $(echo $(cat "$T/ls"))"
# Measured 1.95 (Y) and 1.2 (A) at load 6 on 2 cores, 0.29 and 0.40 at
# load 13, where find itself took 3.5 times as long; the limits are 1.5
# times the highest.
row "verify file existence Y, $lines lines" "$(median $(cat "$T/y"))" "$(median $(cat "$T/ls"))" s "find -printf" - 2.9
row "verify file existence A, $lines lines" "$(median $(cat "$T/a"))" "$(median $(cat "$T/ls"))" s "find -printf" - 1.8
exit $BENCH_STATUS
