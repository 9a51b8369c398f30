#!/bin/sh
# Reading a 100,000-line DIR file into the line store (entries, secondary
# lines and text, activity indicator on) must take well under a second:
# limit 500 ms.
set -eu
: "${QVX_BIN:?QVX_BIN must name the folder of the binaries}"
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
out=$(QVX_TIME_SCALE=0 "$QVX_BIN/qvx-filerbench" "$T/BIGDIR" 200000) || { echo "filer_read: FAIL ($out)"; exit 1; }
lines=${out%% lines*}
ms=$(echo "$out" | sed 's/.* in \([0-9]*\) ms/\1/')
if [ "$lines" -ne 100000 ]; then
  echo "filer_read: FAIL (read $lines lines, expected 100000)"
  exit 1
fi
if [ "$ms" -lt 500 ]; then
  echo "filer_read: 100000 lines in ${ms} ms: PASS"
else
  echo "filer_read: 100000 lines in ${ms} ms: FAIL (limit 500 ms)"
  exit 1
fi
