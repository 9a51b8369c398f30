#!/bin/sh
# qvxdiag --report on a large board: 40 conferences x 20 DIRs and 100,000
# users (65,535 of them reachable through the indexes). In turn with cat of
# the files the report reads: the users file, the name indexes, the
# configuration and the list files it names. A report without one of its
# sections fails the row, however fast it was.
set -eu
. "$QVX_BENCH_LIB"
T=$(mktemp -d /tmp/qvx-bench-diag.XXXXXX)
trap 'rm -rf "$T"' EXIT INT TERM
"$QVX_BIN/qvx-mkboard" "$T/board" --conferences 40 --dirs 20 --entries 10 --users 100000 \
  --disk-files 1 >/dev/null
cd "$T/board/QVX"
export QVX_DRIVES="C=$T/board" QVX_COM1="$T/none" QVX_COM2="$T/none"
# The list files of every conference block (33 lines): doors, BLT, script,
# DIR and download path lists, as host paths on drive C.
awk -v root="$T/board/" '{ sub(/\r$/, "") }
  (NR - 1) % 33 + 1 ~ /^(22|25|28|31|33)$/ && $0 != "" {
    p = $0; sub(/^[Cc]:\\/, root, p); gsub(/\\/, "/", p); print p }' CNAMES | sort -u > "$T/lists"
set -- USERS INDEX/* quorvex.dat CNAMES PWRD FSEC UPSEC QVXPROT.DAT
while read -r f; do [ -f "$f" ] && set -- "$@" "$f"; done < "$T/lists"
i=0
while [ $i -lt "$RUNS" ]; do
  i=$((i + 1))
  start=$(now)
  cat "$@" > /dev/null
  echo "$(since "$start")" >> "$T/cat"
  rm -f DIAG.TXT
  timed "$T/diag" "$QVX_BIN/qvxdiag" --report "$T/board/QVX/DIAG.TXT" </dev/null >/dev/null ||
    { echo "qvxdiag --report failed"; exit 1; }
done
for section in "Version of QUORVEX.DAT" "Main Board Configuration Files" "Analysis Section:" \
  "Checking the parameters inside QVXPROT.DAT:" "Scanning Users File:" "Checking Indexes:" \
  "Indexes are out-of-synch."; do
  grep -qF "$section" DIAG.TXT || { echo "the report lacks \"$section\""; exit 1; }
done
note "$(wc -l < DIAG.TXT) report lines; $# files read, $(cat "$@" | wc -c) bytes"
row "qvxdiag --report, 100000 users" "$(median $(col "$T/diag" 1))" "$(median $(cat "$T/cat"))" s \
  "cat of its files" "$(median $(col "$T/diag" 2))" 7.5
exit $BENCH_STATUS
