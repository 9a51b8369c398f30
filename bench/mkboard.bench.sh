#!/bin/sh
# Generating a board: 10 conferences x 20 DIRs x 2,000 entries (420,000
# listed files) and 25,000 users, a quarter of the large board of the batch
# pass (QVX_BENCH_MKBOARD_CONFERENCES=40 and QVX_BENCH_MKBOARD_USERS=100000
# make it that board). Twenty entries
# per DIR get a file on disk; a file for every entry would be millions of
# files and gigabytes. In turn with "cp -r" of the board generated, which
# writes the same bytes.
set -eu
. "$QVX_BENCH_LIB"
CONFS=${QVX_BENCH_MKBOARD_CONFERENCES:-10}
USERS=${QVX_BENCH_MKBOARD_USERS:-25000}
T=$(mktemp -d /tmp/qvx-bench-mkboard.XXXXXX)
trap 'rm -rf "$T"' EXIT INT TERM
# check: the board is whole: as many DIR files, listed entries and files on
# disk as the generator says it wrote (the off-line copies come on top),
# counted here, and the users asked for.
check() {
  want=$(sed -n 's/.*DIRs each, \([0-9]*\) file entries, \([0-9]*\) files on disk.*/\1 \2/p' "$T/out")
  dirs=$(find "$T/board/QVX" -name 'DIR[0-9]*' -type f | wc -l)
  listed=$(find "$T/board/QVX" -name 'DIR[0-9]*' -type f -exec cat {} + | tr -d '\r' |
    awk 'length($0) >= 30 && /^[A-Za-z0-9]/ && substr($0, 24, 8) ~ /^([0-9][0-9]-|OFF-LINE|DELETED)/' | wc -l)
  ondisk=$(find "$T/board/FILES" -type f | wc -l)
  users=$(sed -n 's/^  \([0-9]*\) users .*/\1/p' "$T/out")
  [ "$dirs" -eq $(( (CONFS + 1) * 20 )) ] && [ "$listed" -ge $(( (CONFS + 1) * 20 * 2000 )) ] &&
    [ "$listed" = "${want% *}" ] && [ "$ondisk" -ge "${want#* }" ] && [ "$users" = "$USERS" ] ||
    { echo "mkboard: FAIL (DIR files $dirs, entries $listed, files $ondisk; generator said: $want, $users users)"; exit 1; }
}
i=0
while [ $i -lt "$RUNS" ]; do
  i=$((i + 1))
  timed "$T/mk" "$QVX_BIN/qvx-mkboard" "$T/board" --conferences "$CONFS" --dirs 20 --entries 2000 --users "$USERS" \
    --nodes 99 --disk-files 20 >"$T/out"
  check
  sync
  start=$(now)
  cp -r "$T/board" "$T/copy"
  sync
  echo "$(since "$start")" >> "$T/cp"
  size=$(du -sh "$T/board" | cut -f1)
  rm -rf "$T/board" "$T/copy"
done
note "board of $size, $listed entries listed and $ondisk files on disk, checked each run; load $(cut -d' ' -f1-3 /proc/loadavg)"
note "qvx-mkboard s: $(col "$T/mk" 1); cp -r s: $(echo $(cat "$T/cp"))"
# The generator computes every archive, index and listing it writes, where
# cp -r only moves bytes: 7.9 times the copy was measured (load 12 on 2
# cores); the limit is 1.5 times that.
row "qvx-mkboard, ${CONFS}x20x2000 entries, $USERS users" "$(median $(col "$T/mk" 1))" "$(median $(cat "$T/cp"))" s \
  "cp -r" "$(median $(col "$T/mk" 2))" 11.8
exit $BENCH_STATUS
