#!/bin/sh
# Checking a big DIR file against the disk in a terminal: "Reading files"
# and "Verifying file existence" reach the terminal while the work runs,
# before the editor is drawn (every byte the program sends is logged with
# pipe-pane, so the check does not depend on catching the screen at the
# right moment).
. "$QVX_E2E_LIB"
"$QVX_BIN/qvx-mkboard" "$T/board" --today 2026-12-12 --conferences 0 --dirs 1 --entries 3000 --disk-files 2000 --users 5 \
  --no-zip-tool >/dev/null || fail "mkboard"
H="$T/board/QVX"
# The defaults file the first start writes, then room for 30,000 lines.
(cd "$H" && QVX_DRIVES="C=$T/board" QVX_KEYS='ESC' "$QVX_BIN/qvxfiler" </dev/null >/dev/null 2>&1) || true
[ -f "$H/QVXFILER.DEF" ] || fail "no QVXFILER.DEF"
printf '\060\165' | dd of="$H/QVXFILER.DEF" bs=1 seek=3 conv=notrunc 2>/dev/null

start 80 25 "cd '$H' && QVX_DRIVES='C=$T/board' '$QVX_BIN/qvxfiler'"
tmux -S "$SOCK" pipe-pane -o -t $SESSION "cat >> '$T/stream'"
wait_for "Edit DIR Files"
keys a
wait_for "Main Board Directories"
keys a
wait_for "Enter Number of Main Board DIR to Edit"
keys C-End 1 Enter
wait_for "Include files found on DISK"
keys n Enter
wait_for "Verify file existence"
keys y Enter
wait_for "Edit DIR File " 60
# The stream file gets the screen's bytes a moment after tmux draws them.
wait_until 'grep -aq "F5/F6=Text/File" "$T/stream"'
grep -aq "Reading files" "$T/stream" || fail "\"Reading files\" never reached the terminal"
grep -aq "Verifying file existence" "$T/stream" || fail "\"Verifying file existence\" never reached the terminal"
# The message went out before the listing did: drawn while the work ran.
v=$(grep -abo "Verifying file existence" "$T/stream" | head -1 | cut -d: -f1)
e=$(grep -abo "F5/F6=Text/File" "$T/stream" | head -1 | cut -d: -f1)
[ "$v" -lt "$e" ] || fail "the progress was drawn only with the editor"
echo "filer_verify_progress: ok"
