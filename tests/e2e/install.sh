#!/bin/sh
# Installing into a DESTDIR puts the programs and QVXSM.HLP side by side, and
# F1 works both in the installed qvxfiler and in the one qvx-mkboard names,
# though no drive maps the folder the help file lies in.
. "$QVX_E2E_LIB"
SRC=$(cd "$(dirname "$QVX_E2E_LIB")/../.." && pwd)
D="$T/dest"
sh "$SRC/scripts/install.sh" "$QVX_BIN" /usr/local "$D" > "$T/out" || fail "install: $(cat "$T/out")"
I="$D/usr/local/bin"
for f in qvxfiler qvxmoni qvx-mkboard; do [ -x "$I/$f" ] || fail "$f not installed"; done
[ -f "$I/QVXSM.HLP" ] || fail "QVXSM.HLP not installed"
cmp -s "$I/QVXSM.HLP" "$QVX_BIN/QVXSM.HLP" || fail "QVXSM.HLP differs"
# Without a build to install from: an error, not an empty install.
set +e
sh "$SRC/scripts/install.sh" "$T/nothing" /usr/local "$T/dest2" >/dev/null 2>"$T/err"; rc=$?
set -e
[ $rc -ne 0 ] || fail "install from an empty folder succeeded"

# The board, made by the installed generator, with no help file of its own.
"$I/qvx-mkboard" "$T/board" --today 2026-12-12 --conferences 1 --dirs 1 --entries 2 --users 5 > "$T/mk" || fail "mkboard"
[ ! -e "$T/board/QVX/QVXSM.HLP" ] || fail "the board has a help file"
grep -qE "&& $I/(qvxsm|qvxfiler)$" "$T/mk" || fail "start line does not name the installed program: $(cat "$T/mk")"

# help_after_f1 PROGRAM: the main menu, F1, its help page, ESC back, end.
help_after_f1() {
  start 80 25 "cd '$T/board/QVX' && QVX_DRIVES='C=$T/board' PATH=/usr/bin:/bin '$1'"
  wait_for "Main Menu"
  keys F1
  wait_for "general help"
  keys Escape
  wait_gone "general help"
  keys Escape
  wait_for "[exit 0]"
}
help_after_f1 "$I/qvxfiler"
help_after_f1 "$QVX_BIN/qvxfiler"
echo PASS
