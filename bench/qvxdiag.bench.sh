#!/bin/sh
# qvxdiag --report on a large board: 40 conferences x 20 DIRs and 100,000
# users (the users file read twice, 65,535 of them through the indexes). In
# turn with reading the users file twice with cat.
set -eu
. "$QVX_BENCH_LIB"
T=$(mktemp -d /tmp/qvx-bench-diag.XXXXXX)
trap 'rm -rf "$T"' EXIT INT TERM
"$QVX_BIN/qvx-mkboard" "$T/board" --conferences 40 --dirs 20 --entries 10 --users 100000 \
  --disk-files 1 >/dev/null
cd "$T/board/QVX"
export QVX_DRIVES="C=$T/board" QVX_COM1="$T/none" QVX_COM2="$T/none"
i=0
while [ $i -lt "$RUNS" ]; do
  i=$((i + 1))
  start=$(now)
  cat USERS USERS > /dev/null
  echo "$(since "$start")" >> "$T/cat"
  timed "$T/diag" "$QVX_BIN/qvxdiag" --report "$T/board/QVX/DIAG.TXT" </dev/null >/dev/null ||
    { echo "qvxdiag --report failed"; exit 1; }
done
note "$(wc -l < DIAG.TXT) report lines"
row "qvxdiag --report, 100000 users" "$(median $(col "$T/diag" 1))" "$(median $(cat "$T/cat"))" s \
  "cat users x2" "$(median $(col "$T/diag" 2))" 200
exit $BENCH_STATUS
