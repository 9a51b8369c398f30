#!/bin/sh
# qvxsm batch words from cron (no terminal): each rewrite of the users file
# is compared with an independent model of it, the backup is the file as it
# was, several words run last to first, an operation that changes nothing
# leaves file and backup alone, and bad parameters refuse with exit 1.
. "$QVX_E2E_LIB"
S="$QVX_BIN/qvxsm"
M="$(dirname "$QVX_E2E_LIB")/qvxsm_model.py"
"$QVX_BIN/qvx-mkboard" "$T/board" --today 2026-12-12 --conferences 9 --dirs 1 --entries 1 --users 120 >/dev/null || fail "mkboard"
H="$T/board/QVX"
U="$H/USERS"
export QVX_DRIVES="C=$T/board"
python3 "$M" prepare "$U" "$U" || fail "preparing the users file"
cp "$U" "$T/start"

sm() {  # sm WORD...: qvxsm in the home without a terminal; rc in $rc
  set +e
  (cd "$H" && "$S" "$@" </dev/null >"$T/out" 2>"$T/err"); rc=$?
  set -e
}
same() { cmp -s "$1" "$2" || fail "$3: $(cmp "$1" "$2" 2>&1 | head -1)"; }

# case WORD MODEL: from the start file, one word, compared with the model.
case_() {
  cp "$T/start" "$U"; rm -f "$U.bak"
  sm "$1"
  [ $rc -eq 0 ] || fail "$1: exit $rc ($(cat "$T/err"))"
  python3 "$M" "$2" "$T/start" "$T/want"
  same "$U" "$T/want" "$1 differs from the model"
  same "$U.bak" "$T/start" "$1: the backup is not the file as it was"
  [ ! -e "$U.tmp" ] || fail "$1 left the work file"
}
case_ "/PACK;DAYS:90" pack90
grep -q "^Deleted: " "$T/out" || fail "pack listed no removed user"
grep -q "last-on date is no date" "$T/out" || fail "pack did not log the user whose date is none"
[ "$(head -c 25 "$U")" = "SYSOP                    " ] || fail "the sysop was packed away"
# The removed users printed to a file, passwords masked.
python3 -c "import sys; open(sys.argv[1], 'wb').write(b'PACKED.TXT'.ljust(36, b'\\0') + bytes(72))" "$H/QVXSM.CNF"
case_ "/PACK;DAYS:90;PRIN" pack90
P="$H/PACKED.TXT"
[ -f "$P" ] || fail "no printout of the removed users"
grep -q "Deleted Users.*Page:    1" "$P" || fail "printout without its page header"
[ "$(grep -c '^Name: ' "$P")" = "$(grep -c '^Deleted: ' "$T/out")" ] || fail "printout and removed users differ in number"
python3 - "$T/start" "$P" <<'PY' || fail "a password reached the printout"
import sys
users = open(sys.argv[1], "rb").read()
text = open(sys.argv[2], "rb").read()
for i in range(400, len(users), 400):
    pw = users[i + 49:i + 61].rstrip(b" ")
    if len(pw) >= 4 and b"P/W: " + pw in text:
        sys.exit("password of record %d printed" % (i // 400 + 1))
assert b"P/W: ****" in text
PY
rm "$H/QVXSM.CNF"
case_ "/SORT;SECU;PRIR" sortsecu
# The indexes follow the new order: every name in the S file is at its number.
python3 - "$H" <<'PY' || fail "the indexes do not follow the sorted file"
import os, sys
h = sys.argv[1]
u = open(os.path.join(h, "USERS"), "rb").read()
for name in os.listdir(os.path.join(h, "INDEX")):
    if not name.startswith("qvxndx."):
        continue
    data = open(os.path.join(h, "INDEX", name), "rb").read()
    for i in range(0, len(data), 27):
        n = int.from_bytes(data[i:i + 2], "little")
        assert u[(n - 1) * 400:(n - 1) * 400 + 25] == data[i + 2:i + 27], (name, n)
PY
ls "$H/INDEX" | grep -q '#' && fail "index work files left: $(ls "$H/INDEX")"
case_ "/GROU;INSE;FIRS:5;LAST:7;MAIN;LOWS:10;HIGH:20" group
case_ "/EXPI;DAYS:30;LOWS:10;HIGH:20" expi30
grep -q "Left alone: " "$T/out" || fail "expiration did not log the date that is none"
case_ "/STAN" stan
grep -q '^Left alone: .*"800-555-CALL *" (letters)' "$T/out" || fail "a phone with letters was not named in the log"
grep -q '^Left alone: .*"+44 20 7946 0" (other characters)' "$T/out" || fail "an international phone was not named"
grep -q '^120 users: \([0-9]*\) changed, \([0-9]*\) already in the layout, \([0-9]*\) left as they were$' "$T/out" || fail "no tally: $(cat "$T/out")"
python3 - "$T/out" <<'PY' || fail "the phone counts do not add up: $(cat "$T/out")"
import re, sys
t = open(sys.argv[1]).read()
changed = int(re.search(r"Standardize Phone Formats: (\d+) users? changed", t).group(1))
seen, c, a, left = map(int, re.search(r"(\d+) users: (\d+) changed, (\d+) already in the layout, (\d+) left as", t).groups())
# Every user in one count; a user left alone has a phone named in the log.
assert c == changed and c + a + left == seen == 120, t
assert left <= t.count("Left alone: "), t
PY
# Two words: the last one runs first.
cp "$T/start" "$U"; rm -f "$U.bak"
sm "/STAN" "/GROU;INSE;FIRS:5;LAST:7;MAIN;LOWS:10;HIGH:20"
[ $rc -eq 0 ] || fail "two words: exit $rc"
python3 "$M" group+stan "$T/start" "$T/want"
same "$U" "$T/want" "two words differ from the model"
[ "$(grep -n 'Group Conference\|Standardize' "$T/out" | head -1 | grep -c Group)" = 1 ] || fail "the words did not run last to first: $(cat "$T/out")"

# Nothing to change: no rotation, the backup (the only undo) stays.
cp "$T/start" "$U"; printf 'OLD BACKUP' > "$U.bak"
sm "/GROU;INSE;FIRS:1;LAST:1;MAIN;LOWS:254;HIGH:254"
[ $rc -eq 0 ] || fail "no-op group: exit $rc"
same "$U" "$T/start" "a group that matched nobody changed the file"
[ "$(cat "$U.bak")" = "OLD BACKUP" ] || fail "a group that matched nobody replaced the backup"
grep -q "no user was changed" "$T/out" || fail "the sysop was not told nothing changed"

# Refused: nothing rewritten, exit 1, a message.
for bad in "/PACK;DAYS" "/PACK;DAYS:ninety" "/GROU;INSE;FIRS:7;LAST:5;MAIN;HIGH:20" "/GROU;INSE;FIRS:1;LAST:12;MAIN" \
           "/GROU;INSE;FIRS:1;LAST:2" "/EXPI;LOWS:1;HIGH:2" "/PACK;KEEP:"; do
  cp "$T/start" "$U"; printf 'OLD BACKUP' > "$U.bak"
  sm "$bad"
  [ $rc -eq 1 ] || fail "$bad: exit $rc, expected 1"
  [ -s "$T/err" ] || fail "$bad: no message"
  [ "$(cat "$U.bak")" = "OLD BACKUP" ] || fail "$bad rotated the users file"
done
# One record: nothing to sort or pack, nothing rotated.
head -c 400 "$T/start" > "$U"; printf 'OLD BACKUP' > "$U.bak"
sm "/SORT;NAME" "/PACK;REMO;DAYS:0"
[ $rc -eq 0 ] || fail "one record: exit $rc"
[ "$(cat "$U.bak")" = "OLD BACKUP" ] || fail "a one-record file was rotated"

# A node holds the users file: the lock fails, nothing changes, exit 1.
cp "$T/start" "$U"; printf 'OLD BACKUP' > "$U.bak"
hold 'C:\QVX\USERS' 40
sm "/SORT;NAME" "/RETRY:0"
exec 3>&-
wait
[ $rc -eq 1 ] || fail "users file held by a node: exit $rc, expected 1"
grep -q "LOCK FAILED" "$T/err" || fail "no LOCK FAILED for a held users file: $(cat "$T/err")"
same "$U" "$T/start" "a held users file was changed"
[ "$(cat "$U.bak")" = "OLD BACKUP" ] || fail "a held users file was rotated"

# Stopped dead in the middle of a sort, at its first, a middle and its last
# changing call (counted on an unhurt run): the users file is either the old
# one or the sorted one, never anything between.
big="$T/big"
"$QVX_BIN/qvx-mkboard" "$T/bigboard" --today 2026-12-12 --conferences 1 --dirs 1 --entries 1 --users 2000 >/dev/null || fail "mkboard big"
cp "$T/bigboard/QVX/USERS" "$T/bigstart"
python3 "$M" sortsecu "$T/bigstart" "$T/bigwant"
bigsort() {  # bigsort ENV...: the sort on a fresh copy of the big board; rc in $rc
  rm -rf "$big"
  cp -a "$T/bigboard" "$big"
  set +e
  (cd "$big/QVX" && env QVX_DRIVES="C=$big" "$@" "$S" "/SORT;SECU;PRIR" </dev/null >/dev/null 2>&1); rc=$?
  set -e
}
bigsort QVX_FAULTCOUNT="$T/counted"
[ $rc -eq 0 ] || fail "the counted sort ended with $rc"
same "$big/QVX/USERS" "$T/bigwant" "the counted sort differs from the model"
n=$(awk '$1 == "any" { print $2 }' "$T/counted")
[ "${n:-0}" -gt 2 ] || fail "the sort made no changing call to stop at: $(cat "$T/counted")"
for stop in 1 $(( (n + 1) / 2 )) "$n"; do
  bigsort QVX_FAULTSTOP="$stop"
  [ $rc -eq 137 ] || fail "the sort was not stopped at call $stop of $n: exit $rc"
  if ! cmp -s "$big/QVX/USERS" "$T/bigstart"; then
    same "$big/QVX/USERS" "$T/bigwant" "stopped at call $stop of $n: the users file is neither old nor sorted"
  fi
done
echo "qvxsm bulk: ok"
