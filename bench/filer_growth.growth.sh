#!/bin/sh
# How "qvxfiler /COLOR;SORT" grows with the board: at about 0.5, 1 and 2
# million lines in 861 DIR files (500, 1,000 and 2,000 entries in each of the
# 20 DIRs of 40 conferences and the main board), and at 231, 441 and 861 DIR
# files of 2,000 entries (10, 20 and 40 conferences). Each point is the
# median of the runs, in turn with "LC_ALL=C sort" of each DIR file
# (bench/colorpass.sh). Two more rows say whether the growth is linear: the
# time at the largest point over the time at the smallest, against the
# lines (or DIR files) between them; a ratio of 1.0 is linear.
# QVX_BENCH_GROWTH=1 adds this to "make bench"; "make bench-growth" runs it
# alone.
set -eu
. "$QVX_BENCH_LIB"
. "$(dirname "$QVX_BENCH_LIB")/checkpass.sh"
. "$(dirname "$QVX_BENCH_LIB")/colorpass.sh"
T=$(mktemp -d /tmp/qvx-bench-growth.XXXXXX)
trap 'rm -rf "$T"' EXIT INT TERM

# point NAME CONFERENCES ENTRIES: one row; keeps the median time, the lines
# and the DIR files in t_NAME, l_NAME and n_NAME.
point() {
  mkdir "$T/$1"
  colorpass "$T/$1" "$2" "$3" 0
  s=$(median $(col "$T/$1/filer" 1))
  eval "t_$1=$s l_$1=$lines n_$1=$count"
  note "$count DIR files, $lines lines: /COLOR;SORT s: $(col "$T/$1/filer" 1); sort loop s: $(col "$T/$1/sort" 1)"
  note "  $(awk -v s="$s" -v l="$lines" -v n="$count" 'BEGIN { printf "%.2f us per line, %.2f ms per DIR file", s * 1e6 / l, s * 1e3 / n }')"
  row "/COLOR;SORT, $count DIR files, $lines lines" "$s" "$(median $(cat "$T/$1/sort"))" s "sort per file" \
    "$(median $(col "$T/$1/filer" 2))" 1.0
}
point l05 40 500
point l1 40 1000
point l2 40 2000
point f231 10 2000
point f441 20 2000

# grows MEASURE T1 T2 N1 N2 WHAT: time T2/T1 against size N2/N1.
grows() {
  row "$1" "$(awk -v a="$2" -v b="$3" 'BEGIN { printf "%.3f", b / a }')" \
    "$(awk -v a="$4" -v b="$5" 'BEGIN { printf "%.3f", b / a }')" x "$6" - 1.3
}
grows "/COLOR;SORT growth, $l_l05 to $l_l2 lines" "$t_l05" "$t_l2" "$l_l05" "$l_l2" "more lines"
grows "/COLOR;SORT growth, $n_f231 to $n_l2 DIR files" "$t_f231" "$t_l2" "$n_f231" "$n_l2" "more DIR files"
exit $BENCH_STATUS
