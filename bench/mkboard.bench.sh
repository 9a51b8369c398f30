#!/bin/sh
# Generating a board: 10 conferences x 20 DIRs x 2,000 entries (420,000
# listed files) and 25,000 users, a quarter of the large board of the batch
# pass (QVX_BENCH_MKBOARD_CONFERENCES=40 and QVX_BENCH_MKBOARD_USERS=100000
# make it that board). Twenty entries
# per DIR get a file on disk; a file for every entry would be millions of
# files and gigabytes. In turn with "cp -r" of the board generated, which
# writes the same bytes.
set -eu
. "$QVX_BENCH_LIB"
CONFS=${QVX_BENCH_MKBOARD_CONFERENCES:-10}
USERS=${QVX_BENCH_MKBOARD_USERS:-25000}
T=$(mktemp -d /tmp/qvx-bench-mkboard.XXXXXX)
trap 'rm -rf "$T"' EXIT INT TERM
i=0
while [ $i -lt "$RUNS" ]; do
  i=$((i + 1))
  timed "$T/mk" "$QVX_BIN/qvx-mkboard" "$T/board" --conferences "$CONFS" --dirs 20 --entries 2000 --users "$USERS" \
    --nodes 99 --disk-files 20 >"$T/out"
  sync
  start=$(now)
  cp -r "$T/board" "$T/copy"
  sync
  echo "$(since "$start")" >> "$T/cp"
  size=$(du -sh "$T/board" | cut -f1)
  rm -rf "$T/board" "$T/copy"
done
note "board of $size"
# The generator computes every archive, index and listing it writes, where cp -r only
# moves bytes: 13 times the copy was measured on a loaded machine, at both sizes.
row "qvx-mkboard, ${CONFS}x20x2000 entries, $USERS users" "$(median $(col "$T/mk" 1))" "$(median $(cat "$T/cp"))" s \
  "cp -r" "$(median $(col "$T/mk" 2))" 30
exit $BENCH_STATUS
