#!/bin/sh
# qvxdiag in a terminal: the main screen with its three options, ESC at each
# step, the destination question (a name that did not open replaced by the
# first key, a host path), a report appended to an existing DIAG.TXT,
# the closing box naming the report file and its host path, and the
# hand-back to the system manager after /QVXSM.
. "$QVX_E2E_LIB"
"$QVX_BIN/qvx-mkboard" "$T/board" --today 2026-12-12 --conferences 1 --dirs 1 --entries 2 --users 10 >/dev/null || fail "mkboard"
H="$T/board/QVX"
cp "$QVX_BIN/QVXSM.HLP" "$H/"
RUN="cd '$H' && QVX_DRIVES='C=$T/board' QVX_COM1='$T/none' QVX_COM2='$T/none' '$QVX_BIN/qvxdiag'"
main_screen() {
  wait_for "Print ALL configuration files : Y"
  wait_for "Perform the Analysis Section  : Y"
  wait_for "Analyze USERS and INDEX files : Y"
  wait_for "press PGDN to begin analysis or ESC to exit"
}

# ESC on the first screen ends the program and creates no destination.
start 80 25 "$RUN"
main_screen
wait_for "enter 'DIAG.TXT' as the output filename."
keys Escape
wait_for "[exit 0]"
[ ! -e "$H/prn" ] && [ ! -e "$H/DIAG.TXT" ] || fail "a destination was created: $(ls "$H")"

# ESC in the destination question goes back to the options; ESC in the save
# question ends the program without a report, and the file just named is
# not left behind empty.
start 80 25 "$RUN"
main_screen
keys NPage
wait_for "Enter the name of a file or print device to send output to:"
wait_for "e.g. FILENAME.TXT or LPT1 or PRN ? prn"
keys Escape
main_screen
keys NPage
wait_for "e.g. FILENAME.TXT or LPT1 or PRN"
keys C-End
text "NEW.TXT"
keys Enter
wait_for "Save printer definition to disk ? Y"
keys Escape
wait_for "[exit 0]"
[ ! -e "$H/NEW.TXT" ] || fail "NEW.TXT left behind"

# One section only, appended to the report already there; the destination
# is kept in the settings file.
printf 'EARLIER REPORT\r\n' > "$H/DIAG.TXT"
start 80 25 "$RUN"
main_screen
text "N"
keys Enter Enter
text "N"
wait_for "Analyze USERS and INDEX files : N"
keys NPage
wait_for "e.g. FILENAME.TXT or LPT1 or PRN"
keys C-End
text "diag.txt:"
keys Enter
wait_for "Save printer definition to disk ? Y"
keys Enter
# The run ends by saying where the report went, and waits until it is read.
wait_for "Report written to diag.txt" 30
wait_for "$H/DIAG.TXT"
wait_for "press any key to continue"
screen | grep -q "\[exit" && fail "ended without waiting for the box to be read"
keys Enter
wait_for "[exit 0]"
[ "$(head -1 "$H/DIAG.TXT")" = "$(printf 'EARLIER REPORT\r')" ] || fail "the earlier report was not kept"
grep -q "Analysis Section:" "$H/DIAG.TXT" || fail "no analysis section"
! grep -q "Version of QUORVEX.DAT" "$H/DIAG.TXT" || fail "configuration printed though not asked for"
! grep -q "Scanning Users File" "$H/DIAG.TXT" || fail "users analysed though not asked for"
head -c 9 "$H/QVXSM.CNF" | grep -q "^diag.txt" || fail "destination not saved: $(od -c "$H/QVXSM.CNF" | head -2)"

# After a name that did not open, the first key replaces it; a host path
# outside every drive is written as typed.
start 80 25 "$RUN"
main_screen
text "N"
keys Enter Enter
text "N"
wait_for "Analyze USERS and INDEX files : N"
keys NPage
wait_for "e.g. FILENAME.TXT or LPT1 or PRN ? diag.txt"
text "NODIR/X.TXT"
keys Enter
wait_for "Error Opening File"
keys Enter
wait_for "e.g. FILENAME.TXT or LPT1 or PRN ? NODIR/X.TXT"
text "$T/Diag.txt"
keys Enter
wait_for "Save printer definition to disk ? Y"
text "N"
keys Enter
wait_for "Report written to the host file" 30
wait_for "$T/Diag.txt"
keys Enter
wait_for "[exit 0]"
grep -q "Analysis Section:" "$T/Diag.txt" || fail "no report in $T/Diag.txt"
find "$T/board" -iname diag.txt | grep -v "^$H/DIAG.TXT$" | grep . && fail "a report was made on the board"

# /QVXSM: the system manager is started again when the program ends (a
# stand-in here records how); typed in lower case it is not.
printf '#!/bin/sh\necho "QVXSM STARTED with $# arguments"\n' > "$H/qvxsm"
chmod +x "$H/qvxsm"
start 80 25 "$RUN /QVXSM"
main_screen
keys Escape
wait_for "QVXSM STARTED with 0 arguments"
start 80 25 "$RUN /qvxsm"
main_screen
keys Escape
wait_for "[exit 0]"
screen | grep -q "QVXSM STARTED" && fail "system manager started for /qvxsm"

# A copy whose name holds RAVIVIV hands over to VORSM.EXE instead (run from a
# key script, without a terminal).
printf '#!/bin/sh\necho "VORSM STARTED with $# arguments"\n' > "$H/VORSM.EXE"
chmod +x "$H/VORSM.EXE"
cp "$QVX_BIN/qvxdiag" "$T/raviviv"
(cd "$H" && QVX_DRIVES="C=$T/board" QVX_KEYS='ESC' "$T/raviviv" /QVXSM </dev/null >"$T/out" 2>"$T/err") ||
  fail "RAVIVIV copy: $(cat "$T/err")"
grep -q "VORSM STARTED with 0 arguments" "$T/out" || fail "VOR system manager not started: $(cat "$T/out")"
rm "$H/VORSM.EXE"

# From the system manager's Main Menu and back, with a report on the way.
rm "$H/qvxsm"
start 80 25 "cd '$H' && PATH='$QVX_BIN':\$PATH QVX_DRIVES='C=$T/board' QVX_COM1='$T/none' '$QVX_BIN/qvxsm'"
wait_for "Analyze System Configuration"
keys d
main_screen
keys NPage
wait_for "e.g. FILENAME.TXT or LPT1 or PRN"
keys C-End
text "SM.TXT"
keys Enter
wait_for "Save printer definition to disk ? Y"
text "N"
keys Enter
wait_for "Report written to SM.TXT" 30
wait_for "$H/SM.TXT"
keys Enter
wait_for "Quorvex System Manager"
wait_for "Analyze System Configuration"
grep -q "Indexes appear\|Indexes are out" "$H/SM.TXT" || fail "no complete report from the run started by qvxsm"
keys Escape
wait_for "[exit 0]"
exit 0
