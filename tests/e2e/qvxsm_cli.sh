#!/bin/sh
# qvxsm without a terminal: --help and --version, /INDE on boards of 200 and
# 65,000 users against an independent reader of the index layout, words
# that do nothing, a closed log pipe, a failing batch run, an interactive run without a
# terminal, and a key script carried across qvxsm -> qvxfiler -> qvxsm.
. "$QVX_E2E_LIB"
SM="$QVX_BIN/qvxsm"
# Error countdowns and pauses elapse at once.
export QVX_TIME_SCALE=0

"$SM" --help > "$T/out" || fail "--help failed"
grep -q "usage: qvxsm" "$T/out" || fail "--help: no usage line"
"$SM" -h | grep -q "/INDE" || fail "-h does not name /INDE"
"$SM" --version | grep -qx "qvxsm (QVX sysop suite) [0-9.]*" || fail "--version: $("$SM" --version)"

# expected_indexes USERS DIR: the 26 index files as the layout describes
# them, written by a reader that shares no code with the suite: names whose
# first byte is A-Z, by their 25 bytes, equal names in record order.
expected_indexes() {
  mkdir -p "$2"
  perl -e '
    open(my $f, "<:raw", $ARGV[0]) or die; local $/; my $d = <$f>;
    my @e;
    for my $i (1 .. int(length($d) / 400)) {
      my $name = substr($d, ($i - 1) * 400, 25);
      push @e, [$name, $i] if $name =~ /^[A-Z]/;
    }
    @e = sort { $a->[0] cmp $b->[0] || $a->[1] <=> $b->[1] } @e;
    for my $l ("A" .. "Z") {
      open(my $o, ">:raw", "$ARGV[1]/qvxndx.$l") or die;
      print $o pack("v", $_->[1]) . $_->[0] for grep { substr($_->[0], 0, 1) eq $l } @e;
      close $o;
    }' "$1" "$2"
}

for users in 200 65000; do
  B="$T/b$users"
  "$QVX_BIN/qvx-mkboard" "$B" --today 2026-12-12 --conferences 1 --dirs 1 --entries 1 --users $users >/dev/null || fail "mkboard"
  rm -f "$B/QVX/INDEX/"*
  (cd "$B/QVX" && QVX_DRIVES="C=$B" "$SM" /INDE >"$T/out" 2>"$T/err") || fail "/INDE ($users): $(cat "$T/err")"
  grep -q "Users file indexes created: $users users" "$T/out" || fail "/INDE ($users) said: $(cat "$T/out")"
  expected_indexes "$B/QVX/USERS" "$T/want$users"
  for l in A B C D E F G H I J K L M N O P Q R S T U V W X Y Z; do
    cmp -s "$T/want$users/qvxndx.$l" "$B/QVX/INDEX/qvxndx.$l" || fail "qvxndx.$l differs ($users users)"
  done
  [ -z "$(ls "$B/QVX/INDEX" | grep -v '^qvxndx\.[A-Z]$')" ] || fail "work files left: $(ls "$B/QVX/INDEX")"
done
B="$T/b200"

# ADJU and COPY do nothing; --help wins over a wrong word.
set +e
(cd "$B/QVX" && QVX_DRIVES="C=$B" "$SM" /ADJU /COPY >"$T/out" 2>"$T/err"); rc=$?
[ $rc -eq 0 ] || fail "/ADJU /COPY: exit $rc ($(cat "$T/err"))"
"$SM" /PAKC --help | grep -q "usage: qvxsm" || fail "/PAKC --help: no usage"
"$SM" -h '/SORT;SCEU' >/dev/null || fail "-h after a wrong word: exit $?"
# A log reader that went away (a closed pipe): the work is done, the run
# says the log was lost and exits 1 instead of dying halfway.
rm -f "$B/QVX/INDEX/"*
(cd "$B/QVX" && QVX_DRIVES="C=$B" python3 -c '
import os, subprocess, sys
r, w = os.pipe()
os.close(r)
sys.exit(subprocess.run(sys.argv[1:], stdout=w).returncode)' "$SM" /INDE 2>"$T/err"); rc=$?
[ $rc -eq 1 ] || fail "/INDE into a closed pipe: exit $rc"
grep -q "log could not be written" "$T/err" || fail "closed pipe: $(cat "$T/err")"
[ -s "$B/QVX/INDEX/qvxndx.A" ] || fail "closed pipe: the indexes were not made"
# No users file: the run fails with the reason, and does not wait.
mv "$B/QVX/USERS" "$B/QVX/USERS.away"
(cd "$B/QVX" && QVX_DRIVES="C=$B" "$SM" /INDE /RETRY:0 >"$T/out" 2>"$T/err"); rc=$?
[ $rc -eq 1 ] || fail "/INDE without a users file: exit $rc"
grep -q "USERS" "$T/err" || fail "/INDE without a users file: $(cat "$T/err")"
mv "$B/QVX/USERS.away" "$B/QVX/USERS"
# Interactive without a terminal or key script.
(cd "$B/QVX" && QVX_DRIVES="C=$B" "$SM" </dev/null >"$T/out" 2>"$T/err"); rc=$?
[ $rc -eq 2 ] || fail "no terminal: exit $rc"
# A key script goes on into qvxfiler and back: Main Menu, B, qvxfiler's ESC,
# qvxsm's ESC.
(cd "$B/QVX" && QVX_DRIVES="C=$B" QVX_KEYS='"B" ESC ESC' "$SM" </dev/null >"$T/out" 2>"$T/err"); rc=$?
[ $rc -eq 0 ] || fail "qvxsm -> qvxfiler -> qvxsm: exit $rc ($(cat "$T/err"))"
(cd "$B/QVX" && QVX_DRIVES="C=$B" QVX_KEYS='"B" ESC' "$SM" </dev/null >"$T/out" 2>"$T/err"); rc=$?
[ $rc -eq 3 ] || fail "keys ran out in the second qvxsm: exit $rc"
set -e
echo PASS
