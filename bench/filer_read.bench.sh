#!/bin/sh
# Reading a 100,000-line DIR file into the line store (entries, secondary
# lines and text, activity indicator on), in turn with "LC_ALL=C sort" of the
# same file, which also reads every line into memory; and the system calls
# it takes, beside cat.
set -eu
. "$QVX_BENCH_LIB"
T=$(mktemp -d /tmp/qvx-bench.XXXXXX)
trap 'rm -rf "$T"' EXIT INT TERM
awk 'BEGIN {
  printf "Filename       Size      Date    Description of File Contents\r\n"
  for (i = 1; i < 100000; i++) {
    if (i % 10 == 0) printf "    | more about the file above, line %d\r\n", i
    else if (i % 97 == 0) printf "---------- Section %d ----------\r\n", i
    else printf "FILE%04d.ZIP %9d  %02d-%02d-%02d  Description of file number %d\r\n", i % 10000, i * 7, i % 12 + 1, i % 28 + 1, 80 + i % 20, i
  }
}' > "$T/BIGDIR"
cd "$T"
want=$(wc -l < BIGDIR)
export QVX_TIME_SCALE=0
i=0
while [ $i -lt "$RUNS" ]; do
  i=$((i + 1))
  start=$(now)
  LC_ALL=C sort BIGDIR > sorted
  echo "$(since "$start")" >> sort
  out=$(timed filer "$QVX_BIN/qvx-filerbench" "$T/BIGDIR" 200000) || { echo "filer_read: failed: $out"; exit 1; }
  lines=${out%% lines*}
  # The whole file, counted by wc.
  [ "$lines" -eq "$want" ] || { echo "filer_read: read $lines lines, the file has $want"; exit 1; }
  echo "$out" | sed 's/.* in \([0-9]*\) ms/\1/' >> ms
done
note "read ms (own clock): $(cat ms | tr '\n' ' '); load $(cut -d' ' -f1-3 /proc/loadavg)"
note "read s: $(col filer 1); sort s: $(echo $(cat sort))"
# Limits: 1.5 times the highest ratios measured (1.87 at load 6 on 2 cores,
# 1.18 at load 13; 0.245 calls).
row "DIR file read, 100000 lines" "$(median $(col filer 1))" "$(median $(cat sort))" s "sort" "$(median $(col filer 2))" 2.8
# The file system calls of the read (reads, writes, seeks, lock probes),
# beside cat of the same file: a buffered file goes in large blocks. The
# counts do not change from run to run.
calls() { awk '$NF ~ /^(read|pread64|write|pwrite64|lseek|fcntl)$/ { n += $4 } END { print n + 0 }' "$1"; }
strace -c -o ours.sc "$QVX_BIN/qvx-filerbench" "$T/BIGDIR" 200000 >/dev/null
strace -c -o cat.sc cat BIGDIR >/dev/null
note "system calls: $(awk '$NF ~ /^[a-z_0-9]+$/ && $4 ~ /^[0-9]+$/ { printf "%s %s, ", $NF, $4 }' ours.sc)"
row "DIR file read, 100000 lines: file system calls" "$(calls ours.sc)" "$(calls cat.sc)" calls "cat" - 0.37
exit $BENCH_STATUS
