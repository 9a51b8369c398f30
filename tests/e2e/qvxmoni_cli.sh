# qvxmoni without a terminal: command-line errors, --help, --once and --json.
. "$QVX_E2E_LIB"
M="$QVX_BIN/qvxmoni"


allstatuses "$T/USERNET.DAT"
[ "$(wc -c < "$T/USERNET.DAT")" -eq 795 ] || fail "fixture is not 15 records"

# --once: the screen's columns, every status, both chat directions.
"$M" --once "$T/USERNET.DAT" > "$T/once.txt" || fail "--once exit $?"
cat > "$T/once.want" <<'TXT'
#   Status                 User
1   (Inactive Node)
2   No Caller This Node
3   Available for CHAT     ALICE ADAMS (AUSTIN, TX)
4   Out of Code in DOS     DAN DOS (DENVER, CO)
5   Entering a Message     EVE EDITOR (EUGENE, OR)
6   CHATTING with Group    GIL GROUP (GARY, IN)
7   Auto Logoff Pending    LEO LOGOFF (LIMA, OH)
8   Logging Into System    OLGA ONLINE (OMAHA, NE)
9   CHAT Request Sent      RAY REQUEST (RENO, NV)
10  Transferring a File    TIM TRANSFER (TAMPA, FL)
11  Unavailable for CHAT   UMA UNAVAILABLE (UTICA, NY)
12  Drop to DOS Pending    XAVIER EXIT (XENIA, OH)
13  CHATTING with Node 14  CARL CHAT (CAIRO, GA)
14  CHATTING with Node 13  CORA CHAT (CORK)
15  Waiting for Node 03    WALT WAITING (WACO, TX)
TXT
diff -u "$T/once.want" "$T/once.txt" || fail "--once output differs"

# nn beyond the file: the extra nodes are inactive, nn limits the table.
"$M" --once "$T/USERNET.DAT" 17 | tail -2 > "$T/extra.txt"
printf '16  (Inactive Node)\n17  (Inactive Node)\n' | diff -u - "$T/extra.txt" || fail "nodes past the file"
[ "$("$M" --once "$T/USERNET.DAT" 3 | wc -l)" -eq 4 ] || fail "nn 3 shows 3 nodes"

# --json: exact, and valid JSON.
"$M" --json "$T/USERNET.DAT" 16 > "$T/out.json" || fail "--json exit $?"
python3 -m json.tool "$T/out.json" > /dev/null || fail "--json output is not JSON"
cat > "$T/json.want" <<'TXT'
[
  {"node": 1, "status": " ", "statustext": "(Inactive Node)", "active": false, "user": "", "city": "", "locked": false},
  {"node": 2, "status": " ", "statustext": "No Caller This Node", "active": true, "user": "", "city": "", "locked": false},
  {"node": 3, "status": "A", "statustext": "Available for CHAT", "active": true, "user": "ALICE ADAMS", "city": "AUSTIN, TX", "locked": false},
  {"node": 4, "status": "D", "statustext": "Out of Code in DOS", "active": true, "user": "DAN DOS", "city": "DENVER, CO", "locked": false},
  {"node": 5, "status": "E", "statustext": "Entering a Message", "active": true, "user": "EVE EDITOR", "city": "EUGENE, OR", "locked": false},
  {"node": 6, "status": "G", "statustext": "CHATTING with Group", "active": true, "user": "GIL GROUP", "city": "GARY, IN", "locked": false},
  {"node": 7, "status": "L", "statustext": "Auto Logoff Pending", "active": true, "user": "LEO LOGOFF", "city": "LIMA, OH", "locked": false},
  {"node": 8, "status": "O", "statustext": "Logging Into System", "active": true, "user": "OLGA ONLINE", "city": "OMAHA, NE", "locked": false},
  {"node": 9, "status": "R", "statustext": "CHAT Request Sent", "active": true, "user": "RAY REQUEST", "city": "RENO, NV", "locked": false},
  {"node": 10, "status": "T", "statustext": "Transferring a File", "active": true, "user": "TIM TRANSFER", "city": "TAMPA, FL", "locked": false},
  {"node": 11, "status": "U", "statustext": "Unavailable for CHAT", "active": true, "user": "UMA UNAVAILABLE", "city": "UTICA, NY", "locked": false},
  {"node": 12, "status": "X", "statustext": "Drop to DOS Pending", "active": true, "user": "XAVIER EXIT", "city": "XENIA, OH", "locked": false},
  {"node": 13, "status": "14", "statustext": "CHATTING with Node 14", "active": true, "user": "CARL CHAT", "city": "CAIRO, GA", "locked": false},
  {"node": 14, "status": "13", "statustext": "CHATTING with Node 13", "active": true, "user": "CORA CHAT", "city": "CORK", "locked": false},
  {"node": 15, "status": "03", "statustext": "Waiting for Node 03", "active": true, "user": "WALT WAITING", "city": "WACO, TX", "locked": false},
  {"node": 16, "status": " ", "statustext": "(Inactive Node)", "active": false, "user": "", "city": "", "locked": false}
]
TXT
diff -u "$T/json.want" "$T/out.json" || fail "--json output differs"

# A name with CP437 letters, a quote, an escape byte, 7Fh and FFh: valid JSON
# with the characters the screen shows, and no control byte in it at all.
printf 'A Y M\201LLER "X"\033\177\377%-12sK\224LN\001%-19s' '' '' > "$T/odd.dat"
"$M" --json "$T/odd.dat" > "$T/odd.json" || fail "--json odd exit"
python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); assert d[0]["user"]=="M\u00fcLLER \"X\"\u2190\u2302 ", d; assert d[0]["city"]=="K\u00f6LN\u263a", d' "$T/odd.json" \
  || fail "odd names: $(cat "$T/odd.json")"
LC_ALL=C grep -q "$(printf '[\001-\037\177]')" "$T/odd.json" && fail "a control byte in --json"
"$M" --once "$T/odd.dat" | grep -qF "$(printf 'M\303\274LLER "X"\342\206\220\342\214\202')" || fail "--once shows other glyphs"

# Beside a board node that holds the file open read/write, deny none.
hold "$T/USERNET.DAT" 42
"$M" --once "$T/USERNET.DAT" | diff -u "$T/once.want" - || fail "--once beside a writing node"
release

# Unknown switches and parameters are named, nothing is shown, exit 2; --help
# still wins.
unknown() {
  want_msg=$1; shift
  set +e
  "$M" "$@" > "$T/err.out" 2> "$T/err.txt"
  rc=$?
  set -e
  [ $rc -eq 2 ] || fail "qvxmoni $*: exit $rc, expected 2"
  [ ! -s "$T/err.out" ] || fail "qvxmoni $*: wrote to standard output"
  grep -qxF "qvxmoni: $want_msg" "$T/err.txt" || fail "qvxmoni $*: $(cat "$T/err.txt")"
}
unknown 'unknown parameter ten (nn is a number of nodes)' "$T/USERNET.DAT" ten
unknown 'unknown parameter 5' "$T/USERNET.DAT" 3 10 5
unknown 'unknown word --jsno' --jsno "$T/USERNET.DAT"
unknown 'unknown word -x' --once "$T/USERNET.DAT" -x
"$M" --jsno --help | grep -qF 'qvxmoni <usernet.dat>' || fail "--help does not win over an unknown word"

# --help: the usage text, exit 0.
"$M" --help > "$T/help.txt" || fail "--help exit $?"
grep -qF 'qvxmoni <usernet.dat> [nn [mm]]' "$T/help.txt" || fail "--help lacks the usage"
grep -qF 'qvxmoni --json <usernet.dat> [nn]' "$T/help.txt" || fail "--help lacks the script switches"

# Errors: message, bell, empty line, usage text; exit 1.
usage_error() {
  want_msg=$1; shift
  set +e
  "$M" "$@" > "$T/err.out" 2> "$T/err.txt"
  rc=$?
  set -e
  [ $rc -eq 1 ] || fail "qvxmoni $*: exit $rc, expected 1"
  [ ! -s "$T/err.out" ] || fail "qvxmoni $*: wrote to standard output"
  printf '\n%s\a\n\nCommand Line Example Below.\n' "$want_msg" > "$T/err.want"
  head -c "$(wc -c < "$T/err.want")" "$T/err.txt" | cmp -s - "$T/err.want" || fail "qvxmoni $*: $(head -3 "$T/err.txt")"
  grep -qF 'but you must supply both [nn] and [mm] to change the screen lines.' "$T/err.txt" || fail "qvxmoni $*: usage cut"
}
usage_error 'Command Line Error!'
usage_error 'Command Line Error!' --once
usage_error 'Unable to open USERNET.DAT file!' "$T/NOFILE.DAT"
usage_error 'Unable to open USERNET.DAT file!' --json "$T/NOFILE.DAT"
usage_error 'Unable to open USERNET.DAT file!' "$T"
hold "$T/USERNET.DAT" 12  # a program holding it deny-all
usage_error 'Unable to open USERNET.DAT file!' "$T/USERNET.DAT"
release

# A node holding a lock on its own record (node 3) past the silent retries:
# the others are read, node 3 is marked, and the run succeeds.
hold "$T/USERNET.DAT" 42 106:53
QVX_TIME_SCALE=0 "$M" --once "$T/USERNET.DAT" > "$T/locked.txt" 2>"$T/err" || fail "--once with a locked record: exit $? $(cat "$T/err")"
grep -q "^3   (Inactive Node) .*\[locked\]$" "$T/locked.txt" || fail "locked node not marked: $(sed -n 4p "$T/locked.txt")"
sed -n 5p "$T/locked.txt" | grep -qF "4   Out of Code in DOS     DAN DOS (DENVER, CO)" || fail "node after the locked one"
[ "$(grep -c locked "$T/locked.txt")" -eq 1 ] || fail "more than one node marked"
QVX_TIME_SCALE=0 "$M" --json "$T/USERNET.DAT" > "$T/locked.json" || fail "--json with a locked record"
python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); assert [n["node"] for n in d if n["locked"]]==[3], d; assert d[3]["user"]=="DAN DOS", d' "$T/locked.json" \
  || fail "locked in --json: $(cat "$T/locked.json")"
release
echo PASS
