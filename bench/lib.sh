# Shared by the benchmark scripts: repeated runs, medians, peak memory, and
# the rows bench/run.sh gathers into one table. A row fails only when its
# ratio to the baseline measured beside it is over the row's limit.
: "${QVX_BIN:?QVX_BIN must name the folder of the binaries}"
RUNS=${QVX_BENCH_RUNS:-5}
BENCH_STATUS=0

now() { date +%s.%N; }
# since START: seconds from START to now
since() { awk -v s="$1" -v e="$(now)" 'BEGIN { printf "%.4f", e - s }'; }
# median VALUE...: the median (mean of the middle two for an even count)
median() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 }
    END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
# timed FILE COMMAND...: runs COMMAND, appends "seconds peak-KB" to FILE;
# the exit code is COMMAND's.
timed() {
  out=$1; shift
  t0=$(now)
  rc=0
  /usr/bin/time -f '%M' -o "$out.last" "$@" || rc=$?
  echo "$(since "$t0") $(tail -1 "$out.last")" >> "$out"
  return $rc
}
# cpsync FROM TO LOG: the baseline of a users-file rewrite, a copy made
# and synced to disk; appends its seconds to LOG.
cpsync() {
  rm -f "$2"
  sync
  t0=$(now)
  cp "$1" "$2" && sync "$2"
  echo "$(since "$t0")" >> "$3"
}
# col FILE N: column N of every line of FILE, on one line
col() { awk -v n="$2" '{ printf "%s ", $n }' "$1"; }
# note TEXT: a line of detail printed above the table
note() { echo "$*"; }
# row MEASURE OURS BASELINE UNIT BASELINE-NAME PEAK-KB LIMIT: one table row.
# OURS and BASELINE are medians in UNIT; ratio = OURS / BASELINE, checked
# against LIMIT. A BASELINE of "-" makes a row for information only.
row() {
  if [ "$3" = - ]; then
    ratio=- verdict=info
  else
    ratio=$(awk -v a="$2" -v b="$3" 'BEGIN { printf "%.3g", a / (b > 0 ? b : 1e-9) }')
    if awk -v r="$ratio" -v l="$7" 'BEGIN { exit !(r <= l) }'; then verdict=PASS; else verdict=FAIL; BENCH_STATUS=1; fi
  fi
  printf '@row\t%s\t%s %s\t%s\t%s\t%s\t%s\t%s\n' "$1" "$2" "$4" \
    "$([ "$3" = - ] && echo - || echo "$3 $4 $5")" "$ratio" \
    "$([ "$6" = - ] && echo - || echo "$(( $6 / 1024 )) MB")" "$([ "$3" = - ] && echo - || echo "$7")" "$verdict"
}
