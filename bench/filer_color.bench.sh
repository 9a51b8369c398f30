#!/bin/sh
# "qvxfiler /COLOR;SORT" over a large board: 40 conferences x 20 DIRs x
# 2,000 entries (about 2 million DIR lines in 861 DIR files), every DIR file
# backed up, sorted by its own order, rewritten and colorized, as a nightly
# cron job does it. In turn with "LC_ALL=C sort" of each file (with both
# processors, and both pinned to one) and the one-process I/O floor
# (bench/colorpass.sh); every run is checked (bench/checkpass.sh).
# QVX_BENCH_CONFERENCES and QVX_BENCH_ENTRIES change its size; the growth
# over sizes is bench/filer_growth.growth.sh.
set -eu
. "$QVX_BENCH_LIB"
. "$(dirname "$QVX_BENCH_LIB")/checkpass.sh"
. "$(dirname "$QVX_BENCH_LIB")/colorpass.sh"
T=$(mktemp -d /tmp/qvx-bench-color.XXXXXX)
trap 'rm -rf "$T"' EXIT INT TERM
colorpass "$T" "${QVX_BENCH_CONFERENCES:-40}" "${QVX_BENCH_ENTRIES:-2000}" 1
note "$count DIR files, $lines lines, $mb MB ($sorted sorted, $colored colour copies); load $(cut -d' ' -f1-3 /proc/loadavg)"
note "/COLOR;SORT s: $(col "$T/filer" 1); sort loop s: $(col "$T/sort" 1)"
note "one processor: /COLOR;SORT s: $(col "$T/filer1" 1); sort loop s: $(col "$T/sort1" 1); I/O floor s: $(col "$T/floor" 1)"
filer=$(median $(col "$T/filer" 1))
filer1=$(median $(col "$T/filer1" 1))
row "/COLOR;SORT, $lines lines, one processor" "$filer1" "$(median $(cat "$T/sort1"))" s "sort per file" \
  "$(median $(col "$T/filer1" 2))" 1.0
row "/COLOR;SORT, $lines lines" "$filer" "$(median $(cat "$T/sort"))" s "sort per file" "$(median $(col "$T/filer" 2))" 0.6
row "/COLOR;SORT, $lines lines" "$filer" "$(median $(cat "$T/floor"))" s "I/O floor" "$(median $(col "$T/filer" 2))" 1.3
exit $BENCH_STATUS
