#!/bin/sh
# Runs every benchmark script in bench/ against the optimised build.
set -e
build=$(cd "${1:-build-release}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
export QVX_BIN="$build/bin" QVX_QUIET=1
status=0
for b in "$here"/*.bench.sh; do
  [ -f "$b" ] || continue
  echo "== $(basename "$b" .bench.sh)"
  sh "$b" || status=1
done
exit $status
