#!/bin/sh
# "qvxfiler /COLOR;SORT" over a large board: 40 conferences x 20 DIRs x
# 2,000 entries (about 2 million DIR lines in 861 DIR files), every DIR file
# backed up, sorted by its own order, rewritten and colorized, as a nightly
# cron job does it. In turn with two baselines on the same DIR files:
# "LC_ALL=C sort" of each file and the I/O floor (bench/colorpass.sh).
# QVX_BENCH_CONFERENCES and QVX_BENCH_ENTRIES change its size; the growth
# over sizes is bench/filer_growth.growth.sh.
set -eu
. "$QVX_BENCH_LIB"
. "$(dirname "$QVX_BENCH_LIB")/colorpass.sh"
T=$(mktemp -d /tmp/qvx-bench-color.XXXXXX)
trap 'rm -rf "$T"' EXIT INT TERM
colorpass "$T" "${QVX_BENCH_CONFERENCES:-40}" "${QVX_BENCH_ENTRIES:-2000}" 1
note "$count DIR files, $lines lines, $mb MB ($sorted sorted, $colored colour copies)"
note "/COLOR;SORT s: $(col "$T/filer" 1); sort loop s: $(col "$T/sort" 1); I/O floor s: $(col "$T/floor" 1)"
filer=$(median $(col "$T/filer" 1))
peak=$(median $(col "$T/filer" 2))
row "/COLOR;SORT, $lines lines" "$filer" "$(median $(cat "$T/sort"))" s "sort per file" "$peak" 1.0
row "/COLOR;SORT, $lines lines" "$filer" "$(median $(cat "$T/floor"))" s "I/O floor" "$peak" 2.0
exit $BENCH_STATUS
