#!/bin/sh
# The users file editor and values its fields cannot show: totals past what
# eight digits hold (8 GiB is past 32 bits), a total that is no whole number,
# a message pointer past 2^31 and a date late in 2079 are shown as they are
# or as too wide, count as no change, and keep their bytes when another field
# of the record is saved. An undelete gives back the level the record had.
. "$QVX_E2E_LIB"
"$QVX_BIN/qvx-mkboard" "$T/board" --today 2026-12-12 --conferences 2 --dirs 1 --entries 1 --users 8 >/dev/null || fail "mkboard"
H="$T/board/QVX"
U="$H/USERS"
RUN="cd '$H' && QVX_DRIVES='C=$T/board' '$QVX_BIN/qvxsm'"
python3 - "$U" <<'PY'
import sys
def mbf(v, n):
    high = v.bit_length() - 1
    bits = 8 * (n - 1)
    shift = bits - 1 - high
    m = (v << shift if shift >= 0 else v >> -shift) & ~(1 << (bits - 1))
    return m.to_bytes(n - 1, "little") + bytes([129 + high])
d = bytearray(open(sys.argv[1], "rb").read())
r = 3 * 400
d[r + 107] = 60
d[r + 115:r + 123] = mbf(123456789, 8)           # daily download: nine digits
d[r + 208:r + 216] = mbf(8589934592, 8)          # total download: 8 GiB
d[r + 216:r + 224] = bytes(6) + b"\x40\x81"      # total upload: 1.5
d[r + 225 + 12:r + 225 + 16] = mbf(2 ** 31, 4)   # last message read in 3
d[r + 87:r + 93] = b"791231"                     # last on: 31 December 2079
r = 5 * 400                                      # deleted before this run
d[r + 107] = 0
d[r + 224] = ord("Y")
open(sys.argv[1], "wb").write(d)
PY
cp "$U" "$T/before"

counter() { wait_for "$(printf 'Record %4d of %4d' "$1" "$2")"; }
# byte N (0-based) of the users file as a number
byte() { od -An -tu1 -j "$1" -N1 "$U" | tr -d ' '; }
# until_ CONDITION: waits for the file to show what the editor wrote
until_() {
  i=0
  while ! eval "$1"; do i=$((i + 1)); [ $i -gt 100 ] && fail "timed out waiting for: $1"; sleep 0.1; done
}

start 80 25 "$RUN"
wait_for "Main Menu"
keys a
wait_for "Users File Maintenance"
keys a
counter 1 8
keys M-j
wait_for "Jump to which Record Number"
text "4"
keys Enter
counter 4 8

# Shown as too wide, never as another number; the date as itself.
keys F2
wait_for "Edit User Record (Long Form)"
screen | grep "Daily Download" | grep -q '\*\{8\}' || fail "a nine-digit total not shown as too wide"
screen | grep "Total Download" | grep -q '\*\{8\}' || fail "8 GiB not shown as too wide"
screen | grep -q "Total Upload *: *1 " || fail "1.5 bytes not shown as 1"
screen | grep -q "Last Date On *: 12-31-79" || fail "31 December 2079 not shown as itself"
keys F2
wait_for "Edit User Record (Msg Pointers)"
screen | grep -q '#3 *: *\*\{8\}' || fail "a pointer past 2^31 not shown as too wide"
keys F2
wait_for "Edit User Record (Short Form)"

# Moving on is no change: no question, nothing written.
keys NPage
counter 5 8
cmp -s "$T/before" "$U" || fail "an untouched record was written: $(cmp -l "$T/before" "$U" | head)"

# A saved level changes its one byte; the values it cannot show stay.
keys PPage
counter 4 8
text "77"
keys NPage
wait_for "Save Record to Disk"
keys Enter
counter 5 8
[ "$(cmp -l "$T/before" "$U" | wc -l)" -eq 1 ] || fail "the save changed more: $(cmp -l "$T/before" "$U")"
[ "$(byte 1307)" = 77 ] || fail "the level was not saved"

# Delete and undelete: the level from before the delete comes back.
keys PPage
counter 4 8
keys M-d
wait_for "Delete this Record"
keys Enter
until_ '[ "$(byte 1424)" = 89 ]'
[ "$(byte 1307)" = 0 ] || fail "a deleted user kept a level"
keys M-d
wait_for "Undelete this Record"
keys Enter
until_ '[ "$(byte 1424)" = 78 ]'
[ "$(byte 1307)" = 77 ] || fail "the undelete did not give the level back: $(byte 1307)"

# A record deleted before this run: its level was not kept, and the sysop
# is told so.
keys M-j
wait_for "Jump to which Record Number"
text "6"
keys Enter
counter 6 8
keys M-d
wait_for "Undelete this Record"
keys Enter
wait_for "the level it had before its delete was not kept"
[ "$(byte 2224)" = 78 ] || fail "record 6 still deleted"
[ "$(byte 2107)" = 0 ] || fail "record 6 got a level from nowhere"
keys Enter
counter 6 8
keys Escape
wait_for "Users File Maintenance"
keys Escape Escape
wait_for "[exit 0]"
echo "qvxsm editor values: ok"
