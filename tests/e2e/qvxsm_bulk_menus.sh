#!/bin/sh
# qvxsm in a terminal: every item of the sort menus, pack, the conference
# adjustments, expiration dates, phone formats and the twelve security-level
# items once, a ratio table made and used, and Undo bringing back the users
# file as it was before the last operation, byte for byte.
. "$QVX_E2E_LIB"
"$QVX_BIN/qvx-mkboard" "$T/board" --today 2026-12-12 --conferences 9 --dirs 1 --entries 1 --users 40 >/dev/null || fail "mkboard"
H="$T/board/QVX"
U="$H/USERS"
cp "$QVX_BIN/QVXSM.HLP" "$H/"
M="$(dirname "$QVX_E2E_LIB")/qvxsm_model.py"

start 80 25 "cd '$H' && QVX_DRIVES='C=$T/board' '$QVX_BIN/qvxsm'"
wait_for "Main Menu"
keys a
wait_for "Users File Maintenance"

# result TEXT [nopath]: the closing box of an operation, with the users
# file's host path and no word of a log that is not on the screen; then a
# key closes it.
result() {
  wait_for "$1" 20
  [ "${2:-}" = nopath ] || wait_for "board/QVX/USERS"
  screen | grep -q "see the log" && fail "the box points at a log not on the screen"
  keys x
  wait_gone "press any key to continue"
}
yes_() { text Y; keys Enter; }
nth() { python3 -c "import sys; d=open('$U','rb').read(); print(len(d)//400)"; }

# Sorts: every single-field item, then every multiple-field item.
keys b
wait_for "Sort Options"
keys a
wait_for "Sort Single Field"
for k in b c d e f g h a; do
  keys $k
  wait_for "Sort in Reverse Order"
  keys Enter
  result "Sort Users File:"
done
python3 -c "
import sys; sys.path.insert(0, '$(dirname "$M")'); import qvxsm_model as m
rs = m.recs('$U')
assert bytes(rs[0][0:5]) == b'SYSOP'
keys = [m.namekey(r) for r in rs[1:]]
assert keys == sorted(keys), keys" || fail "not sorted by name"
keys Escape
wait_for "Sort Options"
keys b
wait_for "Sort Multiple Fields"
for k in b c d e f g h a; do
  keys $k
  wait_for "Sort PRIMARY Key in Reverse Order"
  keys Enter
  wait_for "Sort SECONDARY Key in Reverse Order"
  keys Enter
  result "Sort Users File:"
done
python3 -c "
import sys; sys.path.insert(0, '$(dirname "$M")'); import qvxsm_model as m
rs = m.recs('$U')
keys = [(m.sec(r), m.namekey(r)) for r in rs[1:]]
assert keys == sorted(keys), keys" || fail "not sorted by security then name"
keys Escape Escape
wait_for "Undo (restore backup file)"

# Pack with 90 days.
n0=$(nth)
keys c
wait_for "Criteria for User Record Removal"
keys Enter
text 90
keys Enter
wait_for "Remove Users who have not been on since"
keys NPage
result "Pack Users File:"
n1=$(nth)
[ "$n1" -lt "$n0" ] || fail "pack removed nobody ($n0 -> $n1)"
[ "$(head -c 5 "$U")" = "SYSOP" ] || fail "the sysop was packed away"

# Conference adjustments.
keys g
wait_for "Insert Group Conference"
text 5; keys Enter; text 7; keys Enter; keys NPage
result "Insert Group Conference:"
keys h
wait_for "Remove Group Conference"
text 7; keys Enter; text 5; keys Enter; keys NPage
wait_for "The first conference is above the last"
keys x
wait_for "Remove Group Conference"
text 5; keys Enter; text 7; keys Enter; keys NPage
result "Remove Group Conference:"
keys i
wait_for "REMOVE user(s) from which conference"
text 2; keys Enter; text 9; keys Enter; keys NPage
result "Move Users BETWEEN Conferences:"

# Expiration dates moved on by 30 days for levels 0-255.
keys j
wait_for "Base Security Level Criteria"
keys Enter Enter
text 255; keys Enter Enter
text 30; keys NPage
result "Change Expiration Date:"

# Phones: the sysop's record is formatted too ("/" separates), a field with
# letters stays and its user is named on screen with the counts.
python3 - "$U" <<'PY'
import sys
d = bytearray(open(sys.argv[1], "rb").read())
d[74:87] = b"512/970-0981 "
d[800 + 74:800 + 87] = b"800-555-CALL "
open(sys.argv[1], "wb").write(d)
PY
third=$(dd if="$U" bs=1 skip=800 count=25 2>/dev/null | sed 's/ *$//')
keys k
wait_for "Are you sure"
yes_
wait_for "$third: H/V Phone \"800-555-CALL \" (letters)" 20
wait_for " already in the layout, "
screen | python3 -c "
import re, sys
n, c, a, left = map(int, re.search(r'(\d+) users: (\d+) changed, (\d+) already in the layout, (\d+) left as they were',
                                   sys.stdin.read()).groups())
assert c + a + left == n == $(nth)" || fail "the phone counts do not add up to the users"
result "Standardize Phone Formats:"
[ "$(dd if="$U" bs=1 skip=74 count=13 2>/dev/null)" = " 512 970-0981" ] || fail "the sysop's phone was not formatted"
[ "$(dd if="$U" bs=1 skip=874 count=13 2>/dev/null)" = "800-555-CALL " ] || fail "a phone with letters was changed"

# The twelve security-level items.
keys f
wait_for "Adjust by Ranges (Expired)"
keys a
wait_for "New security level for these users"
text 10; keys Enter; text 20; keys Enter; text 25; keys NPage
wait_for "Are you sure"; yes_
result "Adjust by Ranges:"
keys b
wait_for "New security level for these users"
text 10; keys Enter; text 10; keys Enter; text 12; keys NPage
wait_for "Are you sure"; yes_
result "Adjust by Ranges (Expired):"
# A table used before it exists is refused.
keys c
result "QVXFRAT.TBL not found" nopath
keys g
wait_for "Saved as QVXFRAT.TBL"
keys -l -- -100; keys Enter; text 5; keys Enter; text 0; keys Enter; text 20; keys NPage
wait_for "Adjust by Up/Dn File Ratio"
[ "$(cat "$H/QVXFRAT.TBL")" = "$(printf -- '-100 5\r\n0 20\r')" ] || fail "QVXFRAT.TBL is '$(cat -A "$H/QVXFRAT.TBL")'"
for k in h i j; do
  keys $k
  wait_for "Press PGDN to save"
  text 0; keys Enter; text 30; keys NPage
  wait_for "Adjust by Up/Dn File Ratio"
done
for f in QVXBRAT QVXUPLD QVXDNLD; do [ -f "$H/$f.TBL" ] || fail "$f.TBL not saved"; done
cp "$U" "$T/before"
keys c
wait_for "Adjust users whose security level is less than"
keys NPage
wait_for "Are you sure"; yes_
result "Adjust by Up/Dn File Ratio:"
python3 -c "
import sys; sys.path.insert(0, '$(dirname "$M")'); import qvxsm_model as m
old, new = m.recs('$T/before'), m.recs('$U')
assert old[0] == new[0]
for a, b in zip(old[1:], new[1:]):
    up, dn = int.from_bytes(a[111:113], 'little'), int.from_bytes(a[113:115], 'little')
    r = 10 * up // max(dn, 1) if up > dn else 0 if up == dn else -(10 * dn // max(up, 1))
    want = 20 if r >= 0 else 5 if r >= -100 else a[107]
    assert b[107] == want and a[:107] == b[:107] and a[108:] == b[108:], (r, a[107], b[107])" ||
  fail "the file ratio table was not applied as made"
for k in d e f; do
  keys $k
  wait_for "Adjust users whose security level is less than"
  keys NPage
  wait_for "Are you sure"; yes_
  result "changed"
done
keys k
wait_for "Are you sure"; yes_
result "Change Security to Expired Level:"
keys l
wait_for "Adjust users whose security level is less than"
keys NPage
wait_for "Are you sure"; yes_
result "Initialize Upld/Dnld Counters:"
python3 -c "
import sys; sys.path.insert(0, '$(dirname "$M")'); import qvxsm_model as m
for r in m.recs('$U')[1:]:
    assert r[111:115] == bytes(4) and r[208:224] == bytes(16)" || fail "counters not reset"

# The index rebuild says how many users and where the indexes are.
keys Escape
wait_for "E  Make  Users File Index"
keys e
wait_for "Users file indexes created: $(nth) users" 20
wait_for "/INDEX/"
keys x
wait_for "E  Make  Users File Index"
keys f
wait_for "Adjust by Ranges (Expired)"

# Undo: the file before the last operation comes back byte for byte.
keys Escape
wait_for "Undo (restore backup file)"
cp "$U" "$T/last"
cp "$U.bak" "$T/previous"
keys l
wait_for "Restore Users File from backup"
yes_
wait_gone "Restore Users File from backup" 20
wait_for "Undo: the backup is the users file again" 20
keys x
wait_for "Users File Maintenance" 20
cmp -s "$U" "$T/previous" || fail "Undo did not restore the backup byte for byte"
cmp -s "$U.bak" "$T/last" || fail "Undo did not keep the undone file as the backup"
keys Escape
wait_for "Main Menu"
keys Escape
wait_for "[exit 0]"
