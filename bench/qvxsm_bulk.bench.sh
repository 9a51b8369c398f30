#!/bin/sh
# qvxsm batch words on 65,000 users, each in turn with a copy of the users
# file (26 MB) flushed to disk, as the words flush what they write (the
# users file and the 26 index files) before they rename anything: a sort by
# security then name, a pack by days and a group conference insertion, with
# the ratios and peak memory. Every run is checked, or the row fails: the
# users file equal to the one the independent model of the words makes, the
# backup the file as it was, and every index entry leading to its user with
# every user indexed.
set -eu
. "$QVX_BENCH_LIB"
E2E=$(cd "$(dirname "$QVX_BENCH_LIB")/../tests/e2e" && pwd)
dir=$(mktemp -d /tmp/qvx-bench-sm.XXXXXX)
trap 'rm -rf "$dir"' EXIT INT TERM
"$QVX_BIN/qvx-mkboard" "$dir/board" --conferences 20 --dirs 1 --entries 1 --users 65000 >/dev/null
cd "$dir/board/QVX"
export QVX_DRIVES="C=$dir/board"
cp USERS "$dir/start"
cp -R INDEX "$dir/index0"

# model N: the users file word N should leave, into $dir/want.N.
model() {
  python3 - "$E2E" "$1" "$dir/start" "$dir/want.$1" <<'EOF'
import sys
sys.path.insert(0, sys.argv[1])
import qvxsm_model as m
rs = m.recs(sys.argv[3])
n = sys.argv[2]
rs = m.sort_secu_desc(rs) if n == "1" else m.pack_days(rs, 365) if n == "2" else m.group_insert(rs, 5, 7, 0, 255)
m.save(sys.argv[4], rs)
EOF
}
# check N WORD: the run of word N did the whole job, and right.
check() {
  cmp -s USERS "$dir/want.$1" || { echo "qvxsm $2: the users file differs from the model"; exit 1; }
  cmp -s USERS.bak "$dir/start" || { echo "qvxsm $2: the backup is not the users file as it was"; exit 1; }
  python3 "$E2E/userindex.py" --complete USERS INDEX >"$dir/index" ||
    { echo "qvxsm $2: the indexes disagree with the users file: $(head -3 "$dir/index")"; exit 1; }
}

n=0
for word in "/SORT;SECU;PRIR" "/PACK;DAYS:365" "/GROU;INSE;FIRS:5;LAST:7;MAIN;LOWS:0;HIGH:255"; do
  n=$((n + 1))
  model $n
  i=0
  while [ $i -lt "$RUNS" ]; do
    i=$((i + 1))
    cpsync "$dir/start" "$dir/copy" "$dir/cpsync.$n"
    cp "$dir/start" USERS
    rm -rf USERS.bak INDEX
    cp -R "$dir/index0" INDEX
    sync
    timed "$dir/sm.$n" "$QVX_BIN/qvxsm" "$word" </dev/null >/dev/null 2>"$dir/err" ||
      { echo "qvxsm $word failed: $(cat "$dir/err")"; exit 1; }
    check $n "$word"
  done
  row "qvxsm $word, 65000 users" "$(median $(col "$dir/sm.$n" 1))" "$(median $(cat "$dir/cpsync.$n"))" s \
    "cp and sync" "$(median $(col "$dir/sm.$n" 2))" 2
done
exit $BENCH_STATUS
