#!/bin/sh
# "qvxfiler /COLOR;SORT" over a large board: 40 conferences x 20 DIRs x
# 2,000 entries (about 1.6 million DIR lines), every DIR file backed up,
# sorted by its own order, rewritten and colorized. Measured beside
# "LC_ALL=C sort" of the same DIR files, one sort per file as the filer
# does, in the same run; the ratio and the filer's peak memory are reported.
# Limit: the whole run within 20 times the plain sorts.
set -eu
: "${QVX_BIN:?QVX_BIN must name the folder of the binaries}"
T=$(mktemp -d /tmp/qvx-bench-color.XXXXXX)
trap 'rm -rf "$T"' EXIT INT TERM
"$QVX_BIN/qvx-mkboard" "$T/board" --conferences 40 --dirs 20 --entries 2000 --users 10 --nodes 2 \
  --disk-files 0 --no-zip-tool >/dev/null
H="$T/board/QVX"
files=$(find "$H" -name 'DIR[0-9]*' -o -name UPLOAD | grep -v 'G$' | sort)
count=$(echo "$files" | wc -l)
lines=$(cat $files | wc -l)

now() { date +%s.%N; }
start=$(now)
for f in $files; do LC_ALL=C sort "$f" > "$f.srt"; done
end=$(now)
sortsecs=$(awk "BEGIN { printf \"%.2f\", $end - $start }")
rm -f $(for f in $files; do echo "$f.srt"; done)

cd "$H"
export QVX_DRIVES="C=$T/board" QVX_TIME_SCALE=0
# The line store holds the defaults' "maximum number of lines" (1,000 unless
# set): a run that changes nothing creates QVXFILER.DEF, which then gets 5,000.
"$QVX_BIN/qvxfiler" /RETRY:0 </dev/null >/dev/null 2>&1
printf '\210\023' | dd of=QVXFILER.DEF bs=1 seek=3 conv=notrunc 2>/dev/null
start=$(now)
/usr/bin/time -v -o "$T/time" "$QVX_BIN/qvxfiler" "/COLOR;SORT" \
  </dev/null >"$T/out" 2>"$T/err" || { echo "filer_color: FAIL (exit $?: $(tail -3 "$T/err"))"; exit 1; }
end=$(now)
filersecs=$(awk "BEGIN { printf \"%.2f\", $end - $start }")
peak=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$T/time")
sorted=$(grep -c '^Sorting' "$T/out" || true)
colored=$(find "$H" -name 'DIR[0-9]*G' | wc -l)
ratio=$(awk "BEGIN { printf \"%.1f\", $filersecs / ($sortsecs > 0 ? $sortsecs : 0.01) }")
echo "filer_color: $count DIR files, $lines lines ($sorted sorted, $colored colour copies)"
echo "filer_color: /COLOR;SORT ${filersecs}s, LC_ALL=C sort ${sortsecs}s, ratio ${ratio}, peak memory ${peak} KB"
if awk "BEGIN { exit !($ratio < 20) }"; then
  echo "filer_color: PASS"
else
  echo "filer_color: FAIL (limit: 20 times the plain sorts)"
  exit 1
fi
