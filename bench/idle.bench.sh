#!/bin/sh
# A program waiting in getkey must cost nothing: qvx-libdemo idles for 10 s
# in a tmux pane (clock ticking) and may use under 50 ms of CPU.
set -eu
: "${QVX_BIN:?QVX_BIN must name the folder of the binaries}"
T=$(mktemp -d /tmp/qvx-bench.XXXXXX)
SOCK="$T/tmux.sock"
trap 'tmux -S "$SOCK" kill-server >/dev/null 2>&1 || true; rm -rf "$T"' EXIT INT TERM

tmux -S "$SOCK" -f /dev/null new-session -d -s idle -x 80 -y 25 \
  "cd '$T' && exec $QVX_BIN/qvx-libdemo"
pane=$(tmux -S "$SOCK" display-message -p -t idle '#{pane_pid}')
i=0
until grep -q "caps: OFF" "$T/screen" 2>/dev/null; do
  tmux -S "$SOCK" capture-pane -p -t idle > "$T/screen"
  i=$((i + 1)); [ $i -gt 100 ] && { echo "idle: FAIL (demo did not start)"; exit 1; }
  sleep 0.1
done

ticks() { awk '{print $14 + $15}' "/proc/$pane/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
sleep 10
after=$(ticks)
ms=$(( (after - before) * 1000 / hz ))
tmux -S "$SOCK" send-keys -t idle Escape
if [ "$ms" -lt 50 ]; then
  echo "idle: ${ms} ms CPU in 10 s waiting for a key: PASS"
else
  echo "idle: ${ms} ms CPU in 10 s waiting for a key: FAIL (limit 50 ms)"
  exit 1
fi
