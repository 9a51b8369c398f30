#!/bin/sh
# Processing an edited DIR file on the sample board: an entry deleted, one
# removed to a 0-byte file, one renamed, one re-dated, one moved to DIR 2,
# one copied to conference 1 and one moved off line, processed with Y; the
# DIR files, the files on disk, "changed.lst" and the backups are checked,
# then "Undo last change" brings every DIR file and file back byte for byte.
. "$QVX_E2E_LIB"
"$QVX_BIN/qvx-mkboard" "$T/board" --today 2026-12-12 --conferences 1 --dirs 2 --entries 3 >/dev/null || fail "mkboard"
H="$T/board/QVX"
D="$T/board/FILES/MAIN/D01"
mkdir "$H/BAK"

# put FILE OFFSET TEXT: writes TEXT into FILE at OFFSET.
put() { printf "$3" | dd of="$1" bs=1 seek="$2" conv=notrunc 2>/dev/null; }
# No sorting after processing, so the DIR files stay as processing wrote them.
put "$H/MAIN/DIR.LST" 95 '\000'
put "$H/MAIN/DIR.LST" 191 '\000'
put "$H/CONF01/DIR.LST" 95 '\000'
# The defaults: pauses on, ask before deleting, 1000 editor lines, perform
# operation Y, no duplicate check or colour, off-line directory, backup
# directory, 0-byte files.
head -c 477 /dev/zero > "$H/QVXFILER.DEF"
put "$H/QVXFILER.DEF" 2 'N\350\003\000YN'
put "$H/QVXFILER.DEF" 10 'C:\\FILES\\OFFLINE\\'
put "$H/QVXFILER.DEF" 143 'C:\\QVX\\BAK\\'
put "$H/QVXFILER.DEF" 266 '\001'

entry() { printf '%-12.12s%9d  %s  %s\r\n' "$1" "$2" "$3" "$4"; }
heading() {
  printf 'Filename       Size      Date    Description of File Contents\r\n'
  printf '============ ========  ========  ============================================\r\n'
}
rm -f "$D"/*
{
  heading
  entry DEL.ZIP 15 03-12-88 "To be deleted"
  entry REM.ZIP 15 03-12-88 "To be removed"
  entry OLD.ZIP 15 03-12-88 "To be renamed"
  entry DATED.ZIP 17 03-12-88 "To be re-dated"
  entry MOVE.ZIP 16 03-12-88 "To be moved"
  printf '                               | goes with move\r\n'
  entry COPY.ZIP 16 03-12-88 "To be copied"
  entry AWAY.ZIP 16 03-12-88 "To go off line"
  entry KEEP.ZIP 16 03-12-88 "Stays"
} > "$H/MAIN/DIR1"
for f in DEL REM OLD DATED MOVE COPY AWAY KEEP; do printf "data of $f.ZIP" > "$D/$f.ZIP"; done
cp "$H/MAIN/DIR1" "$T/DIR1.orig"
cp "$H/MAIN/DIR2" "$T/DIR2.orig"
cp "$H/CONF01/DIR1" "$T/C1DIR1.orig"

# Every file of the board by content, without the change list and backups.
snapshot() {
  (cd "$T/board" && find . -type f ! -name changed.lst ! -path './QVX/BAK/*' ! -name '*.$$$' | sort |
    while read -r f; do printf '%s ' "$f"; cksum < "$f"; done)
}
start 80 25 "cd '$H' && QVX_DRIVES='C=$T/board' '$QVX_BIN/qvxfiler'"
wait_for "Main Menu"
# Taken once the program has written its own colour and settings files.
snapshot > "$T/before"
edit_main_dir 1
wait_for "Line     1 of    11"

# DEL.ZIP: delete. REM.ZIP: remove.
keys Down Down F9
wait_for "║D  0   1 DEL.ZIP"
keys Down F7
wait_for "║Z  0   1 REM.ZIP       DELETED"
# OLD.ZIP: renamed in the name field.
keys Down Enter Enter
text "new.zip"
keys Enter Enter Enter
wait_for "Line     6 of    11"
# DATED.ZIP: a new date.
keys Enter Enter Enter
text "02-03-95"
keys Enter Enter
wait_for "Line     7 of    11"
# MOVE.ZIP: to DIR 2, with its secondary line.
keys Enter
text "2"
keys Enter Enter Enter Enter
wait_for "║   0   2 MOVE.ZIP"
keys Enter
wait_for "Line     9 of    11"
# COPY.ZIP: copied to conference 1, DIR 1.
text "1"
keys Enter
text "1"
keys Enter F8
wait_for "║C  1   1 COPY.ZIP"
keys Enter Enter Enter
wait_for "Line    10 of    11"
# AWAY.ZIP: off line.
text "x"
keys Enter
wait_for "║  X    0 AWAY.ZIP"
keys Escape
wait_for "Exit DIR File Editor"
keys Enter

wait_for "Process DIR Files"
expect_row 5 "      Y)es, perform operation on files in C:\\FILES\\MAIN\\D01\\"
keys y Enter
wait_for "Check for duplicate files"
keys n Enter
wait_for "Colorize each text DIR listing"
keys n Enter
wait_for "There are files on disk marked for deletion"
keys y Enter
wait_for "press any key to continue"
screen | grep -qF "Removed   : C:\\FILES\\MAIN\\D01\\REM.ZIP and left a 0-byte file" || fail "no removal logged"
screen | grep -qF "Moved File: AWAY.ZIP     OFFLINE to C:\\FILES\\OFFLINE\\" || fail "no off-line move logged"
screen | grep -qF "Copied Dsc: COPY.ZIP     to Area 1, DIR 1" || fail "no copy logged"
keys Space
wait_for "Enter Number of Main Board DIR to Edit"

# The DIR files as processing wrote them.
{
  heading
  entry REM.ZIP 15 "DELETED " "To be removed"
  entry NEW.ZIP 15 03-12-88 "To be renamed"
  entry DATED.ZIP 17 02-03-95 "To be re-dated"
  entry COPY.ZIP 16 03-12-88 "To be copied"
  entry AWAY.ZIP 16 OFF-LINE "To go off line"
  entry KEEP.ZIP 16 03-12-88 "Stays"
} > "$T/DIR1.want"
cmp "$H/MAIN/DIR1" "$T/DIR1.want" || fail "DIR1 is not as processed"
# The lines as they were (a rewritten listing ends without an end-of-file mark).
{
  perl -0777 -pe 's/\x1a.*//s' "$T/DIR2.orig"
  entry MOVE.ZIP 16 03-12-88 "To be moved"
  printf '                               | goes with move\r\n'
} > "$T/DIR2.want"
cmp "$H/MAIN/DIR2" "$T/DIR2.want" || fail "DIR2 did not receive the moved entry"
{ cat "$T/C1DIR1.orig"; entry COPY.ZIP 16 03-12-88 "To be copied"; } > "$T/C1DIR1.want"
cmp "$H/CONF01/DIR1" "$T/C1DIR1.want" || fail "conference 1 DIR 1 did not receive the copy"

# The files on disk.
[ ! -e "$D/DEL.ZIP" ] || fail "DEL.ZIP not deleted"
[ -f "$D/REM.ZIP" ] && [ ! -s "$D/REM.ZIP" ] || fail "REM.ZIP is not a 0-byte file"
[ ! -e "$D/OLD.ZIP" ] && [ "$(cat "$D/NEW.ZIP")" = "data of OLD.ZIP" ] || fail "OLD.ZIP not renamed"
[ "$(date -r "$D/DATED.ZIP" +%Y-%m-%d)" = 1995-02-03 ] || fail "DATED.ZIP not re-dated"
[ "$(cat "$T/board/FILES/MAIN/D02/MOVE.ZIP")" = "data of MOVE.ZIP" ] && [ ! -e "$D/MOVE.ZIP" ] ||
  fail "MOVE.ZIP not moved"
[ "$(cat "$T/board/FILES/C01/D01/COPY.ZIP")" = "data of COPY.ZIP" ] && [ -f "$D/COPY.ZIP" ] ||
  fail "COPY.ZIP not copied"
[ "$(cat "$T/board/FILES/OFFLINE/AWAY.ZIP")" = "data of AWAY.ZIP" ] && [ ! -s "$D/AWAY.ZIP" ] ||
  fail "AWAY.ZIP not off line with a 0-byte file left"

# The change list and the backups, each DIR1 in its own.
printf '%s\r\n' '=> processing' 'C:\QVX\MAIN\DIR1 0' \
  '-- C:\FILES\MAIN\D01\DEL.ZIP' \
  '-+ C:\FILES\MAIN\D01\REM.ZIP' \
  '== C:\FILES\MAIN\D01\OLD.ZIP to C:\FILES\MAIN\D01\NEW.ZIP' \
  '== C:\FILES\MAIN\D01\MOVE.ZIP to C:\FILES\MAIN\D02\MOVE.ZIP' \
  'C:\QVX\MAIN\DIR2 0' \
  '=+ C:\FILES\MAIN\D01\COPY.ZIP to C:\FILES\C01\D01\COPY.ZIP' \
  'C:\QVX\CONF01\DIR1 0' \
  '== C:\FILES\MAIN\D01\AWAY.ZIP to C:\FILES\OFFLINE\AWAY.ZIP' '=< run ended' > "$T/changed.want"
cmp "$H/changed.lst" "$T/changed.want" || { cat "$H/changed.lst"; fail "changed.lst"; }
cmp "$H/BAK/DIR1.BAK" "$T/DIR1.orig" || fail "backup of DIR1"
cmp "$H/BAK/DIR2.BAK" "$T/DIR2.orig" || fail "backup of DIR2"
cmp "$H/BAK/DIR1.B01" "$T/C1DIR1.orig" || fail "backup of conference 1 DIR1"

# Undo last change: every DIR file and every file that was not deleted back.
keys Escape
wait_for "Main Board Directories"
keys d
wait_for "Do you want to UNDO the last changes made"
keys y Enter
wait_for "Restoring files from backup"
wait_for "press any key to continue"
screen | grep -qF "Move Back : C:\\FILES\\MAIN\\D01\\OLD.ZIP from C:\\FILES\\MAIN\\D01\\NEW.ZIP" ||
  fail "rename not undone"
screen | grep -qF "Undone: the changes listed in changed.lst" || fail "Undo does not end saying what it did"
keys Space
wait_for "Main Board Directories"
# The deleted file stays deleted; the 0-byte file of the removal stays.
printf 'data of DEL.ZIP' > "$D/DEL.ZIP"
printf 'data of REM.ZIP' > "$D/REM.ZIP"
snapshot > "$T/after"
diff "$T/before" "$T/after" || fail "undo did not bring everything back"

keys Escape
wait_for "Main Menu"
keys Escape
wait_for "[exit 0]"
