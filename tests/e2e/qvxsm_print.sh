#!/bin/sh
# "Print Users File" on a board of 200 users: the short listing line for
# line against the users file, the long listing with every password masked,
# the expiration listing of expired and expiring users, and a start record
# after the end record printing nothing but the heading.
. "$QVX_E2E_LIB"
"$QVX_BIN/qvx-mkboard" "$T/board" --today 2026-12-12 --conferences 2 --dirs 1 --entries 1 --users 200 >/dev/null || fail "mkboard"
H="$T/board/QVX"
U="$H/USERS"
cp "$U" "$T/before"
RUN="cd '$H' && QVX_NOW=2026-12-12T10:00:00 QVX_DRIVES='C=$T/board' QVX_PRINTER='tee -a $T/printed' '$QVX_BIN/qvxsm'"

field() { dd if="$U" bs=1 skip=$(( ($1 - 1) * 400 + $2 )) count="$3" 2>/dev/null; }
num() { field "$1" "$2" 1 | od -An -tu1 | tr -d ' '; }
# The body of the printout: page headings, blank lines and form feeds out.
body() { tr -d '\r\f' <"$T/printed" | grep -v 'Users File Listing' | grep -v '^$'; }

# listing KEYS...: runs one listing from the Users File menu with the form
# keys given and waits until the job is printed.
listing() {
  rm -f "$T/printed"
  start 80 25 "$RUN"
  wait_for "Main Menu"
  keys a
  wait_for "Users File Maintenance"
  keys d
  wait_for "Press PGDN to Begin or ESC to Exit"
  wait_for "C) Print Reg. Expiration Form"
  for k in "$@"; do keys "$k"; done
  keys NPage
  wait_for "Users listing printed: " 30
  wait_for "To: PRN through the print command"
  keys Enter
  wait_for "Users File Maintenance"
  [ -s "$T/printed" ] || fail "nothing printed"
  keys Escape Escape
  wait_for "[exit 0]"
}

# Short form, every record, line for line.
listing
n=1
while [ $n -le 200 ]; do
  printf '%-23.23s %-21.21s %3d %-15s%-14s\n' "$(field $n 0 25)" "$(field $n 25 24)" "$(num $n 107)" \
    "$(field $n 61 13)" "$(field $n 74 13)"
  n=$((n + 1))
done >"$T/expected"
body >"$T/got"
diff "$T/expected" "$T/got" >"$T/diff" || fail "short listing differs: $(head -20 "$T/diff")"
head -1 "$T/printed" | grep -q "Users File Listing *Page:    1" || fail "no heading: $(head -1 "$T/printed")"
[ "$(grep -c 'Page:' "$T/printed")" -eq 4 ] || fail "pages: $(grep -c 'Page:' "$T/printed")"

# Long form: ten lines and a rule per user, no password in clear.
listing Down Down Down Down B
[ "$(body | grep -c '^-\{77\}$')" -eq 200 ] || fail "rules: $(body | grep -c '^-\{77\}$')"
[ "$(body | grep -c '^Name: ')" -eq 200 ] || fail "records"
body | grep '^Name: ' | grep -v 'P/W: \**  *$' | head -3 | grep . && fail "a password printed"
n=1
while [ $n -le 200 ]; do
  pw=$(field $n 49 12 | sed 's/ *$//')
  [ -n "$pw" ] && grep -qF "P/W: $pw" "$T/printed" && fail "password of record $n printed"
  n=$((n + 7))
done
body | grep -q '^Conferences  : M1234567890123456789012345678901234567890$' || fail "no ruler"

# Expired users only, expiration form: each line expired or expiring soon.
listing Down Down Y Down Down C
lines=$(body | wc -l)
[ "$lines" -gt 0 ] || fail "no expired users listed"
[ "$(body | grep -c -e '  (EXPIRED)$' -e '  ([ 0-9][0-9] days)$')" -eq "$lines" ] || fail "$(body | head)"

# Start 5, end 3: the heading and the form feed only.
listing 5 Enter 3
[ -z "$(body)" ] || fail "records printed: $(body | head -3)"
tail -c 3 "$T/printed" | od -An -c | grep -q '\\f' || fail "no form feed at the end"
cmp -s "$T/before" "$U" || fail "the users file changed"
