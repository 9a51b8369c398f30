#!/bin/sh
# "qvxfiler /LIST;HTML" over a large board: 40 conferences x 20 DIRs x 2,000
# entries (about 2 million DIR lines in 861 DIR files), the files list and
# its web page QVXFILES.HTM in one run, in turn with "/LIST" alone on the
# same board. Each run's output is checked: the list is the same bytes in
# both, and the page names as many files as the list holds entries.
# Limit: the run with the page within 6 times the list alone (measured
# about 4.4 on a loaded two-core machine).
set -eu
. "$QVX_BENCH_LIB"
T=$(mktemp -d /tmp/qvx-bench-listpage.XXXXXX)
trap 'rm -rf "$T"' EXIT INT TERM
"$QVX_BIN/qvx-mkboard" "$T/board" --conferences "${QVX_BENCH_CONFERENCES:-40}" --dirs 20 \
  --entries "${QVX_BENCH_ENTRIES:-2000}" --users 10 --nodes 2 --disk-files 0 --no-zip-tool >/dev/null
H="$T/board/QVX"
cd "$H"
export QVX_DRIVES="C=$T/board" QVX_TIME_SCALE=0
i=0
while [ $i -lt "$RUNS" ]; do
  i=$((i + 1))
  rm -f QVXFILES.LST QVXFILES.HTM
  sync
  timed "$T/list" "$QVX_BIN/qvxfiler" /LIST </dev/null >"$T/out" 2>&1 || { echo "/LIST failed: $(tail -3 "$T/out")"; exit 1; }
  mv QVXFILES.LST "$T/list.lst"
  sync
  timed "$T/page" "$QVX_BIN/qvxfiler" '/LIST;HTML' </dev/null >"$T/out" 2>&1 ||
    { echo "/LIST;HTML failed: $(tail -3 "$T/out")"; exit 1; }
  cmp -s QVXFILES.LST "$T/list.lst" || { echo "the list differs with the page"; exit 1; }
  files=$(sed -n 's/^QVXFILES.HTM created: \([0-9]*\) files$/\1/p' "$T/out")
  [ -n "$files" ] && tail -c 8 QVXFILES.HTM | grep -q '</html>' || { echo "no whole page: $(tail -3 "$T/out")"; exit 1; }
done
lines=$(wc -l < QVXFILES.LST)
entries=$(tr -d '\r' < QVXFILES.LST |
  awk 'length($0) >= 30 && /^[^ ]/ && substr($0, 24, 8) ~ /^([0-9][0-9]-[0-9][0-9]-[0-9][0-9]|OFF-LINE|DELETED )$/' | wc -l)
[ "$files" -eq "$entries" ] || { echo "the page names $files files, the list holds $entries entries"; exit 1; }
note "$lines lines, $entries entries; list $(($(wc -c < QVXFILES.LST) / 1048576)) MB, page $(($(wc -c < QVXFILES.HTM) / 1048576)) MB"
note "/LIST;HTML s: $(col "$T/page" 1); /LIST s: $(col "$T/list" 1)"
row "/LIST;HTML, $lines lines" "$(median $(col "$T/page" 1))" "$(median $(col "$T/list" 1))" s "/LIST" \
  "$(median $(col "$T/page" 2))" 6
exit $BENCH_STATUS
