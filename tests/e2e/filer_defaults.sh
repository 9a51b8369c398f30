#!/bin/sh
# qvxfiler's defaults in a terminal: QVXFILER.DEF created at the first start,
# page 1 edited and saved through the save prompt, page 2 storing a backup
# directory with its separator, Esc without changes asking nothing, the
# values read back at the next start, and a 267-byte file upgraded.
. "$QVX_E2E_LIB"
"$QVX_BIN/qvx-mkboard" "$T/board" --today 2026-12-12 --conferences 2 --dirs 2 --entries 3 >/dev/null || fail "mkboard"
H="$T/board/QVX"
DEF="$H/QVXFILER.DEF"
RUN="cd '$H' && QVX_DRIVES='C=$T/board' '$QVX_BIN/qvxfiler'"
# byte N of the defaults file as a decimal number; text at N of length L
byte() { od -An -tu1 -j "$1" -N1 "$DEF" | tr -d ' '; }
word() { od -An -tu2 -j "$1" -N2 "$DEF" | tr -d ' '; }
textat() { dd if="$DEF" bs=1 skip="$1" count="$2" 2>/dev/null | tr -d '\000'; }
size() { wc -c < "$DEF" | tr -d ' '; }

[ -e "$DEF" ] && fail "the board already has a defaults file"
start 80 25 "$RUN"
wait_for "Main Menu"
[ "$(size)" = 477 ] || fail "QVXFILER.DEF is $(size) bytes, not 477"
[ "$(word 3)" = 1000 ] || fail "maxeditorlines is $(word 3)"
[ "$(textat 267 3)" = ARC ] || fail "viewer 0 is '$(textat 267 3)'"

# Page 1: Esc with nothing changed leaves at once.
keys h
wait_for "Maximum number of lines allowed in DIR file editor"
expect_row 21 "Create 0-Byte file when moving OFF-LINE or creating DELETED entries : Y"
keys Escape
wait_for "Main Menu"
screen | grep -qF "Exit QvxFiler Defaults Screen" && fail "asked without changes"

# A change brings up the save prompt; Y writes the file.
keys h
wait_for "Maximum number of lines allowed in DIR file editor"
text "2000"
keys Escape
wait_for "Exit QvxFiler Defaults Screen"
wait_for "Save the changes made (Yes; No-resume edit; Abort-exit, no save)"
keys Enter
wait_for "Main Menu"
[ "$(word 3)" = 2000 ] || fail "maxeditorlines saved as $(word 3)"

# Page 2: the ruler, and a backup directory stored with its separator.
keys i
wait_for "M123456789012345678901234567890123456789"
expect_row 12 "Replacement directory for RAM disk usage (leave Original blank if unused)"
keys Enter Enter Enter Enter
text 'c:\bak'
keys Escape
wait_for "Exit QvxFiler Defaults Screen"
keys Enter
wait_for "Main Menu"
[ "$(textat 143 41)" = 'C:\BAK\' ] || fail "backupdir saved as '$(textat 143 41)'"
[ "$(size)" = 477 ] || fail "QVXFILER.DEF is $(size) bytes after saving"

# Leave the program; the next start reads the values back.
keys Escape
wait_for "[exit 0]"
tmux -S "$SOCK" kill-server
start 80 25 "$RUN"
wait_for "Main Menu"
keys i
wait_for "Backup directory   : C:\\BAK\\"
keys Escape
wait_for "Main Menu"
keys Escape
wait_for "[exit 0]"
tmux -S "$SOCK" kill-server

# The earlier 267-byte form: upgraded with the viewers, settings kept.
head -c 267 "$DEF" > "$T/old.def" && mv "$T/old.def" "$DEF"
start 80 25 "$RUN"
wait_for "Main Menu"
[ "$(size)" = 477 ] || fail "the 267-byte file was not upgraded"
[ "$(word 3)" = 2000 ] || fail "the upgrade lost maxeditorlines"
[ "$(textat 302 3)" = ZIP ] || fail "viewer 1 is '$(textat 302 3)' after the upgrade"
[ "$(textat 306 31)" = INTERNAL ] || fail "viewer 1 command is '$(textat 306 31)'"
echo "ok"
