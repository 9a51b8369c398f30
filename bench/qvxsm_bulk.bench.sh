#!/bin/sh
# qvxsm batch words on 65,000 users, each in turn with a plain copy of the
# users file (26 MB) and with that copy flushed to disk: a sort by security
# then name, a pack by days and a group conference insertion, with the ratios
# and peak memory. The operations flush what they write (the users file and
# 26 index files) before they rename anything; cp alone does not.
set -eu
. "$QVX_BENCH_LIB"
dir=$(mktemp -d /tmp/qvx-bench-sm.XXXXXX)
trap 'rm -rf "$dir"' EXIT INT TERM
"$QVX_BIN/qvx-mkboard" "$dir/board" --conferences 20 --dirs 1 --entries 1 --users 65000 >/dev/null
cd "$dir/board/QVX"
export QVX_DRIVES="C=$dir/board"
cp USERS "$dir/start"
n=0
for word in "/SORT;SECU;PRIR" "/PACK;DAYS:365" "/GROU;INSE;FIRS:5;LAST:7;MAIN;LOWS:0;HIGH:255"; do
  n=$((n + 1))
  i=0
  while [ $i -lt "$RUNS" ]; do
    i=$((i + 1))
    sync
    start=$(now)
    cp "$dir/start" "$dir/copy"
    echo "$(since "$start")" >> "$dir/cp.$n"
    rm -f "$dir/copy"
    sync
    start=$(now)
    cp "$dir/start" "$dir/copy" && sync "$dir/copy"
    echo "$(since "$start")" >> "$dir/cpsync.$n"
    rm -f "$dir/copy"
    cp "$dir/start" USERS
    sync
    timed "$dir/sm.$n" "$QVX_BIN/qvxsm" "$word" </dev/null >/dev/null 2>"$dir/err" ||
      { echo "qvxsm $word failed: $(cat "$dir/err")"; exit 1; }
  done
  row "qvxsm $word, 65000 users" "$(median $(col "$dir/sm.$n" 1))" "$(median $(cat "$dir/cp.$n"))" s "cp" \
    "$(median $(col "$dir/sm.$n" 2))" 100
  row "qvxsm $word, 65000 users" "$(median $(col "$dir/sm.$n" 1))" "$(median $(cat "$dir/cpsync.$n"))" s \
    "cp and sync" "$(median $(col "$dir/sm.$n" 2))" 20
done
exit $BENCH_STATUS
