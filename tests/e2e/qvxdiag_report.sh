#!/bin/sh
# qvxdiag --report: the whole report without a terminal, on a sample board
# made clean and on the same board with planted faults. Each fault shows up
# in its own section of the report, the clean board reports none of them,
# and no password reaches the report.
. "$QVX_E2E_LIB"
D="$QVX_BIN/qvxdiag"
"$QVX_BIN/qvx-mkboard" "$T/board" --today 2026-12-12 --conferences 2 --dirs 2 --entries 3 --users 40 >/dev/null || fail "mkboard"
H="$T/board/QVX"
export QVX_DRIVES="C=$T/board"
export QVX_COM1="$T/no-such-port" QVX_COM2="$T/no-such-port"

# board.py clean|plant: rewrites the users file and its indexes. clean: names
# upper case and unique, levels PWRD knows, registrations only in existing
# conferences, indexes rebuilt. plant: record 3 gets level 77, record 4 a
# registration in conference 9, record 5 leaves its index.
cat > "$T/board.py" <<'PY'
import os, sys
home = sys.argv[2]
users = bytearray(open(os.path.join(home, "USERS"), "rb").read())
recs = [users[i:i + 400] for i in range(0, len(users), 400)]
levels = [int(l.split(b",")[1]) for l in open(os.path.join(home, "PWRD"), "rb").read().split(b"\r\n") if l.count(b",")]
def name(r):
    return bytes(r[0:25])
if sys.argv[1] == "clean":
    seen = set()
    for n, r in enumerate(recs):
        text = name(r).decode("latin-1").strip().upper()
        if not ("A" <= text[:1] <= "Z"):
            text = "X" + text
        while text in seen:
            text = text[:22] + " %02d" % (n % 100)
        seen.add(text)
        r[0:25] = text.ljust(25).encode("latin-1")
        if r[107] not in levels:
            r[107] = levels[0]
        for off in (193, 198):
            for c in range(3, 40):
                r[off + c // 8] &= ~(1 << (c % 8)) & 0xFF
    skip = None
else:
    recs[2][107] = 77
    recs[3][193 + 1] |= 1 << 1
    skip = 5
open(os.path.join(home, "USERS"), "wb").write(b"".join(recs))
entries = sorted((name(r), n + 1) for n, r in enumerate(recs) if n + 1 != skip)
for letter in range(ord("A"), ord("Z") + 1):
    with open(os.path.join(home, "INDEX", "qvxndx." + chr(letter)), "wb") as f:
        for nm, recno in entries:
            if nm[0] == letter:
                f.write(recno.to_bytes(2, "little") + nm)
PY
python3 "$T/board.py" clean "$H" || fail "cleaning the board"
mkdir -p "$T/board/FILES/CDROM"
# Planted secrets: the local logon password (line 3) and a PWRD password.
sed -i '3s/.*/PLANTEDLOCAL\r/' "$H/quorvex.dat"
printf 'PLANTEDPWRD,10,30,200\r\n' >> "$H/PWRD"

report() {  # report FILE: runs qvxdiag --report FILE in the home, no terminal
  set +e
  (cd "$H" && "$D" --report "$1" </dev/null >"$T/out" 2>"$T/err"); rc=$?
  set -e
  [ $rc -eq 0 ] || fail "qvxdiag --report $1: exit $rc ($(cat "$T/err"))"
}
# between FILE FROM TO: the lines after the first line holding FROM up to the
# next line holding TO.
between() { awk -v a="$2" -v b="$3" 'f && index($0, b) { exit } f { print } index($0, a) { f = 1 }' "$1"; }
has() { grep -qF -- "$2" "$1" || fail "$1 lacks: $2"; }
lacks() { ! grep -qF -- "$2" "$1" || fail "$1 holds: $2"; }

# The clean board, appended to an existing report that ends with the DOS
# end mark: the report goes before it, and the mark stays last.
printf 'EARLIER REPORT\r\n\032' > "$H/DIAG.TXT"
report DIAG.TXT
R="$H/DIAG.TXT"
[ "$(head -1 "$R")" = "$(printf 'EARLIER REPORT\r')" ] || fail "the earlier report was not kept at the start"
[ "$(tail -c 1 "$R" | od -An -tx1 | tr -d ' ')" = 1a ] || fail "the end mark is not last"
[ "$(tr -cd '\032' < "$R" | wc -c)" -eq 1 ] || fail "the end mark is not the only one"
has "$R" "Version of QUORVEX.DAT    : *** Quorvex Version 14.0 data file ***"
has "$R" "Analysis Section:"
has "$R" "Scanning Users File:"
has "$R" "No un-matched PWRD/Security Level entries found"
has "$R" "No conference registrations found for non-existent conferences"
has "$R" "Indexes appear to be in working order"
lacks "$R" "ERROR must be created!"
lacks "$R" "(missing!)"
lacks "$R" "index record #"
for secret in PLANTEDLOCAL PLANTEDPWRD; do lacks "$R" "$secret"; done
has "$R" "********,10,30,200"
[ ! -e "$H/TMPINDEX.\$\$\$" ] && ! ls "$H" | grep -q '^\$\$' || fail "test files left behind: $(ls "$H")"

# The planted faults.
python3 "$T/board.py" plant "$H" || fail "planting faults"
rm -r "$T/board/FILES/C01/D02"
rm "$H/QVXRZ.BAT"
report FAULTS.TXT
R="$H/FAULTS.TXT"
between "$R" "Scanning Users File:" "Checking Indexes:" > "$T/scan"
grep -q "sec level  77 has no matching entry in PWRD file" "$T/scan" || fail "level 77 not reported: $(cat "$T/scan")"
grep -q "(regular) reg. in a non-existent conf. (9)" "$T/scan" || fail "conference 9 not reported: $(cat "$T/scan")"
between "$R" "Checking Indexes:" "Indexes are out-of-synch." > "$T/ndx"
grep -q "User record #    5 / index record #   -1" "$T/ndx" || fail "record 5 not reported: $(cat "$T/ndx")"
[ "$(wc -l < "$T/ndx")" -eq 2 ] || fail "other users reported out of step: $(cat "$T/ndx")"
between "$R" "1) Programmers Conference Download Paths:" "Conference Download Paths:" > "$T/dl"
grep -q 'C:\\FILES\\C01\\D02 .*(Download      ) ERROR must be created!' "$T/dl" || fail "missing path not reported: $(cat "$T/dl")"
between "$R" "Checking the parameters inside QVXPROT.DAT:" "Scanning Users File:" > "$T/prot"
grep -q "Letter: Z,  Internal or Shell: S - QVXSZ.BAT (exists)  , QVXRZ.BAT (missing!)" "$T/prot" ||
  fail "missing batch file not reported: $(cat "$T/prot")"
for secret in PLANTEDLOCAL PLANTEDPWRD; do lacks "$R" "$secret"; done

# Printers print through QVX_PRINTER, one job for the report; NUL takes it
# and leaves no file.
(cd "$H" && QVX_PRINTER="tee $T/printed" "$D" --report lpt2: </dev/null >/dev/null 2>"$T/err") ||
  fail "--report lpt2: $(cat "$T/err")"
grep -q "Indexes are out-of-synch" "$T/printed" || fail "nothing printed"
(cd "$H" && "$D" --report nul </dev/null >/dev/null 2>"$T/err") || fail "--report nul: $(cat "$T/err")"
! ls "$H" | grep -qi "^nul\|^lpt" || fail "a device name became a file: $(ls "$H")"

# Wrong command lines and destinations that cannot be opened.
set +e
(cd "$H" && "$D" --report </dev/null >/dev/null 2>"$T/err"); rc=$?
[ $rc -eq 2 ] || fail "--report without a file: exit $rc"
(cd "$H" && "$D" --report "$T/board/nodir/X.TXT" </dev/null >/dev/null 2>"$T/err"); rc=$?
[ $rc -eq 1 ] || fail "--report into a missing folder: exit $rc"
grep -q "cannot open" "$T/err" || fail "no message for the destination: $(cat "$T/err")"
(cd "$H" && "$D" --report /no-drive-maps-this/X.TXT </dev/null >/dev/null 2>"$T/err"); rc=$?
[ $rc -eq 1 ] || fail "--report outside the drives: exit $rc"
(cd "$T" && "$D" --report X.TXT </dev/null >/dev/null 2>"$T/err"); rc=$?
[ $rc -eq 1 ] || fail "--report without quorvex.dat: exit $rc"
set -e
"$D" --help | grep -q -- "--report FILE" || fail "--help does not describe --report"
# A host path on a mapped drive, given from somewhere else.
(cd "$H" && "$D" --report "$T/board/QVX/HOST.TXT" </dev/null >/dev/null 2>"$T/err") || fail "host path: $(cat "$T/err")"
grep -q "Indexes are out-of-synch" "$H/HOST.TXT" || fail "no report in the host path"
