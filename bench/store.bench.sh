#!/bin/sh
# The record store with 500,000 records of 128 bytes, all in memory and then
# with a 16 MB budget so most records go to virtdisk.$$$: append, reads,
# deletes and inserts at the front and in the middle (order changes move
# table entries only). qvx-storebench checks every record it reads back and
# fails on a wrong one or a work file left behind. In turn with the bytes it
# moves going through a file in large blocks: the records written twice
# (appended, then inserted) and read three times, with dd and 64 KB blocks.
# Limits: 1.5 times the ratios measured.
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
    for w in 1 2; do dd if=/dev/zero of=plain bs=65536 count=$(( (RECORDS * 128 + 65535) / 65536 )) 2>/dev/null; done
    for r in 1 2 3; do dd if=plain of=/dev/null bs=65536 2>/dev/null; done
    echo "$(since "$start")" >> "dd.$budget"
    rm -f plain
    out=$(QVX_STORE_KB=$budget timed "store.$budget" "$QVX_BIN/qvx-storebench" "$RECORDS" 128) ||
      { echo "$out"; echo "store: failed with a budget of $budget KB"; exit 1; }
    # The whole job: every phase ran over every record.
    [ "$(echo "$out" | grep -cE " $RECORDS records +[0-9.]+ s$")" -eq 7 ] ||
      { echo "$out"; echo "store: a phase did not cover all $RECORDS records"; exit 1; }
  done
  echo "$out"
  note "load $(cut -d' ' -f1-3 /proc/loadavg); store s: $(col "store.$budget" 1); dd s: $(echo $(cat "dd.$budget"))"
  where=$([ $budget = 16384 ] && echo "16 MB budget" || echo "in memory")
  # Measured 7.4 in memory and 21 with the budget (load 13 on 2 cores).
  row "record store, $RECORDS records, $where" "$(median $(col "store.$budget" 1))" "$(median $(cat "dd.$budget"))" \
    s "dd 64K 2 writes+3 reads" "$(median $(col "store.$budget" 2))" "$([ $budget = 16384 ] && echo 31 || echo 11)"
done
exit $BENCH_STATUS
