# Shared by the batch-pass benches: "qvxfiler /COLOR;SORT" as a nightly cron
# job runs it, in turn with "LC_ALL=C sort" of each DIR file, one process per
# file, and optionally, pinned to one processor and the I/O floor. The I/O
# floor is one process (qvx-iofloor) that reads each DIR file once and
# writes it three times, as the pass does (backup, sorted file, colour copy),
# then flushes the disk once. Every run of the program is checked
# (bench/checkpass.sh): a run that did not do the whole job right fails the
# bench. The board is put back as generated before every run.

# colorpass DIR CONFERENCES ENTRIES FULL: a board of CONFERENCES conferences
# x 20 DIRs x ENTRIES entries in DIR, measured RUNS times. Leaves DIR/filer
# ("seconds peak-KB" per run) and DIR/sort; with FULL 1 also DIR/filer1 and
# DIR/sort1 (both on one processor) and DIR/floor. Sets count (DIR files),
# lines, mb, sorted and colored (of the last run).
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
  checked=
  # filerrun FILE [taskset -c 0]: one checked run of the program
  filerrun() {
    sync
    out=$1; shift
    timed "$D/$out" "$@" "$QVX_BIN/qvxfiler" "/COLOR;SORT" </dev/null \
      >"$D/out" 2>"$D/err" || { echo "/COLOR;SORT failed: $(tail -3 "$D/err")"; return 1; }
    sorted=$(grep -c '^Sorting' "$D/out" || true)

    if [ -z "$checked" ]; then
      reference "$D/pristine" "$D/out" "$H" "$D/ref" || { echo "/COLOR;SORT got a listing wrong"; return 1; }
      checked=1
    fi
    verify "$H" "$D/ref" || { echo "/COLOR;SORT did not do the whole job"; return 1; }
    cd "$D"
    rm -rf "$H"
    cp -a "$D/pristine" "$H"
  }
  # sortloop FILE [taskset -c 0]
  sortloop() {
    cd "$H"
    sync
    out=$1; shift
    start=$(now)
    "$@" sh -c 'for f in $0; do LC_ALL=C sort "$f" > "$f.srt"; done' "$files"
    echo "$(since "$start")" >> "$D/$out"
    rm -f $(for f in $files; do echo "$f.srt"; done)
  }
  i=0
  while [ $i -lt "$RUNS" ]; do
    i=$((i + 1))
    sortloop sort
    filerrun filer || return 1
    if [ "$4" = 1 ]; then
      sortloop sort1 taskset -c 0
      filerrun filer1 taskset -c 0 || return 1
      cd "$H"
      sync
      start=$(now)
      "$QVX_BIN/qvx-iofloor" 3 $files
      echo "$(since "$start")" >> "$D/floor"
      rm -f $(for f in $files; do echo "$f.w1 $f.w2 $f.w3"; done)
    fi
  done
  cd "$D"
  rm -rf "$D/board" "$D/pristine" "$D/ref"
}
