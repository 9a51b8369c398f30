#!/bin/sh
# Making the 26 name indexes for 65,000 users (near the 65,535 the record
# numbers allow) with qvxsm /INDE, beside cp of the same users file: time
# (best of three), the ratio to cp, and qvxsm's peak memory. The indexes
# are also counted against the users file, so a fast wrong answer fails.
set -eu
: "${QVX_BIN:?QVX_BIN must name the folder of the binaries}"
USERS=${QVX_BENCH_USERS:-65000}
T=$(mktemp -d /tmp/qvx-bench-index.XXXXXX)
trap 'rm -rf "$T"' EXIT INT TERM
"$QVX_BIN/qvx-mkboard" "$T/board" --conferences 1 --dirs 1 --entries 1 --users "$USERS" >/dev/null
H="$T/board/QVX"

best() {  # best CMD...: the fastest of three runs, in seconds
  b=""
  for i in 1 2 3; do
    s=$(date +%s.%N)
    "$@" >/dev/null
    e=$(date +%s.%N)
    b=$(awk -v s="$s" -v e="$e" -v b="$b" 'BEGIN { t = e - s; if (b == "" || t < b) b = t; printf "%.4f", b }')
  done
  echo "$b"
}
inde() { (cd "$H" && QVX_DRIVES="C=$T/board" "$QVX_BIN/qvxsm" /INDE); }
copy() { cp "$H/USERS" "$T/users.copy"; }

t_inde=$(best inde)
t_cp=$(best copy)
peak=$( (cd "$H" && QVX_DRIVES="C=$T/board" /usr/bin/time -f %M "$QVX_BIN/qvxsm" /INDE) 2>&1 >/dev/null | tail -1)
entries=$(cat "$H/INDEX/"qvxndx.? | wc -c)
entries=$((entries / 27))
size=$(wc -c < "$H/USERS")

# Every user whose name begins with A-Z has an entry (the order is checked
# entry by entry by the end-to-end test).
named=$(perl -e 'open(my $f, "<:raw", $ARGV[0]) or die; my $n = 0;
  while (read($f, my $r, 400) == 400) { $n++ if $r =~ /^[A-Z]/ } print $n' "$H/USERS")
[ "$entries" -eq "$named" ] || { echo "index: $entries entries for $named indexable names; FAIL"; exit 1; }

ratio=$(awk -v a="$t_inde" -v b="$t_cp" 'BEGIN { printf "%.1f", (b > 0 ? a / b : 0) }')
echo "index: $USERS users ($size bytes), $entries entries: qvxsm /INDE ${t_inde}s, cp ${t_cp}s (x$ratio), peak ${peak} KB"
