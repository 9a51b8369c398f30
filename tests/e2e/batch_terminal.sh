#!/bin/sh
# A batch run started from a terminal shows its screen while it runs and
# leaves its log in the terminal when it ends, the same lines a run without
# a terminal writes to standard output.
. "$QVX_E2E_LIB"
"$QVX_BIN/qvx-mkboard" "$T/board" --today 2026-12-12 --conferences 1 --dirs 2 --entries 3 --users 5 >/dev/null || fail "mkboard"
cp -r "$T/board" "$T/board2"
export QVX_DRIVES="C=$T/board2"
(cd "$T/board2/QVX" && "$QVX_BIN/qvxfiler" "/COLOR;SORT" </dev/null >"$T/cron.log" 2>&1) || fail "run without a terminal"
grep -q "Sorting" "$T/cron.log" || fail "no log without a terminal: $(cat "$T/cron.log")"

start 80 50 "cd '$T/board/QVX' && QVX_DRIVES='C=$T/board' '$QVX_BIN/qvxfiler' '/COLOR;SORT' && echo RUN-ENDED"
wait_for "RUN-ENDED" 30
screen | sed '/RUN-ENDED/,$d' | sed '/./,$!d' > "$T/term.log"
n=$(wc -l < "$T/cron.log")
[ "$n" -gt 0 ] || fail "empty log"
diff -u "$T/cron.log" "$T/term.log" || fail "the terminal does not hold the log"
echo PASS
