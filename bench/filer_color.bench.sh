#!/bin/sh
# "qvxfiler /COLOR;SORT" over a large board: 40 conferences x 20 DIRs x
# 2,000 entries (about 1.6 million DIR lines), every DIR file backed up,
# sorted by its own order, rewritten and colorized, as a nightly cron job
# does it. In turn with two baselines on the same DIR files: "LC_ALL=C sort"
# of each file, one process per file, and the I/O floor (each file read once
# and written three times with cat - backup, sorted file, colour copy - then
# sync). The board is put back as generated before every run.
# QVX_BENCH_CONFERENCES and QVX_BENCH_ENTRIES change its size.
set -eu
. "$QVX_BENCH_LIB"
T=$(mktemp -d /tmp/qvx-bench-color.XXXXXX)
trap 'rm -rf "$T"' EXIT INT TERM
"$QVX_BIN/qvx-mkboard" "$T/board" --conferences "${QVX_BENCH_CONFERENCES:-40}" --dirs 20 \
  --entries "${QVX_BENCH_ENTRIES:-2000}" --users 10 --nodes 2 --disk-files 0 --no-zip-tool >/dev/null
H="$T/board/QVX"
export QVX_DRIVES="C=$T/board" QVX_TIME_SCALE=0
# The line store holds the defaults' "maximum number of lines" (1,000 unless
# set): a run that changes nothing creates QVXFILER.DEF, which then gets 5,000.
(cd "$H" && "$QVX_BIN/qvxfiler" /RETRY:0 </dev/null >/dev/null 2>&1) || true
printf '\210\023' | dd of="$H/QVXFILER.DEF" bs=1 seek=3 conv=notrunc 2>/dev/null
cp -a "$H" "$T/pristine"
files=$(cd "$H" && find . -name 'DIR[0-9]*' -o -name UPLOAD | grep -v 'G$' | sort)
count=$(echo "$files" | wc -l)
lines=$(cd "$H" && cat $files | wc -l)
mb=$(cd "$H" && cat $files | wc -c | awk '{ printf "%d", $1 / 1048576 }')

i=0
while [ $i -lt "$RUNS" ]; do
  i=$((i + 1))
  cd "$H"
  sync
  start=$(now)
  for f in $files; do LC_ALL=C sort "$f" > "$f.srt"; done
  echo "$(since "$start")" >> "$T/sort"
  rm -f $(for f in $files; do echo "$f.srt"; done)
  sync
  start=$(now)
  for f in $files; do cat "$f" | tee "$f.w1" "$f.w2" > "$f.w3"; done
  sync
  echo "$(since "$start")" >> "$T/floor"
  rm -f $(for f in $files; do echo "$f.w1 $f.w2 $f.w3"; done)
  sync
  timed "$T/filer" "$QVX_BIN/qvxfiler" "/COLOR;SORT" </dev/null >"$T/out" 2>"$T/err" ||
    { echo "filer_color: /COLOR;SORT failed: $(tail -3 "$T/err")"; exit 1; }
  sorted=$(grep -c '^Sorting' "$T/out" || true)
  colored=$(find "$H" -name 'DIR[0-9]*G' | wc -l)
  cd "$T"
  rm -rf "$H"
  cp -a "$T/pristine" "$H"
done
note "$count DIR files, $lines lines, $mb MB ($sorted sorted, $colored colour copies)"
note "/COLOR;SORT s: $(col "$T/filer" 1); sort loop s: $(col "$T/sort" 1); I/O floor s: $(col "$T/floor" 1)"
filer=$(median $(col "$T/filer" 1))
peak=$(median $(col "$T/filer" 2))
row "/COLOR;SORT, $lines lines" "$filer" "$(median $(cat "$T/sort"))" s "sort per file" "$peak" 1.0
row "/COLOR;SORT, $lines lines" "$filer" "$(median $(cat "$T/floor"))" s "I/O floor" "$peak" 2.0
exit $BENCH_STATUS
