#!/bin/sh
# "qvxfiler /SCAN" over a large board: 10 conferences x 10 DIRs x 1,100
# entries (over 100,000 DIR entries) and as many files on disk (empty ones)
# in the DIRs' download directories, with "Maximum number of files allowed
# in Scan" at its largest value. Measured beside "find | sort" of the same
# file names, in turn; the ratio and the filer's peak memory are reported.
# Limit: the whole scan within 40 times find and sort.
set -eu
. "$QVX_BENCH_LIB"
T=$(mktemp -d /tmp/qvx-bench-scan.XXXXXX)
trap 'rm -rf "$T"' EXIT INT TERM
"$QVX_BIN/qvx-mkboard" "$T/board" --conferences 9 --dirs 10 --entries 1100 --users 10 --nodes 2 \
  --disk-files 0 --no-zip-tool >/dev/null
H="$T/board/QVX"
F="$T/board/FILES"
# One empty file on disk for every entry of every DIR file, in the DIR's own
# download directory (C:\FILES\MAIN\D01\ and so on).
for list in "$H"/MAIN/DIR.LST "$H"/CONF*/DIR.LST; do
  n=1
  while dd if="$list" bs=96 skip=$((n - 1)) count=1 2>/dev/null | grep -q .; do
    rec=$(dd if="$list" bs=96 skip=$((n - 1)) count=1 2>/dev/null)
    dirfile=$(printf '%.30s' "$rec" | sed 's/ *$//; s/^C://; s/\\/\//g')
    dldir=$(printf '%s' "$rec" | cut -c31-60 | sed 's/ *$//; s/^C://; s/\\/\//g')
    mkdir -p "$T/board$dldir"
    (cd "$T/board$dldir" && tr -d '\r' < "$T/board$dirfile" |
      awk 'length($0) >= 30 && /^[A-Z0-9]/ && substr($0, 24, 8) ~ /^[0-9][0-9]-/ { print $1 }' | xargs -r touch)
    n=$((n + 1))
  done
done
files=$(find "$F" -type f | wc -l)
entries=$(cat "$H"/MAIN/DIR[0-9]* "$H"/CONF*/DIR[0-9]* | tr -d '\r' |
  awk 'length($0) >= 30 && /^[A-Z0-9]/ && substr($0, 24, 8) ~ /^[0-9][0-9]-/' | wc -l)

cd "$H"
export QVX_DRIVES="C=$T/board" QVX_TIME_SCALE=0
"$QVX_BIN/qvxfiler" /RETRY:0 </dev/null >/dev/null 2>&1
printf '\377\377' | dd of=QVXFILER.DEF bs=1 seek=141 conv=notrunc 2>/dev/null
i=0
while [ $i -lt "$RUNS" ]; do
  i=$((i + 1))
  start=$(now)
  find "$F" -type f -printf '%f\n' | LC_ALL=C sort > "$T/names"
  echo "$(since "$start")" >> "$T/find"
  timed "$T/filer" "$QVX_BIN/qvxfiler" /SCAN </dev/null >"$T/out" 2>"$T/err" ||
    { echo "filer_scan: FAIL (exit $?: $(tail -3 "$T/out"))"; exit 1; }
  grep -q "Scan complete" "$T/out" || { echo "filer_scan: FAIL ($(tail -1 "$T/out"))"; exit 1; }
done
note "$files files on disk, $entries DIR entries, report $(wc -l < ANALYSIS.RPT) lines"
row "/SCAN, $entries entries" "$(median $(col "$T/filer" 1))" "$(median $(cat "$T/find"))" s "find | sort" \
  "$(median $(col "$T/filer" 2))" 40
exit $BENCH_STATUS
