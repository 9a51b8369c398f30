#!/bin/sh
# Start-up to the first screen in an 80x25 tmux pane: from starting the pane
# until its text shows, for qvxfiler (main menu, board of 40 conferences x 20
# DIRs) and qvxmoni (99 nodes). In turn with the baseline: a shell in the
# same kind of pane printing the same text, which is what tmux and the
# polling cost by themselves.
set -eu
. "$QVX_BENCH_LIB"
T=$(mktemp -d /tmp/qvx-bench-start.XXXXXX)
trap 'for s in "$T"/*.sock; do tmux -S "$s" kill-server >/dev/null 2>&1 || true; done; rm -rf "$T"' EXIT INT TERM
"$QVX_BIN/qvx-mkboard" "$T/board" --conferences 40 --dirs 20 --entries 5 --users 100 --nodes 99 \
  --disk-files 0 --no-zip-tool >/dev/null

# first NAME TEXT COMMAND: seconds from starting the pane to TEXT on it.
first() {
  t0=$(now)
  tmux -S "$T/$1.sock" -f /dev/null new-session -d -s s -x 80 -y 25 "$3" \; set-option -g status off >/dev/null
  w=0
  until tmux -S "$T/$1.sock" capture-pane -p -t s | grep -qF -- "$2"; do
    w=$((w + 1)); [ $w -gt 3000 ] && { echo "startup: $1 never showed \"$2\"" >&2; exit 1; }
    sleep 0.01
  done
  echo "$(since "$t0")"
  tmux -S "$T/$1.sock" kill-server >/dev/null 2>&1 || true
}

H="$T/board/QVX"
for p in "qvxfiler:Main Menu:cd '$H' && QVX_DRIVES='C=$T/board' exec '$QVX_BIN/qvxfiler'" \
         "qvxmoni:Quorvex Node Monitoring Utility Program:cd '$H' && exec '$QVX_BIN/qvxmoni' USERNET.DAT"; do
  name=${p%%:*}
  rest=${p#*:}
  text=${rest%%:*}
  cmd=${rest#*:}
  i=0
  while [ $i -lt "$RUNS" ]; do
    i=$((i + 1))
    first "base$i$name" "$text" "printf '%s\n' '$text'; exec sleep 30" >> "$T/base.$name"
    first "$name$i" "$text" "$cmd" >> "$T/ours.$name"
  done
  note "$name s: $(echo $(cat "$T/ours.$name")); printf s: $(echo $(cat "$T/base.$name")); load $(cut -d' ' -f1-3 /proc/loadavg)"
  # 1.5 times the ratios measured: 0.97 (qvxfiler), 1.38 (qvxmoni), load 10.
  row "start-up to the first screen: $name" "$(median $(cat "$T/ours.$name"))" "$(median $(cat "$T/base.$name"))" \
    s "shell printing it" - "$([ "$name" = qvxfiler ] && echo 1.45 || echo 2.05)"
done
exit $BENCH_STATUS
