#!/bin/sh
# The modem test of qvxdiag --report against a pseudo-terminal pair standing
# in for COM1: the test line arrives at the other end; a port another
# program holds is reported in use and nothing is sent to it.
. "$QVX_E2E_LIB"
"$QVX_BIN/qvx-mkboard" "$T/board" --today 2026-12-12 --conferences 0 --dirs 1 --entries 1 --users 3 >/dev/null || fail "mkboard"
H="$T/board/QVX"
export QVX_DRIVES="C=$T/board"
grep -q "^COM1" "$H/quorvex.dat" || fail "the sample board's port is not COM1"

# ptypair.py MODE: opens a pair, writes the port's name to $T/port, then for a
# few seconds copies what arrives to $T/arrived. MODE hold: it keeps the port
# open as a node's program would (without any lock); free: it lets it go.
cat > "$T/ptypair.py" <<'PY'
import os, pty, select, sys, time
master, slave = pty.openpty()
name = os.ttyname(slave)
if sys.argv[1] != "hold":
    os.close(slave)
open(sys.argv[2] + "/port.tmp", "w").write(name)
os.rename(sys.argv[2] + "/port.tmp", sys.argv[2] + "/port")
got = b""
def drain():
    global got
    r, _, _ = select.select([master], [], [], 0.1)
    if r:
        try:
            got += os.read(master, 100)
        except OSError:
            time.sleep(0.05)  # no one has the port open
end = time.time() + 60
while time.time() < end and not os.path.exists(sys.argv[2] + "/done"):
    drain()
# What arrived just before the run ended is still to be read.
for _ in range(5):
    drain()
open(sys.argv[2] + "/arrived", "wb").write(got)
PY

modem() {  # modem MODE: the report's modem lines with the pair in MODE
  rm -f "$T/port" "$T/done" "$T/arrived" "$H/R.TXT"
  python3 "$T/ptypair.py" "$1" "$T" &
  pid=$!
  i=0
  until [ -f "$T/port" ]; do
    i=$((i + 1)); [ $i -gt 100 ] && fail "pseudo-terminal did not start"
    sleep 0.1
  done
  set +e
  (cd "$H" && QVX_COM1="$(cat "$T/port")" "$QVX_BIN/qvxdiag" --report R.TXT </dev/null >"$T/out" 2>"$T/err"); rc=$?
  set -e
  touch "$T/done"
  wait $pid
  [ $rc -eq 0 ] || fail "qvxdiag --report: exit $rc ($(cat "$T/err"))"
  grep -a "COM1\|CD is" "$H/R.TXT" | grep -v "^Comm Port" > "$T/lines" || true
}

modem free
grep -q "^Opened COM1: at 19200 baud - okay" "$T/lines" || fail "port not opened: $(cat "$T/lines")"
grep -q "^COM1: Carrier Detect (CD) cannot be read from this device" "$T/lines" || fail "carrier: $(cat "$T/lines")"
grep -q "^Modem on COM1: appears to be working" "$T/lines" || fail "send: $(cat "$T/lines")"
[ "$(cat "$T/arrived")" = "$(printf 'TEST STRING\r\n')" ] || fail "arrived: $(od -c "$T/arrived")"

modem hold
grep -q "^Error opening COM1: at 19200 baud - PORT IN USE" "$T/lines" || fail "in use: $(cat "$T/lines")"
[ ! -s "$T/arrived" ] || fail "something was sent to a port in use: $(od -c "$T/arrived")"
