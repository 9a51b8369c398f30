#!/bin/sh
# Making the 26 name indexes for 65,000 users (near the 65,535 the record
# numbers allow) with qvxsm /INDE, in turn with a copy of the users file
# flushed to disk (the indexes are flushed before they take their names):
# the ratio and qvxsm's peak memory. Every run is checked, or the row fails:
# each entry leads to a record of that name, each file in name order, every
# indexable user in it, and the users file untouched.
set -eu
. "$QVX_BENCH_LIB"
E2E=$(cd "$(dirname "$QVX_BENCH_LIB")/../tests/e2e" && pwd)
USERS=${QVX_BENCH_USERS:-65000}
T=$(mktemp -d /tmp/qvx-bench-index.XXXXXX)
trap 'rm -rf "$T"' EXIT INT TERM
"$QVX_BIN/qvx-mkboard" "$T/board" --conferences 1 --dirs 1 --entries 1 --users "$USERS" >/dev/null
H="$T/board/QVX"
cp "$H/USERS" "$T/start"

i=0
while [ $i -lt "$RUNS" ]; do
  i=$((i + 1))
  cpsync "$T/start" "$T/copy" "$T/cpsync"
  # From no indexes at all, so that a run that writes nothing cannot pass.
  rm -f "$H/INDEX/"*
  sync
  (cd "$H" && QVX_DRIVES="C=$T/board" timed "$T/sm" "$QVX_BIN/qvxsm" /INDE </dev/null >/dev/null 2>"$T/err") ||
    { echo "qvxsm /INDE failed: $(cat "$T/err")"; exit 1; }
  cmp -s "$H/USERS" "$T/start" || { echo "qvxsm /INDE changed the users file"; exit 1; }
  python3 "$E2E/userindex.py" --complete "$H/USERS" "$H/INDEX" >"$T/check" ||
    { echo "qvxsm /INDE: the indexes disagree with the users file: $(head -3 "$T/check")"; exit 1; }
done
entries=$(cat "$H/INDEX/"qvxndx.? | wc -c)
note "index: $USERS users, $((entries / 27)) entries; runs of qvxsm /INDE: $(echo $(col "$T/sm" 1)) s"
row "qvxsm /INDE, $USERS users" "$(median $(col "$T/sm" 1))" "$(median $(cat "$T/cpsync"))" s "cp and sync" \
  "$(median $(col "$T/sm" 2))" 2
exit $BENCH_STATUS
