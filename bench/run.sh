#!/bin/sh
# Runs every benchmark script in bench/ against the optimised build and
# prints one table: measure, ours, baseline, ratio, peak memory, limit of the
# ratio, verdict. Each figure is the median of QVX_BENCH_RUNS runs (5) with
# ours and the baseline taken in turn. QVX_BENCH_ONLY=name,name runs a few.
# QVX_BENCH_GROWTH=1 adds the growth benches (*.growth.sh), which take
# longer. A script that prints no rows gets one from its exit code.
set -e
build=$(cd "${1:-build-release}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
export QVX_BIN="$build/bin" QVX_QUIET=1 QVX_BENCH_LIB="$here/lib.sh"
rows=$(mktemp /tmp/qvx-bench-rows.XXXXXX)
trap 'rm -f "$rows" "$rows.out"' EXIT INT TERM
status=0
growth=
[ "${QVX_BENCH_GROWTH:-0}" = 1 ] && growth="$here"/*.growth.sh
for b in "$here"/*.bench.sh $growth; do
  [ -f "$b" ] || continue
  name=$(basename "$b" .sh)
  name=${name%.bench}
  name=${name%.growth}
  case ",${QVX_BENCH_ONLY:-$name}," in *",$name,"*) ;; *) continue ;; esac
  echo "== $name"
  start=$(date +%s)
  rc=0
  sh "$b" > "$rows.out" 2>&1 || rc=$?
  grep -v '^@row	' "$rows.out" | sed 's/^/   /' || true
  if grep -q '^@row	' "$rows.out"; then
    grep '^@row	' "$rows.out" >> "$rows"
  else
    printf '@row\t%s\t-\t-\t-\t-\t-\t%s\n' "$name" "$([ $rc -eq 0 ] && echo PASS || echo FAIL)" >> "$rows"
  fi
  [ $rc -eq 0 ] || status=1
  echo "   ($(( $(date +%s) - start )) s)"
done
echo
awk -F '\t' '
  BEGIN { n = 1; r[1, 1] = "measure"; r[1, 2] = "ours"; r[1, 3] = "baseline"; r[1, 4] = "ratio"
          r[1, 5] = "peak memory"; r[1, 6] = "limit"; r[1, 7] = ""
          for (c = 1; c <= 7; c++) w[c] = length(r[1, c]) }
  { n++; for (c = 1; c <= 7; c++) { r[n, c] = $(c + 1); if (length($(c + 1)) > w[c]) w[c] = length($(c + 1)) } }
  END { for (i = 1; i <= n; i++) {
          line = sprintf("%-" w[1] "s", r[i, 1])
          for (c = 2; c <= 7; c++) line = line sprintf(c == 3 ? "  %-" w[c] "s" : "  %" w[c] "s", r[i, c])
          print line
          if (i == 1) { t = ""; for (c = 1; c <= 7; c++) t = t sprintf("%" (w[c] + (c > 1 ? 2 : 0)) "s", ""); gsub(/ /, "-", t); print t } } }' "$rows"
exit $status
