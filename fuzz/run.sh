#!/bin/sh
# Runs every fuzz target for SECONDS seconds from its seed corpus, with what
# earlier runs found kept in the build folder. An input that makes a target
# fail is written to fuzz/crashes/TARGET/ in the repository, where the tests
# replay it from then on. Prints the executions per target; exit 1 when a
# target failed.
set -u
# Absolute: the targets work in a scratch folder of their own.
bin=$(cd "$1" && pwd)
seconds=${2:-60}
src=$(cd "$(dirname "$0")" && pwd)
status=0
for t in "$bin"/fuzz_*; do
  name=${t##*/fuzz_}
  work="$bin/corpus/$name"
  mkdir -p "$work" "$src/crashes/$name"
  log="$bin/$name.log"
  "$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$src/crashes/$name/" "$work" "$src/corpus/$name" >"$log" 2>&1
  rc=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if [ $rc -eq 0 ]; then
    printf '%-12s %12s executions in %ss, no failure\n' "$name" "${runs:-?}" "$seconds"
  else
    printf '%-12s %12s executions: FAILED (exit %d), see %s and fuzz/crashes/%s\n' "$name" "${runs:-?}" $rc "$log" "$name"
    status=1
  fi
done
exit $status
