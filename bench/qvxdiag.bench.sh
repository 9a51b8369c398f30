# qvxdiag --report on a large board: 40 conferences x 20 DIRs and 100,000
# users (the users file read twice, 65,535 of them through the indexes).
set -e
: "${QVX_BIN:?QVX_BIN must name the folder of the binaries}"
dir=$(mktemp -d /tmp/qvx-bench-diag.XXXXXX)
trap 'rm -rf "$dir"' EXIT INT TERM
"$QVX_BIN/qvx-mkboard" "$dir/board" --conferences 40 --dirs 20 --entries 10 --users 100000 \
  --disk-files 1 >/dev/null
cd "$dir/board/QVX"
export QVX_DRIVES="C=$dir/board" QVX_COM1="$dir/none" QVX_COM2="$dir/none"
/usr/bin/time -f "%e %M" -o "$dir/time" "$QVX_BIN/qvxdiag" --report "$dir/board/QVX/DIAG.TXT" </dev/null
read secs kb < "$dir/time"
lines=$(wc -l < DIAG.TXT)
echo "qvxdiag --report: 40 conferences, 100000 users: ${secs}s, peak ${kb} KB, $lines report lines"
# A few seconds is the goal: the report is for support, run by hand or cron.
awk "BEGIN { exit !($secs < 10) }" || { echo "qvxdiag: too slow" >&2; exit 1; }
