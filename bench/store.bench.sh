#!/bin/sh
# The record store with 500,000 records of 128 bytes, all in memory and then
# with a 16 MB budget so most records go to virtdisk.$$$: append, reads,
# deletes and inserts at the front and in the middle (order changes move
# table entries only). In turn with the same bytes written to a file and read
# back with dd, one record per system call.
set -eu
. "$QVX_BENCH_LIB"
RECORDS=${QVX_BENCH_RECORDS:-500000}
T=$(mktemp -d /tmp/qvx-bench.XXXXXX)
trap 'rm -rf "$T"' EXIT INT TERM
cd "$T"

for budget in 262144 16384; do
  i=0
  while [ $i -lt "$RUNS" ]; do
    i=$((i + 1))
    start=$(now)
    dd if=/dev/zero of=plain bs=128 count="$RECORDS" 2>/dev/null
    dd if=plain of=/dev/null bs=128 2>/dev/null
    echo "$(since "$start")" >> "dd.$budget"
    rm -f plain
    out=$(QVX_STORE_KB=$budget timed "store.$budget" "$QVX_BIN/qvx-storebench" "$RECORDS" 128) ||
      { echo "$out"; echo "store: failed with a budget of $budget KB"; exit 1; }
  done
  echo "$out"
  where=$([ $budget = 16384 ] && echo "16 MB budget" || echo "in memory")
  row "record store, $RECORDS records, $where" "$(median $(col "store.$budget" 1))" "$(median $(cat "dd.$budget"))" \
    s "dd write+read" "$(median $(col "store.$budget" 2))" 10
done
exit $BENCH_STATUS
