#!/bin/sh
# "qvxfiler /SCAN" over a large board: 10 conferences x 10 DIRs x 1,100
# entries (over 100,000 DIR entries) and about as many files on disk (empty
# ones) in the DIRs' download directories, with "Maximum number of files
# allowed in Scan" at its largest value. Every 97th entry gets no file and
# every folder gets files no DIR lists, so each section of the report has
# work to show. Each run's report is checked against one worked out here with
# find, awk and sort: the names in every section must be those. Measured in
# turn with "find | sort" of the same file names; the median of the runs.
# The limit is on CPU time (user and system, every process of the pipeline):
# on two cores shared with other work, the wall time of one process against
# a pipeline of two measures the scheduler as much as the program. The wall
# times are shown in a row of their own. Limit: 3 times find | sort (2.85
# measured at load 13 on 2 cores, 3.28 at load 6; 12.6 in wall time before
# the scan sorted keys in memory).
set -eu
. "$QVX_BENCH_LIB"
T=$(mktemp -d /tmp/qvx-bench-scan.XXXXXX)
trap 'rm -rf "$T"' EXIT INT TERM
"$QVX_BIN/qvx-mkboard" "$T/board" --conferences 9 --dirs 10 --entries 1100 --users 10 --nodes 2 \
  --disk-files 0 --no-zip-tool >/dev/null
H="$T/board/QVX"
F="$T/board/FILES"
# A file on disk for the entries of every DIR file, in the DIR's own
# download directory (C:\FILES\MAIN\D01\ and so on), less every 97th; and
# five files in each that no DIR lists.
for list in "$H"/MAIN/DIR.LST "$H"/CONF*/DIR.LST; do
  n=1
  while dd if="$list" bs=96 skip=$((n - 1)) count=1 2>/dev/null | grep -q .; do
    rec=$(dd if="$list" bs=96 skip=$((n - 1)) count=1 2>/dev/null)
    dirfile=$(printf '%.30s' "$rec" | sed 's/ *$//; s/^C://; s/\\/\//g')
    dldir=$(printf '%s' "$rec" | cut -c31-60 | sed 's/ *$//; s/^C://; s/\\/\//g')
    mkdir -p "$T/board$dldir"
    (cd "$T/board$dldir" && tr -d '\r' < "$T/board$dirfile" |
      awk 'length($0) >= 30 && /^[A-Z0-9]/ && substr($0, 24, 8) ~ /^[0-9][0-9]-/ && NR % 97 { print $1 }' |
      xargs -r touch && touch EXTRA1.DAT EXTRA2.DAT "X$n.TXT" "Y$n.TXT" "Z$n.TXT")
    n=$((n + 1))
  done
done

# reference: the names each section of the report must hold, one a line,
# sorted, worked out from the files on disk and the listings the report
# says it read (the upload listings are the configuration's choice; every
# DIR file of DIR.LST must be among them). An entry kept off line or marked
# deleted is listed all the same.
reference() {
  find "$F" -type f -printf '%f\n' | tr a-z A-Z | LC_ALL=C sort > "$T/disk"
  tr -d '\r' < ANALYSIS.RPT | awk '/^DIR files scanned/ { s = 1; next } s && /^$/ { exit } s && /^C:/' |
    sed 's/^C://; s/\\/\//g' > "$T/listings"
  for f in "$H"/MAIN/DIR[0-9]* "$H"/CONF*/DIR[0-9]*; do
    grep -qx "${f#"$T/board"}" "$T/listings" || { echo "filer_scan: FAIL ($f was not scanned)"; exit 1; }
  done
  sed "s|^|$T/board|" "$T/listings" | tr '\n' '\0' | xargs -0 cat | tr -d '\r' |
    awk 'length($0) >= 30 && /^[A-Za-z0-9]/ && substr($0, 24, 8) ~ /^([0-9][0-9]-|OFF-LINE|DELETED)/ {
      print toupper($1) }' | LC_ALL=C sort > "$T/listed"
  files=$(wc -l < "$T/disk")
  entries=$(wc -l < "$T/listed")
  LC_ALL=C join -v1 "$T/listed" "$T/disk" > "$T/ref.1"
  LC_ALL=C uniq -D "$T/disk" > "$T/ref.2"
  LC_ALL=C join -v2 "$T/listed" "$T/disk" > "$T/ref.3"
  LC_ALL=C uniq -D "$T/listed" > "$T/ref.4"
  for s in 1 2 3 4; do
    [ -s "$T/ref.$s" ] || { echo "filer_scan: the board gives section $s nothing to report"; exit 1; }
  done
}
# check: the report's four sections against the reference.
check() {
  awk -v t="$T" '/^Files listed in DIR files but missing from Disk/ { s = 1; next }
    /^Duplicate Files found in Disk subdirectories/ { s = 2; next }
    /^Files found on Disk but missing from DIR files/ { s = 3; next }
    /^Duplicate Files found in DIR files/ { s = 4; next }
    s && /^[A-Za-z0-9]/ && !/^---/ { print toupper($1) > (t "/got." s) }' ANALYSIS.RPT
  for s in 1 2 3 4; do
    touch "$T/got.$s"
    LC_ALL=C sort -o "$T/got.$s" "$T/got.$s"
    # A pair lists a name twice; a name three times is two pairs.
    if [ $s = 2 ] || [ $s = 4 ]; then
      LC_ALL=C uniq -c "$T/ref.$s" | awk '{ for (i = 1; i < 2 * ($1 - 1); i++) print $2; print $2 }' |
        LC_ALL=C sort > "$T/want.$s"
    else
      cp "$T/ref.$s" "$T/want.$s"
    fi
    cmp -s "$T/got.$s" "$T/want.$s" ||
      { echo "filer_scan: FAIL (section $s of the report differs: $(diff "$T/want.$s" "$T/got.$s" | head -3 | tr '\n' ' '))"; exit 1; }
    rm -f "$T/got.$s"
  done
}

cd "$H"
export QVX_DRIVES="C=$T/board" QVX_TIME_SCALE=0
"$QVX_BIN/qvxfiler" /RETRY:0 </dev/null >/dev/null 2>&1
printf '\377\377' | dd of=QVXFILER.DEF bs=1 seek=141 conv=notrunc 2>/dev/null
# cpu FILE COMMAND...: runs COMMAND, appends "cpu-seconds wall-seconds
# peak-KB" to FILE. The CPU (user and system, to the millisecond) is that of
# every process the command ran, a pipeline's included.
cpu() {
  out=$1; shift
  rc=0
  bash -c 'TIMEFORMAT="%3U %3S %3R"; time /usr/bin/time -f %M -o "$0.kb" "$@" 2>"$0.err2"' \
    "$out" "$@" 2>"$out.last" || rc=$?
  echo "$(awk '{ printf "%.3f %s", $1 + $2, $3 }' "$out.last") $(tail -1 "$out.kb")" >> "$out"
  return $rc
}
i=0
while [ $i -lt "$RUNS" ]; do
  i=$((i + 1))
  cpu "$T/find" sh -c "find '$F' -type f -printf '%f\n' | LC_ALL=C sort > '$T/names'"
  rm -f ANALYSIS.RPT
  cpu "$T/filer" "$QVX_BIN/qvxfiler" /SCAN </dev/null >"$T/out" 2>"$T/err" ||
    { echo "filer_scan: FAIL (exit $?: $(tail -3 "$T/out"))"; exit 1; }
  grep -q "Scan complete" "$T/out" || { echo "filer_scan: FAIL ($(tail -1 "$T/out"))"; exit 1; }
  [ $i -gt 1 ] || reference
  check
done
note "$files files on disk, $entries DIR entries, report $(wc -l < ANALYSIS.RPT) lines ($(wc -l < "$T/ref.1") missing," \
  "$(wc -l < "$T/ref.3") unlisted), checked each run; load $(cut -d' ' -f1-3 /proc/loadavg)"
note "/SCAN CPU s: $(col "$T/filer" 1), wall s: $(col "$T/filer" 2); find | sort CPU s: $(col "$T/find" 1), wall s: $(col "$T/find" 2)"
row "/SCAN, $entries entries, CPU" "$(median $(col "$T/filer" 1))" "$(median $(col "$T/find" 1))" s "find | sort" \
  "$(median $(col "$T/filer" 3))" 3
row "/SCAN, $entries entries, wall (find | sort $(median $(col "$T/find" 2)) s)" "$(median $(col "$T/filer" 2))" - s "" \
  "$(median $(col "$T/filer" 3))" -
exit $BENCH_STATUS
