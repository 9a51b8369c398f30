# Generating a large board: 40 conferences x 20 DIRs x 2,000 entries (1.64
# million listed files) and 100,000 users. Twenty entries per DIR get a file
# on disk; a file for every entry would be millions of files and gigabytes.
set -e
: "${QVX_BIN:?QVX_BIN must name the folder of the binaries}"
dir=$(mktemp -d /tmp/qvx-bench-mkboard.XXXXXX)
trap 'rm -rf "$dir"' EXIT INT TERM
start=$(date +%s.%N)
"$QVX_BIN/qvx-mkboard" "$dir/board" --conferences 40 --dirs 20 --entries 2000 --users 100000 \
  --nodes 99 --disk-files 20 >"$dir/out"
end=$(date +%s.%N)
secs=$(awk "BEGIN { printf \"%.1f\", $end - $start }")
size=$(du -sh "$dir/board" | cut -f1)
echo "mkboard: 40 x 20 x 2000 entries, 100000 users: ${secs}s ($size on disk)"
# Well under a minute is the goal.
awk "BEGIN { exit !($secs < 60) }" || { echo "mkboard: too slow" >&2; exit 1; }
