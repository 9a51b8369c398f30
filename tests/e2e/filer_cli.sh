#!/bin/sh
# qvxfiler's command line: exit codes without a terminal, batch words that do
# nothing, a missing quorvex.dat, and the hand-back to the system manager
# (under its VOR name for a ZOVUDODU copy).
. "$QVX_E2E_LIB"
F="$QVX_BIN/qvxfiler"
"$QVX_BIN/qvx-mkboard" "$T/board" --today 2026-12-12 --conferences 2 --dirs 2 --entries 3 >/dev/null || fail "mkboard"
H="$T/board/QVX"
cp "$QVX_BIN/QVXSM.HLP" "$H/"
export QVX_DRIVES="C=$T/board"

run() {  # run EXPECTED-RC ARGS...: in the board's home, no terminal
  want=$1; shift
  set +e
  (cd "$H" && "$F" "$@" </dev/null >"$T/out" 2>"$T/err"); rc=$?
  set -e
  [ $rc -eq "$want" ] || fail "qvxfiler $*: exit $rc, expected $want ($(cat "$T/err"))"
}

# Interactive without a terminal or key script: refused with code 2.
run 2
grep -q "terminal" "$T/err" || fail "no terminal message: $(cat "$T/err")"
run 2 /QVXSM
# A batch run with /RETRY alone ends cleanly, with no terminal at all; words
# the program does not know refuse the run.
run 0 /RETRY:2
run 2 /qvxsm
run 2 "/SORT;COLOR" NOTAWORD
# Words run from the last argument to the first: the files list, then sort
# and colorize.
run 0 "/COLOR;SORT" /LIST
list=$(grep -n "QVXFILES.LST created" "$T/out" | head -1 | cut -d: -f1)
sorted=$(grep -n "Sorting" "$T/out" | head -1 | cut -d: -f1)
[ -n "$list" ] && [ -n "$sorted" ] || fail "batch words did not both run: $(cat "$T/out")"
[ "$list" -lt "$sorted" ] || fail "/LIST did not run before /COLOR;SORT"
[ -f "$H/MAIN/DIR1G" ] || fail "no colour copy of MAIN\\DIR1"
# A DIR file a node holds open with deny-all: /RETRY:0 gives up after the
# silent retries, and the run ends with exit code 1.
hold 'C:\QVX\MAIN\DIR1' 12
QVX_TIME_SCALE=0 run 1 "/COLOR;SORT" /RETRY:0
exec 3>&-
wait
# A settings file found nowhere is created where the program runs.
[ -f "$H/QVXSM.CNF" ] || fail "QVXSM.CNF not created in the board's home"

# A key script drives the menus without a terminal: into the conference menu
# and out again.
QVX_KEYS='"A" "B" ESC ESC ESC' run 0
QVX_KEYS='"A" "B"' run 3
grep -q "no more keys" "$T/err" || fail "script end not reported"

# No quorvex.dat where it is started: a clear message and code 1.
set +e
(cd "$T" && QVX_KEYS='ESC' "$F" </dev/null >"$T/out" 2>"$T/err"); rc=$?
set -e
[ $rc -eq 1 ] || fail "without quorvex.dat: exit $rc"
grep -q "quorvex.dat" "$T/err" || fail "no message naming quorvex.dat: $(cat "$T/err")"

# /QVXSM: leaving the main menu execs QVXSM.EXE found in the current folder
# with no arguments; a ZOVUDODU copy execs VORSM.EXE instead.
printf '#!/bin/sh\necho "QVXSM STARTED with $# arguments"\n' > "$H/qvxsm"
printf '#!/bin/sh\necho "VORSM STARTED with $# arguments"\n' > "$H/VORSM.EXE"
chmod +x "$H/qvxsm" "$H/VORSM.EXE"
QVX_KEYS='ESC' run 0 /QVXSM
grep -q "QVXSM STARTED with 0 arguments" "$T/out" || fail "system manager not started: $(cat "$T/out")"
cp "$F" "$T/zovudodu"
set +e
(cd "$H" && QVX_KEYS='ESC' "$T/zovudodu" /QVXSM </dev/null >"$T/out" 2>"$T/err"); rc=$?
set -e
[ $rc -eq 0 ] || fail "ZOVUDODU copy: exit $rc"
grep -q "VORSM STARTED" "$T/out" || fail "VOR system manager not started: $(cat "$T/out")"
# Without /QVXSM, or with a manager that cannot be found, the program just ends.
QVX_KEYS='ESC' run 0
grep -q "STARTED" "$T/out" && fail "system manager started without /QVXSM"
# (A copy away from the build folder: qvxsm installed beside the filer is found.)
rm "$H/qvxsm"
mkdir "$T/alone" && cp "$F" "$T/alone/qvxfiler"
set +e
(cd "$H" && QVX_KEYS='ESC' "$T/alone/qvxfiler" /QVXSM </dev/null >"$T/out" 2>"$T/err"); rc=$?
set -e
[ $rc -eq 0 ] || fail "no system manager to be found: exit $rc ($(cat "$T/err"))"

# In a terminal: the main menu, and ESC gives the terminal back.
start 80 25 "cd '$H' && '$F'"
wait_for "QvxFiler - A Utility for Quorvex Directories"
wait_for "Use w/ Quorvex 14.2"
expect_row 8 "A  Edit DIR Files"
expect_row 17 "J  Choose DIR File Colorizer Colors"
keys Escape
wait_for "[exit 0]"

# A board with 40 conferences: the grid offers 1 to 39; typing 40 opens none.
"$QVX_BIN/qvx-mkboard" "$T/b40" --today 2026-12-12 --conferences 40 --dirs 1 --entries 1 --users 5 >/dev/null || fail "mkboard 40"
cp "$QVX_BIN/QVXSM.HLP" "$T/b40/QVX/"
name39=$(tr -d '\r' < "$T/b40/QVX/CNAMES" | awk 'NR == 39 * 33 + 1')
tmux -S "$SOCK" kill-server >/dev/null 2>&1 || true
start 80 25 "cd '$T/b40/QVX' && QVX_DRIVES='C=$T/b40' '$F'"
wait_for "Main Menu"
keys a
wait_for "Conference Directories"
keys b
wait_for "39) $name39"
screen | grep -q "40)" && fail "conference 40 offered"
# 40 is refused: the number typed next opens conference 39, whose name the
# prompt shows (had 40 opened, 39 would be a DIR number in its prompt).
keys 4 0 Enter 3 9 Enter
wait_for "File Maintenance"
wait_for "Enter Number of $name39 DIR to Edit"
echo "PASS"
