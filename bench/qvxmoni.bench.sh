#!/bin/sh
# qvxmoni watching 99 nodes for 60 seconds on a 50-row terminal, while a node
# rewrites its record every few seconds, must stay under 100 ms of CPU: it
# sleeps between refreshes instead of polling.
set -eu
: "${QVX_BIN:?QVX_BIN must name the folder of the binaries}"
SECONDS_RUN=${QVX_BENCH_SECONDS:-60}
LIMIT_MS=100
T=$(mktemp -d /tmp/qvx-bench.XXXXXX)
SOCK="$T/tmux.sock"
trap 'tmux -S "$SOCK" kill-server >/dev/null 2>&1 || true; rm -rf "$T"' EXIT INT TERM

rec() { printf '%-1.1s%-1.1s%-1.1s %-25.25s%-24.24s' "$1" "$2" "$3" "$4" "$5"; }
n=1
while [ $n -le 99 ]; do
  rec T ' ' Y "USER $n" "CITY $n"
  n=$((n + 1))
done > "$T/USERNET.DAT"

tmux -S "$SOCK" -f /dev/null new-session -d -s bench -x 80 -y 50 \
  "cd '$T' && exec '$QVX_BIN/qvxmoni' USERNET.DAT"
pid=$(tmux -S "$SOCK" display-message -p -t bench '#{pane_pid}')
i=0
while [ $i -lt 50 ] && ! tmux -S "$SOCK" capture-pane -p -t bench | grep -qF "USER 47"; do
  sleep 0.1; i=$((i + 1))
done

# Measure from here: start-up is not part of the steady state.
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
before=$(ticks)
elapsed=0
while [ $elapsed -lt "$SECONDS_RUN" ]; do
  sleep 5
  elapsed=$((elapsed + 5))
  rec E ' ' Y "WRITER $elapsed" "HERE" | dd of="$T/USERNET.DAT" bs=53 seek=4 conv=notrunc 2>/dev/null
done
tmux -S "$SOCK" capture-pane -p -t bench | grep -qF "WRITER" || { echo "qvxmoni: change not shown; FAIL"; exit 1; }
after=$(ticks)
hz=$(getconf CLK_TCK)
ms=$(( (after - before) * 1000 / hz ))
reads=$(tmux -S "$SOCK" capture-pane -p -t bench | sed -n 2p | sed 's/.*Reads: *\([0-9]*\).*/\1/')
tmux -S "$SOCK" send-keys -t bench Escape
if [ "$ms" -lt "$LIMIT_MS" ]; then verdict=PASS; else verdict=FAIL; fi
echo "qvxmoni: 99 nodes, ${SECONDS_RUN} s, ${reads} reads, CPU ${ms} ms (limit ${LIMIT_MS} ms) $verdict"
[ "$verdict" = PASS ]
