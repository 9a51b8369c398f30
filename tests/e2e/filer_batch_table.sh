#!/bin/sh
# Every batch word of qvxfiler and qvxmoni against a board it cannot use as
# asked: an unmapped drive, no quorvex.dat, an unknown word or parameter, a
# file another program holds (/RETRY:1), a full disk and a log that cannot be
# written, a read-only board, a FIFO named as a listing. Each row checks the
# exit code, the message, and that every board file is byte-identical except
# the files the word writes when it succeeds. No run may hang.
. "$QVX_E2E_LIB"
F="$QVX_BIN/qvxfiler"
M="$QVX_BIN/qvxmoni"
P="$T/pristine"
# Retries and pauses without their waits.
export QVX_TIME_SCALE=0
"$QVX_BIN/qvx-mkboard" "$P" --today 2026-12-12 --conferences 2 --dirs 2 --entries 3 >/dev/null || fail "mkboard"
# The first run writes the suite's own colour and settings files; earlier
# outputs must survive every failed run.
(cd "$P/QVX" && QVX_DRIVES="C=$P" "$F" /RETRY:1 </dev/null >/dev/null 2>&1) || fail "first run"
printf 'an earlier report\r\n' > "$P/QVX/ANALYSIS.RPT"
printf 'an earlier list\r\n' > "$P/QVX/QVXFILES.LST"
printf 'an earlier change list\r\n' > "$P/QVX/changed.lst"

DISK="$T/disk"
unmount() { [ -d "$DISK" ] && umount -l "$DISK" 2>/dev/null || true; }
trap 'unmount; cleanup' EXIT INT TERM

B=""
fresh() {  # fresh [FOLDER]: a copy of the pristine board (default $T/b)
  B=${1:-$T/b}
  rm -rf "$B"
  cp -a "$P" "$B"
  (cd "$B" && find . -type f | LC_ALL=C sort | xargs sha1sum) > "$T/before"
}

# What each word may write when it succeeds: DIR files, colour copies,
# backups and the change list; the files list; the scan report.
outputs() {
  case $1 in
    /COLOR*) echo '/(DIR[0-9]+|UPLOAD|PRIVUPLD)G?$|changed\.lst$|\.(BAK|B[0-9][0-9]|[0-9][0-9][0-9])$' ;;
    /LIST) echo '/QVXFILES\.LST$' ;;
    /SCAN) echo '/ANALYSIS\.RPT$' ;;
    *) echo '^$' ;;
  esac
}

# run ENV PROGRAM ARGS...: in the board's home, no terminal, at most 60 s.
run() {
  env=$1; shift
  set +e
  (cd "$B/QVX" && eval "$env timeout 60 \"\$@\"" </dev/null >"$T/out" 2>"$T/err"); rc=$?
  set -e
  [ $rc -ne 124 ] || fail "$*: did not end (hangs)"
}

# row NAME WANT-RC MESSAGE CHANGEABLE: the last run's result. CHANGEABLE is
# an extended regexp of the files that may differ ('^$' for none).
row() {
  [ "$rc" -eq "$2" ] || fail "$1: exit $rc, expected $2 ($(cat "$T/err"))"
  [ -z "$3" ] || grep -qF -- "$3" "$T/err" || fail "$1: message lacks '$3': $(cat "$T/err")"
  (cd "$B" && find . -type f | LC_ALL=C sort | xargs sha1sum) > "$T/after"
  diff "$T/before" "$T/after" | grep '^[<>]' | awk '{ print $3 }' | sort -u | grep -Ev "$4" > "$T/changed" || true
  [ ! -s "$T/changed" ] || fail "$1: files changed: $(cat "$T/changed")"
}

FILERWORDS="/COLOR /COLOR;SORT /LIST /SCAN"
MONIWORDS="--once --json"

# An unmapped board: no QVX_DRIVES, so C: is / and the conference file is
# looked for at /QVX/CNAMES.
for w in $FILERWORDS; do
  fresh
  run "unset QVX_DRIVES;" "$F" "$w"
  row "unmapped $w" 1 "conference data file C:\\QVX\\CNAMES, looked for at /QVX/CNAMES (QVX_DRIVES not set, C: is /)" '^$'
  grep -q . "$T/out" && fail "unmapped $w: logged as if it ran: $(cat "$T/out")"
done
for w in $MONIWORDS; do
  fresh
  run "unset QVX_DRIVES;" "$M" "$w" 'C:\QVX\USERNET.DAT'
  row "unmapped qvxmoni $w" 1 "Unable to open USERNET.DAT file!" '^$'
done
# A drive the conference file names that no mapping reaches.
fresh
sed -i 's/^C:\\QVX\\CNAMES/D:\\QVX\\CNAMES/' "$B/QVX/quorvex.dat"
grep -q '^D:.QVX.CNAMES' "$B/QVX/quorvex.dat" || fail "no conference file line to move to D:"
(cd "$B" && find . -type f | LC_ALL=C sort | xargs sha1sum) > "$T/before"
run "export QVX_DRIVES='C=$B';" "$F" /SCAN
row "unmapped drive D:" 1 "(drive D: is not mapped) (QVX_DRIVES=C=$B)" '^$'

# No quorvex.dat where the program runs.
for w in $FILERWORDS; do
  fresh
  rm "$B/QVX/quorvex.dat"
  (cd "$B" && find . -type f | LC_ALL=C sort | xargs sha1sum) > "$T/before"
  run "export QVX_DRIVES='C=$B';" "$F" "$w"
  row "no quorvex.dat $w" 1 "quorvex.dat, looked for at $B/QVX/quorvex.dat (QVX_DRIVES=C=$B)" '^$'
done
for w in $MONIWORDS; do
  fresh
  run "" "$M" "$w" "$B/QVX/NOSUCH.DAT"
  row "no USERNET.DAT qvxmoni $w" 1 "Unable to open USERNET.DAT file!" '^$'
done

# Unknown words and parameters: named, nothing done, exit 2.
for w in $FILERWORDS; do
  fresh
  run "export QVX_DRIVES='C=$B';" "$F" "$w" /COLR
  row "unknown word beside $w" 2 "qvxfiler: unknown word /COLR" '^$'
done
while IFS='|' read -r w msg; do
  fresh
  run "export QVX_DRIVES='C=$B';" "$F" "$w"
  row "unknown parameter $w" 2 "qvxfiler: $msg" '^$'
done <<'ROWS'
/COLOR;SROT|unknown sort word SROT in /COLOR;SROT
/COLOR;SORT;X|unknown sort word X in /COLOR;SORT;X
/LIST;ALL|unknown parameter ALL in /LIST;ALL
/SCAN;X|unknown parameter X in /SCAN;X
/RETRY:l0|unknown retry count l0 in /RETRY:l0
ROWS
for w in $MONIWORDS; do
  fresh
  run "" "$M" "$w" USERNET.DAT --bogus
  row "unknown word qvxmoni $w" 2 "qvxmoni: unknown word --bogus" '^$'
  run "" "$M" "$w" USERNET.DAT 1x
  row "unknown parameter qvxmoni $w" 2 "qvxmoni: unknown parameter 1x" '^$'
done

# A listing a node holds deny-all: /RETRY:1 gives up, exit 1.
for w in $FILERWORDS; do
  fresh
  hold "$B/QVX/MAIN/DIR1" 12
  run "export QVX_DRIVES='C=$B' QVX_TIME_SCALE=0;" "$F" "$w" /RETRY:1
  release
  row "held listing $w" 1 "" "$(outputs "$w")"
  cmp -s "$P/QVX/MAIN/DIR1" "$B/QVX/MAIN/DIR1" || fail "held listing $w: the held listing changed"
done
for w in $MONIWORDS; do
  fresh
  hold "$B/QVX/USERNET.DAT" 12
  run "export QVX_TIME_SCALE=0;" "$M" "$w" USERNET.DAT
  release
  row "held USERNET.DAT qvxmoni $w" 1 "Unable to open USERNET.DAT file!" '^$'
done

# A FIFO named as a listing (MAIN\DIR1 in DIR.LST): reported, skipped, exit 1.
for w in $FILERWORDS; do
  fresh
  rm "$B/QVX/MAIN/DIR1"
  mkfifo "$B/QVX/MAIN/DIR1"
  (cd "$B" && find . -type f | LC_ALL=C sort | xargs sha1sum) > "$T/before"
  run "export QVX_DRIVES='C=$B';" "$F" "$w" /RETRY:1
  row "FIFO listing $w" 1 'C:\QVX\MAIN\DIR1' "$(outputs "$w")"
  grep -q "Not a regular file" "$T/err" || fail "FIFO listing $w: $(cat "$T/err")"
  [ -p "$B/QVX/MAIN/DIR1" ] || fail "FIFO listing $w: the FIFO was replaced"
done
for w in $MONIWORDS; do
  fresh
  mkfifo "$B/QVX/NODES.FIF"
  run "" "$M" "$w" NODES.FIF
  row "FIFO USERNET.DAT qvxmoni $w" 1 "Unable to open USERNET.DAT file!" '^$'
done

# Standard output on a full disk: the work is done, the lost log is exit 1.
for w in $FILERWORDS; do
  fresh
  set +e
  (cd "$B/QVX" && QVX_DRIVES="C=$B" timeout 60 "$F" "$w" </dev/null >/dev/full 2>"$T/err"); rc=$?
  set -e
  row "log on /dev/full $w" 1 "qvxfiler: the log could not be written to standard output" "$(outputs "$w")"
done
for w in $MONIWORDS; do
  fresh
  set +e
  (cd "$B/QVX" && timeout 60 "$M" "$w" USERNET.DAT </dev/null >/dev/full 2>"$T/err"); rc=$?
  set -e
  row "output on /dev/full qvxmoni $w" 1 "qvxmoni: the node table could not be written" '^$'
done

if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: the full-disk and read-only board rows need root to mount a small tmpfs"
  echo PASS
  exit 0
fi
mkdir -p "$DISK"
size=$(du -sk "$P" | cut -f1)
mount -t tmpfs -o size=$((size + 2048))k tmpfs "$DISK" || fail "cannot mount a tmpfs"

# A full disk: nothing fits, every word fails and the old outputs stay.
for w in $FILERWORDS; do
  fresh "$DISK/b"
  dd if=/dev/zero of="$DISK/filler" bs=64k >/dev/null 2>&1 || true
  run "export QVX_DRIVES='C=$B';" "$F" "$w" /RETRY:1
  rm -f "$DISK/filler"
  row "full disk $w" 1 "" "$(outputs "$w")"
  for f in ANALYSIS.RPT QVXFILES.LST; do
    cmp -s "$P/QVX/$f" "$B/QVX/$f" || fail "full disk $w: $f is not the old one: $(od -c "$B/QVX/$f" | head -3)"
  done
done

# A read-only board: every rewriting word fails with exit 1, nothing changes;
# qvxmoni only reads.
fresh "$DISK/b"
mount -o remount,ro "$DISK" || fail "cannot make the tmpfs read-only"
for w in $FILERWORDS; do
  run "export QVX_DRIVES='C=$B';" "$F" "$w" /RETRY:1
  row "read-only board $w" 1 "" '^$'
done
for w in $MONIWORDS; do
  run "" "$M" "$w" USERNET.DAT
  row "read-only board qvxmoni $w" 0 "" '^$'
done
echo PASS
