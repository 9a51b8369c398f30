#!/bin/sh
# The three answers of the Process DIR Files screen on the sample board:
# N changes the listings only, A finds a file in a download path, and Esc
# at the first pause of the log undoes the run at once.
. "$QVX_E2E_LIB"
"$QVX_BIN/qvx-mkboard" "$T/board" --today 2026-12-12 --conferences 1 --dirs 2 --entries 3 >/dev/null || fail "mkboard"
H="$T/board/QVX"
D="$T/board/FILES/MAIN/D01"
S="$T/board/FILES/SHARED"
mkdir "$H/BAK"

put() { printf "$3" | dd of="$1" bs=1 seek="$2" conv=notrunc 2>/dev/null; }
put "$H/MAIN/DIR.LST" 95 '\000'
put "$H/MAIN/DIR.LST" 191 '\000'
head -c 477 /dev/zero > "$H/QVXFILER.DEF"
put "$H/QVXFILER.DEF" 2 'N\350\003\000YN'
put "$H/QVXFILER.DEF" 143 'C:\\QVX\\BAK\\'

entry() { printf '%-12.12s%9d  %s  %s\r\n' "$1" "$2" "$3" "$4"; }
rm -f "$D"/*
{
  printf 'Filename       Size      Date    Description of File Contents\r\n'
  printf '============ ========  ========  ============================================\r\n'
  entry README.TXT 100 03-12-88 "Lies in a download path"
  n=1
  while [ $n -le 15 ]; do
    entry "FILE$(printf %02d $n).ZIP" 1 03-12-88 "File $n"
    printf 'x' > "$D/FILE$(printf %02d $n).ZIP"
    n=$((n + 1))
  done
} > "$H/MAIN/DIR1"
cp "$H/MAIN/DIR2" "$T/DIR2.orig"
cp "$S/README.TXT" "$T/README.orig"

# editdir: opens DIR 1 of the main board in the editor.
editdir() {
  wait_for "Enter Number of Main Board DIR to Edit"
  keys C-End 1 Enter
  wait_for "Include files found on DISK"
  keys n Enter
  wait_for "Verify file existence"
  keys n Enter
  wait_for "Cnf Dir  File Name"
}
# process ANSWER: leaves the editor with its changes and answers the screen.
process() {
  keys Escape
  wait_for "Exit DIR File Editor"
  keys Enter
  wait_for "Perform operation (Move/Rename/Delete) on marked files"
  keys "$1" Enter
  wait_for "Check for duplicate files"
  keys n Enter
  wait_for "Colorize each text DIR listing"
  keys n Enter
}

start 80 25 "cd '$H' && QVX_DRIVES='C=$T/board' '$QVX_BIN/qvxfiler'"
wait_for "Main Menu"
keys a
wait_for "Main Board Directories"
keys a

# N: FILE01.ZIP renamed, FILE02.ZIP moved to DIR 2, FILE03.ZIP deleted; only
# the listings change.
editdir
keys Down Down Down Enter Enter
text "one.zip"
keys Enter Enter Enter Enter
text "2"
keys Enter Enter Enter Enter
wait_for "║   0   2 FILE02.ZIP"
keys F9
wait_for "║D  0   1 FILE03.ZIP"
process n
wait_for "press any key to continue"
keys Space
for f in 01 02 03; do [ -f "$D/FILE$f.ZIP" ] || fail "FILE$f.ZIP was touched with N"; done
[ ! -e "$D/ONE.ZIP" ] || fail "a file was renamed with N"
grep -q '^ONE.ZIP ' "$H/MAIN/DIR1" || fail "the listing does not show the new name"
grep -q '^FILE0[23].ZIP' "$H/MAIN/DIR1" && fail "moved or deleted entries are still listed"
# The lines as they were (a rewritten listing ends without an end-of-file mark).
{ perl -0777 -pe 's/\x1a.*//s' "$T/DIR2.orig"; entry FILE02.ZIP 1 03-12-88 "File 2"; } > "$T/DIR2.want"
cmp "$H/MAIN/DIR2" "$T/DIR2.want" || fail "DIR2 did not receive the entry"
printf '%s\r\n' '=> processing' 'C:\QVX\MAIN\DIR1 0' 'C:\QVX\MAIN\DIR2 0' '=< run ended' > "$T/changed.want"
cmp "$H/changed.lst" "$T/changed.want" || fail "changed.lst after N"

# A: README.TXT is not in the attached subdirectory but in a download path.
editdir
keys Down Down Enter Enter
text "readme.doc"
keys Enter
process a
wait_for "press any key to continue"
screen | grep -qF "Renamed   : README.TXT   to README.DOC" || fail "no rename logged"
keys Space
[ ! -e "$S/README.TXT" ] && cmp -s "$S/README.DOC" "$T/README.orig" || fail "README.TXT not renamed"
printf '%s\r\n' '=> processing' 'C:\QVX\MAIN\DIR1 0' \
  '== C:\FILES\SHARED\README.TXT to C:\FILES\SHARED\README.DOC' '=< run ended' > "$T/changed.want"
cmp "$H/changed.lst" "$T/changed.want" || fail "changed.lst after A"
cp "$H/MAIN/DIR1" "$T/DIR1.before"

# Esc at the first pause: all 14 entries were marked for deletion; the log
# pauses on its 15th line and Esc restores the DIR file from its backup; a
# last pause shows what was put back.
editdir
keys Down Down
i=0
while [ $i -lt 14 ]; do keys F9 Down; i=$((i + 1)); done
wait_for "║D  0   1 FILE15.ZIP"
process y
wait_for "(C = continuous)"
expect_row 19 "press any key to continue (C = continuous)"
keys Escape
wait_for "Restoring : C:\\QVX\\MAIN\\DIR1 from backup"
expect_row 19 "press any key to continue "
keys Space
wait_for "Enter Number of Main Board DIR to Edit"
cmp "$H/MAIN/DIR1" "$T/DIR1.before" || fail "DIR1 not restored after Esc"
for f in 01 04 15; do [ -f "$D/FILE$f.ZIP" ] || fail "FILE$f.ZIP deleted after Esc"; done
[ -f "$S/README.DOC" ] || fail "README.DOC deleted after Esc"

# Back out of the program.
i=0
until screen | grep -qF "Main Menu"; do
  screen | grep -qF "press any key to continue" && keys Space
  screen | grep -qF "Enter Number of Main Board DIR to Edit" && keys Escape
  screen | grep -qF "Main Board Directories" && keys Escape
  i=$((i + 1)); [ $i -gt 100 ] && fail "main menu did not return"
  sleep 0.2
done
keys Escape
wait_for "[exit 0]"
