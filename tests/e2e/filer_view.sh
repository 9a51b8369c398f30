#!/bin/sh
# Alt-V in the DIR file editor: a ZIP made by zip and an ARC made by arc are
# listed by the built-in listers, 13 members a page, ESC at a page ending the
# listing; a text file goes to the outside viewer of the defaults, started
# without a shell with the file's full path as an argument of its own; a file
# not on disk is said to be missing.
. "$QVX_E2E_LIB"
"$QVX_BIN/qvx-mkboard" "$T/board" --today 2026-12-12 --conferences 1 --dirs 2 --entries 3 >/dev/null || fail "mkboard"
H="$T/board/QVX"
D="$T/board/FILES/MAIN/D01"
export QVX_DRIVES="C=$T/board"

mkdir "$T/work" "$T/bin"
seq 1 3000 > "$T/work/NUMS.TXT"
printf 'int main() { return 0; }\n' > "$T/work/MAIN.C"
(cd "$T/work" && zip -q -X "$D/VIEWME.ZIP" NUMS.TXT MAIN.C && arc a "$D/VIEWME.ARC" NUMS.TXT MAIN.C >/dev/null)
mkdir "$T/many"
for n in $(seq 10 39); do printf 'member %s\n' $n > "$T/many/M$n.TXT"; done
(cd "$T/many" && zip -q -X "$D/MANY.ZIP" M*.TXT)
printf 'read me\n' > "$D/VIEWME.TXT"
{
  printf 'VIEWME.ZIP       1000  03-12-88  A zip\r\n'
  printf 'VIEWME.ARC       1000  03-12-88  An arc\r\n'
  printf 'VIEWME.TXT          8  03-12-88  Some text\r\n'
  printf 'GHOST.ZIP          10  03-12-88  Not on disk\r\n'
  printf 'MANY.ZIP          100  03-12-88  Thirty members\r\n'
} >> "$H/MAIN/DIR1"
: > "$H/MAIN/DLPATH.LST"
# The outside viewer writes down the arguments it was given.
cat > "$T/bin/showfile" <<EOS
#!/bin/sh
for a in "\$@"; do printf '%s\n' "\$a"; done > '$T/viewed'
EOS
chmod +x "$T/bin/showfile"
(cd "$H" && "$QVX_BIN/qvxfiler" /RETRY:0 </dev/null >/dev/null 2>&1) || fail "defaults not created"
# Viewer row 3: TXT shown by "showfile -x".
printf 'TXT\000showfile -x' | dd of="$H/QVXFILER.DEF" bs=1 seek=$((267 + 2 * 35)) conv=notrunc 2>/dev/null

# find NAME: puts the entry of NAME at the top of the editor, searching from
# the first line.
find() {
  keys C-PPage
  wait_for "Line     1 of"
  keys M-l
  wait_for "File Search Specification"
  keys C-End
  text "$1"
  keys Enter
  wait_gone "File Search Specification"
  expect_row 5 "$1"
}

start 80 25 "cd '$H' && PATH='$T/bin':\$PATH '$QVX_BIN/qvxfiler'"
wait_for "Main Menu"
edit_main_dir 1
wait_for "Alt-V=View File"

find VIEWME.ZIP
keys M-v
wait_for "  Filename       Length     Method    SF    Size Now     Date     Time"
expect_row 3 'C:\FILES\MAIN\D01\VIEWME.ZIP'
zipline=$(screen | grep -F "NUMS.TXT") || fail "NUMS.TXT not listed"
echo "$zipline" | grep -qF "NUMS.TXT            13893  Deflated" || fail "zip line: $zipline"
screen | grep -qF "MAIN.C                 25" || fail "MAIN.C not listed"
screen | grep -qF "Total      2        13918" || fail "no zip totals"
wait_for "press any key to continue"
keys Space
wait_for "Alt-V=View File"
wait_gone "Size Now"

find VIEWME.ARC
keys M-v
wait_for "Size Now"
screen | grep -qF "NUMS.TXT           13,893  Squeezed" || fail "arc line: $(screen | grep NUMS)"
screen | grep -qF "       2         13,918" || fail "no arc totals"
wait_for "press any key to continue"
keys Escape
wait_gone "Size Now"

# 30 members: a pause after 13, ESC there ends the listing.
find MANY.ZIP
keys M-v
wait_for "press any key to continue"
screen | grep -qF "M22.TXT" || fail "the first page does not reach member 13"
screen | grep -qF "M23.TXT" && fail "member 14 shown before the pause"
keys Space
wait_for "M35.TXT"
screen | grep -qF "M23.TXT" || fail "the second page does not start with member 14"
screen | grep -qF "M36.TXT" && fail "member 27 shown before the second pause"
keys Escape
wait_gone "Size Now"
wait_for "Alt-V=View File"

find VIEWME.TXT
keys M-v
wait_for "View completed.  Press any key to continue..."
printf '%s\n' -x "$D/VIEWME.TXT" | cmp - "$T/viewed" || fail "viewer arguments: $(cat "$T/viewed")"
keys Space
wait_for "Alt-V=View File"

find GHOST.ZIP
keys M-v
wait_for "Search directories in download path"
screen | grep -qF "file not found" || fail "no file not found"
keys n Enter
wait_gone "Search directories in download path"
wait_for "Alt-V=View File"
