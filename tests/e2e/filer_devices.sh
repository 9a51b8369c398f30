#!/bin/sh
# Device names and device nodes on a board, as root in a private mount
# namespace with a /dev of its own: a DIR file named NUL.DIR in DIR.LST, a
# device node under a DIR file's name and a named pipe under another are
# sorted and colorized around, never read as listings, cut, replaced or
# deleted (the run says so and ends with code 1); /dev/null stays the null
# device.
. "$QVX_E2E_LIB"
[ "$(id -u)" -eq 0 ] && unshare -m true 2>/dev/null || { echo "SKIP: needs root and unshare"; exit 0; }
F="$QVX_BIN/qvxfiler"
"$QVX_BIN/qvx-mkboard" "$T/board" --today 2026-12-12 --conferences 1 --dirs 2 --entries 6 --users 5 --disk-files 0 \
  >/dev/null || fail "mkboard"
H="$T/board/QVX"

# DIR 2 of the main board is C:\QVX\MAIN\NUL.DIR, an ordinary listing here.
printf '%-30.30s' 'C:\QVX\MAIN\NUL.DIR' | dd of="$H/MAIN/DIR.LST" bs=1 seek=96 conv=notrunc 2>/dev/null
cp "$H/MAIN/DIR2" "$H/MAIN/NUL.DIR"
# Conference 1's DIR 1 is a device node, its DIR 2 a named pipe.
rm -f "$H/CONF01/DIR1" "$H/CONF01/DIR2"
mknod "$H/CONF01/DIR1" c 1 3
mkfifo "$H/CONF01/DIR2"

cat > "$T/inside.sh" <<INSIDE
set -e
mount -t tmpfs none /dev
mknod -m 666 /dev/null c 1 3
cd "$H"
set +e
QVX_DRIVES="C=$T/board" QVX_TIME_SCALE=0 timeout 60 "$F" "/COLOR;SORT" </dev/null >"$T/out" 2>"$T/err"
echo \$? > "$T/rc"
stat -c %F /dev/null > "$T/devnull"
ls -A /dev > "$T/devlist"
INSIDE
unshare -m sh "$T/inside.sh" || fail "the namespace run failed"
rc=$(cat "$T/rc")
[ "$rc" -ne 124 ] || fail "the run hung on a device node or pipe"
[ "$rc" -eq 1 ] || fail "exit $rc with two DIR files left alone"
grep -qF 'Not a regular file, left alone: C:\QVX\CONF01\DIR1' "$T/err" || fail "stderr: $(cat "$T/err")"
grep -qF 'Not a regular file, left alone: C:\QVX\CONF01\DIR2' "$T/err" || fail "stderr: $(cat "$T/err")"
[ "$(cat "$T/devnull")" = "character special file" ] || fail "/dev/null became $(cat "$T/devnull")"
[ "$(cat "$T/devlist")" = "null" ] || fail "files appeared in /dev: $(cat "$T/devlist")"
[ "$(stat -c %F "$H/CONF01/DIR1")" = "character special file" ] || fail "the device node was replaced"
[ "$(stat -c %F "$H/CONF01/DIR2")" = "fifo" ] || fail "the pipe was replaced"
[ -f "$H/MAIN/NUL.DIRG" ] || fail "no colour copy of NUL.DIR: $(cat "$T/out")"
grep -qF 'Sorting   : C:\QVX\MAIN\NUL.DIR' "$T/out" || fail "NUL.DIR not sorted: $(cat "$T/out")"
[ -f "$H/CONF01/DIR1G" ] && fail "a device node was colorized"
[ -f "$H/CONF01/DIR2G" ] && fail "a pipe was colorized"
# The real /dev/null outside the namespace, for good measure.
[ "$(stat -c %F /dev/null)" = "character special file" ] || fail "the real /dev/null was touched"
echo "filer_devices: ok"
