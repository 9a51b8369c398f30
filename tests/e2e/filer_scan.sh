#!/bin/sh
# "Scan for Duplicate/Missing Files": from cron (/SCAN, no terminal) on the
# sample board with a file gone from disk, a stray file, a second copy of a
# file in another download path and an entry listed in two conferences; a
# scan that runs out of room says so in its report and exits 1; from the menu
# it ends with a message that names the report.
. "$QVX_E2E_LIB"
F="$QVX_BIN/qvxfiler"
"$QVX_BIN/qvx-mkboard" "$T/board" --today 2026-12-12 --conferences 2 --dirs 2 --entries 3 >/dev/null || fail "mkboard"
H="$T/board/QVX"
B="$T/board/FILES"
export QVX_DRIVES="C=$T/board"

run() {  # run EXPECTED-RC ARGS...: in the board's home, no terminal
  want=$1; shift
  set +e
  (cd "$H" && "$F" "$@" </dev/null >"$T/out" 2>"$T/err"); rc=$?
  set -e
  [ $rc -eq "$want" ] || fail "qvxfiler $*: exit $rc, expected $want ($(cat "$T/err"))"
}
# entry DIRFILE: the first file entry's name of a DIR file
entry() { tr -d '\r' < "$1" | awk 'NR > 2 && /^[A-Z0-9]/ && $3 ~ /^[0-9][0-9]-/ { print $1; exit }'; }

gone=$(entry "$H/MAIN/DIR1")
twice=$(entry "$H/CONF01/DIR1")
[ -n "$gone" ] && [ -n "$twice" ] || fail "no file entries in the sample DIR files"
rm "$B/MAIN/D01/$gone"
printf 'stray' > "$B/MAIN/D02/STRAY.BIN"
touch -t 199501020304 "$B/MAIN/D02/STRAY.BIN"
cp -p "$B/MAIN/D02/STRAY.BIN" "$B/C02/D01/STRAY.BIN"
# The first entry of conference 1 also listed in conference 2's DIR 2, before
# the ^Z a listing may end with.
tr -d '\032' < "$H/CONF02/DIR2" > "$T/dir2"
tr -d '\r' < "$H/CONF01/DIR1" | awk -v n="$twice" '$1 == n { printf "%s\r\n", $0; exit }' >> "$T/dir2"
cat "$T/dir2" > "$H/CONF02/DIR2"

run 0 /SCAN
R="$H/ANALYSIS.RPT"
[ -f "$R" ] || fail "no report"
[ ! -e "$H/QVXPATHS.LST" ] || fail "QVXPATHS.LST left behind"
grep -qF "Scan complete: report in ANALYSIS.RPT" "$T/out" || fail "no end line in the log: $(cat "$T/out")"
tr -d '\r' < "$R" > "$T/report"
# The four sections in their order, each holding what was arranged.
awk '/^Files listed in DIR files but missing from Disk$/ { s = 1 }
     /^Duplicate Files found in Disk subdirectories$/ { s = 2 }
     /^Files found on Disk but missing from DIR files$/ { s = 3 }
     /^Duplicate Files found in DIR files$/ { s = 4 }
     /^-+$/ || /^$/ { next }
     s { print s ": " $0 }' "$T/report" > "$T/sections"
grep -q "^1: $gone " "$T/sections" || fail "missing file not reported: $(cat "$T/sections")"
stray=$(printf '%-12.12s%9d  %s' STRAY.BIN 5 01-02-95)
for d in 'C:\FILES\MAIN\D02\' 'C:\FILES\C02\D01\'; do
  grep -qxF "2: $stray  $d" "$T/sections" || fail "disk duplicate in $d not reported: $(cat "$T/sections")"
done
d02='C:\FILES\MAIN\D02\'
grep -qxF "3: $stray  $d02" "$T/sections" ||
  fail "unlisted file not reported: $(cat "$T/sections")"
grep -q "^4: $twice .*Programmers    DIR: 1$" "$T/sections" && grep -q "^4: $twice .*Gamers         DIR: 2$" "$T/sections" ||
  fail "entry listed twice not reported as a pair: $(cat "$T/sections")"
head -5 "$T/report" | tail -1 | grep -qxF "Conferences Included in Scan: XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX" ||
  fail "report head: $(head -5 "$T/report")"

# No room for all the files (Maximum number of files allowed in Scan 5).
printf '\005\000' | dd of="$H/QVXFILER.DEF" bs=1 seek=141 conv=notrunc 2>/dev/null
run 1 /SCAN
tr -d '\r' < "$R" | tail -1 | grep -qF '*** Scan incomplete: more than 5 files' || fail "stopped scan: $(tail -3 "$R")"
printf '\020\047' | dd of="$H/QVXFILER.DEF" bs=1 seek=141 conv=notrunc 2>/dev/null

# From the menu.
start 80 25 "cd '$H' && '$F'"
wait_for "Main Menu"
keys d
wait_for "Scan complete: report in ANALYSIS.RPT"
expect_row 1 "Scan for Duplicate/Missing Files"
screen | grep -qF "host: $H/ANALYSIS.RPT" || fail "the end box does not give the report's host path"
screen | grep -qF "Scanning for duplicate files found in DIR files..." || fail "steps not shown"
keys Space
wait_for "Main Menu"
tr -d '\r' < "$R" | cmp - "$T/report" || fail "the menu's report differs from the batch one"
keys Escape
wait_for "[exit 0]"
