# qvx-mkboard: options, refusals, the printed start line, the same board for
# the same seed, and a board the node monitor reads.
. "$QVX_E2E_LIB"
mk="$QVX_BIN/qvx-mkboard"

out=$("$mk" --help) || fail "--help failed"
for opt in --conferences --dirs --entries --users --nodes --seed --today --disk-files --no-zip-tool; do
  echo "$out" | grep -q -- "$opt" || fail "--help does not list $opt"
done

set +e
"$mk" >/dev/null 2>"$T/err"; [ $? -eq 2 ] || fail "no DIR: expected exit 2"
grep -q "no DIR given" "$T/err" || fail "no DIR: message missing"
"$mk" "$T/x" --users lots >/dev/null 2>"$T/err"; [ $? -eq 2 ] || fail "bad number: expected exit 2"
grep -q "bad value for --users: lots" "$T/err" || fail "bad number: message missing"
"$mk" "$T/x" --conferences 41 >/dev/null 2>&1; [ $? -eq 2 ] || fail "41 conferences accepted"
# A today whose registrations would run past 2079 (read back as the 1980s), or no day at all.
for day in 2075-01-01 2026-02-30 2026-12-12x 1987-12-31; do
  "$mk" "$T/x" --today $day >/dev/null 2>&1; [ $? -eq 2 ] || fail "--today $day accepted"
done
"$mk" "$T/t" --today 2074-12-31 --conferences 0 --dirs 1 --entries 1 --users 5 >/dev/null || fail "--today 2074-12-31 refused"
rm -rf "$T/t"
set -e

"$mk" "$T/a" --seed 5 --today 2026-12-12 --conferences 2 --dirs 2 --entries 12 --users 50 >"$T/out" || fail "generation failed"
[ -f "$T/a/QVX/quorvex.dat" ] || fail "no quorvex.dat"
grep -qF "export QVX_DRIVES=C=$(cd "$T/a" && pwd)" "$T/out" || fail "environment line missing"
# The start lines name programs that exist (here: the ones built beside it).
start=$(sed -n "s|^  cd $(cd "$T/a" && pwd)/QVX && ||p" "$T/out")
[ -n "$start" ] || fail "start command missing: $(cat "$T/out")"
"$start" --version | grep -q "QVX sysop suite" || fail "start line names no program of the suite: $start"
moni=$(sed -n 's|^  \(.*qvxmoni\) USERNET.DAT$|\1|p' "$T/out")
"$moni" --version | grep -q "QVX sysop suite" || fail "monitor line names no program: $moni"
# Under a folder with a blank (and a quote) the printed lines still work as
# pasted into a shell.
"$mk" "$T/it's my board" --conferences 0 --dirs 1 --entries 1 --users 5 >"$T/out2" || fail "generation failed"
exp=$(sed -n 's/^  \(export QVX_DRIVES=.*\)$/\1/p' "$T/out2")
cdl=$(sed -n 's/^  \(cd .*\)$/\1/p' "$T/out2")
[ -n "$exp" ] && [ -n "$cdl" ] || fail "start lines missing: $(cat "$T/out2")"
pasted=$(sh -c "$exp; $cdl --version && pwd && echo \"\$QVX_DRIVES\"" 2>&1) || fail "pasted lines failed: $pasted"
echo "$pasted" | grep -q "QVX sysop suite" || fail "pasted start line started nothing: $pasted"
echo "$pasted" | grep -qxF "$T/it's my board/QVX" || fail "pasted cd went elsewhere: $pasted"
echo "$pasted" | grep -qxF "C=$T/it's my board" || fail "pasted QVX_DRIVES wrong: $pasted"
"$mk" --version | grep -qx "qvx-mkboard (QVX sysop suite) [0-9.]*" || fail "--version"
head -1 "$T/a/QVX/quorvex.dat" | grep -q "Quorvex Version 14.0 data file" || fail "version line"
[ "$(wc -c <"$T/a/QVX/USERS")" -eq 20000 ] || fail "users file is not 50 records"
[ "$(wc -c <"$T/a/QVX/USERNET.DAT")" -eq $((8 * 53)) ] || fail "USERNET.DAT is not 8 records"
[ "$(wc -c <"$T/a/QVX/MAIN/DIR.LST")" -eq 192 ] || fail "DIR.LST is not 2 records"

set +e
"$mk" "$T/a" >/dev/null 2>"$T/err"; [ $? -eq 2 ] || fail "a board over a board: expected exit 2"
grep -q "is not empty" "$T/err" || fail "not-empty message missing"
set -e

"$mk" "$T/b" --seed 5 --today 2026-12-12 --conferences 2 --dirs 2 --entries 12 --users 50 >/dev/null || fail "second run failed"
diff -r "$T/a" "$T/b" >/dev/null || fail "same options gave different boards"

# The node monitor reads the generated node file.
if [ -x "$QVX_BIN/qvxmoni" ]; then
  "$QVX_BIN/qvxmoni" --once "$T/a/QVX/USERNET.DAT" >"$T/nodes" 2>&1 || fail "qvxmoni --once failed"
  grep -q "CHATTING with Node 05" "$T/nodes" || fail "node 3 does not chat with node 5"
  grep -q "(Inactive Node)" "$T/nodes" || fail "no inactive node"
  # Node 8 waits for node 1, which has a caller of its own.
  grep -q "^8 *Waiting for Node 01" "$T/nodes" || fail "node 8 does not wait for node 1: $(cat "$T/nodes")"
  grep -q "^1 *Transferring a File *[A-Z]" "$T/nodes" || fail "node 1 has no caller: $(cat "$T/nodes")"
fi
# Without --today the board's today is the real date, or the day of QVX_NOW:
# today's callers are logged on it.
before=$(date +%m-%d-%y)
env -u QVX_NOW "$mk" "$T/now" --conferences 0 --dirs 1 --entries 1 --users 20 >/dev/null || fail "board of today"
after=$(date +%m-%d-%y)
day=$(head -c 8 "$T/now/QVX/CALLERS")
[ "$day" = "$before" ] || [ "$day" = "$after" ] || fail "callers log dated $day, not today ($before)"
QVX_NOW=2031-05-06T10:00:00 "$mk" "$T/fixed" --conferences 0 --dirs 1 --entries 1 --users 20 >/dev/null || fail "QVX_NOW board"
[ "$(head -c 8 "$T/fixed/QVX/CALLERS")" = "05-06-31" ] || fail "QVX_NOW not the board's today: $(head -c 8 "$T/fixed/QVX/CALLERS")"
echo "mkboard: ok"
