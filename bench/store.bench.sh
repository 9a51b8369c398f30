#!/bin/sh
# The record store with 500,000 records, all in memory and then with a 16 MB
# budget so most records go to virtdisk.$$$: every phase (append, reads,
# deletes and inserts at the front and in the middle) must stay well under
# a few seconds, since order changes move table entries only.
set -eu
: "${QVX_BIN:?QVX_BIN must name the folder of the binaries}"
RECORDS=${QVX_BENCH_RECORDS:-500000}
LIMIT_S=${QVX_BENCH_STORE_LIMIT:-30}
T=$(mktemp -d /tmp/qvx-bench.XXXXXX)
trap 'rm -rf "$T"' EXIT INT TERM
cd "$T"

status=0
for budget in 262144 16384; do
  out=$(QVX_STORE_KB=$budget "$QVX_BIN/qvx-storebench" "$RECORDS" 128) || {
    echo "$out"; echo "store: FAIL (budget $budget KB)"; status=1; continue; }
  echo "$out"
  total=$(echo "$out" | sed -n 's/.*total \([0-9.]*\) s/\1/p')
  if awk -v t="$total" -v l="$LIMIT_S" 'BEGIN { exit !(t < l) }'; then
    echo "store: ${total} s with a budget of $budget KB: PASS"
  else
    echo "store: ${total} s with a budget of $budget KB: FAIL (limit $LIMIT_S s)"
    status=1
  fi
done
exit $status
