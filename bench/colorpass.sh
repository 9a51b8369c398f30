# Shared by the batch-pass benches: "qvxfiler /COLOR;SORT" as a nightly cron
# job runs it, in turn with "LC_ALL=C sort" of each DIR file, one process per
# file, and optionally the I/O floor (each file read once and written three
# times with cat - backup, sorted file, colour copy - then sync). The board is
# put back as generated before every run.

# colorpass DIR CONFERENCES ENTRIES FLOOR: a board of CONFERENCES conferences
# x 20 DIRs x ENTRIES entries in DIR, measured RUNS times. Leaves DIR/filer
# ("seconds peak-KB" per run), DIR/sort and, when FLOOR is 1, DIR/floor, and
# sets count (DIR files), lines, mb, sorted and colored (of the last run).
colorpass() {
  D=$1
  export QVX_DRIVES="C=$D/board" QVX_TIME_SCALE=0
  "$QVX_BIN/qvx-mkboard" "$D/board" --conferences "$2" --dirs 20 --entries "$3" --users 10 --nodes 2 \
    --disk-files 0 --no-zip-tool >/dev/null
  H="$D/board/QVX"
  # The line store holds the defaults' "maximum number of lines" (1,000
  # unless set): a run that changes nothing creates QVXFILER.DEF, which then
  # gets 5,000.
  (cd "$H" && "$QVX_BIN/qvxfiler" /RETRY:0 </dev/null >/dev/null 2>&1) || true
  printf '\210\023' | dd of="$H/QVXFILER.DEF" bs=1 seek=3 conv=notrunc 2>/dev/null
  cp -a "$H" "$D/pristine"
  files=$(cd "$H" && find . -name 'DIR[0-9]*' -o -name UPLOAD | grep -v 'G$' | sort)
  count=$(echo "$files" | wc -l)
  lines=$(cd "$H" && cat $files | wc -l)
  mb=$(cd "$H" && cat $files | wc -c | awk '{ printf "%d", $1 / 1048576 }')
  i=0
  while [ $i -lt "$RUNS" ]; do
    i=$((i + 1))
    cd "$H"
    sync
    start=$(now)
    for f in $files; do LC_ALL=C sort "$f" > "$f.srt"; done
    echo "$(since "$start")" >> "$D/sort"
    rm -f $(for f in $files; do echo "$f.srt"; done)
    if [ "$4" = 1 ]; then
      sync
      start=$(now)
      for f in $files; do cat "$f" | tee "$f.w1" "$f.w2" > "$f.w3"; done
      sync
      echo "$(since "$start")" >> "$D/floor"
      rm -f $(for f in $files; do echo "$f.w1 $f.w2 $f.w3"; done)
    fi
    sync
    timed "$D/filer" "$QVX_BIN/qvxfiler" "/COLOR;SORT" </dev/null \
      >"$D/out" 2>"$D/err" || { echo "/COLOR;SORT failed: $(tail -3 "$D/err")"; return 1; }
    sorted=$(grep -c '^Sorting' "$D/out" || true)
    colored=$(find "$H" -name 'DIR[0-9]*G' | wc -l)
    cd "$D"
    rm -rf "$H"
    cp -a "$D/pristine" "$H"
  done
  rm -rf "$D/board" "$D/pristine"
}
