#!/bin/sh
# Waiting costs nothing: for 60 s at once, qvxfiler in its main menu,
# qvxfiler in the DIR file editor (each in an 80x25 tmux pane) and qvxmoni
# watching 99 nodes on an 80x50 pane while a node rewrites its record every
# 5 s. The CPU comes from /proc/PID/schedstat (nanoseconds, every thread),
# sampled every 2 s: the filer's in windows of 10 s, qvxmoni's in windows of
# 12 s, each reported per window as the median CPU per 10 s (per 60 s for
# qvxmoni). The ratio is CPU time to wall time. Each run checks that the
# editor was reached and that qvxmoni showed the node's change. The limits
# are 1.5 times the medians measured (load 13 on 2 cores): 1.2 ms per 10 s
# in the menu, 1.05 ms in the editor, 10.3 ms per 60 s for qvxmoni.
set -eu
. "$QVX_BENCH_LIB"
T=$(mktemp -d /tmp/qvx-bench-idle.XXXXXX)
trap 'for s in "$T"/*.sock; do tmux -S "$s" kill-server >/dev/null 2>&1 || true; done; rm -rf "$T"' EXIT INT TERM
SECONDS_RUN=60

# start NAME COLS ROWS COMMAND: a tmux server and pane of its own.
start() {
  tmux -S "$T/$1.sock" -f /dev/null new-session -d -s "$1" -x "$2" -y "$3" "$4" \; set-option -g status off >/dev/null
}
keys() { s=$1; shift; tmux -S "$T/$s.sock" send-keys -t "$s" "$@"; }
screen() { tmux -S "$T/$1.sock" capture-pane -p -t "$1"; }
wait_for() {
  i=0
  until screen "$1" | grep -qF -- "$2"; do
    i=$((i + 1)); [ $i -gt 300 ] && { echo "idle: $1 never showed \"$2\""; screen "$1"; exit 1; }
    sleep 0.1
  done
}
pid() { tmux -S "$T/$1.sock" display-message -p -t "$1" '#{pane_pid}'; }
cpu() { cat /proc/"$1"/task/*/schedstat | awk '{ s += $1 } END { printf "%d", s / 1000 }'; }

"$QVX_BIN/qvx-mkboard" "$T/board" --conferences 1 --dirs 2 --entries 200 --users 5 --nodes 2 \
  --disk-files 0 --no-zip-tool >/dev/null
filer="cd '$T/board/QVX' && QVX_DRIVES='C=$T/board' exec '$QVX_BIN/qvxfiler'"
start menu 80 25 "$filer"
start editor 80 25 "$filer"
rec() { printf '%-1.1s%-1.1s%-1.1s %-25.25s%-24.24s' "$1" "$2" "$3" "$4" "$5"; }
n=1
while [ $n -le 99 ]; do
  rec T ' ' Y "USER $n" "CITY $n"
  n=$((n + 1))
done > "$T/USERNET.DAT"
start moni 80 50 "cd '$T' && exec '$QVX_BIN/qvxmoni' USERNET.DAT"

wait_for menu "Main Menu"
wait_for editor "Main Menu"
keys editor a
wait_for editor "Main Board Directories"
keys editor a
wait_for editor "Enter Number of Main Board DIR to Edit"
keys editor C-End 1 Enter
wait_for editor "Include files found on DISK"
keys editor n Enter
wait_for editor "Verify file existence"
keys editor n Enter
wait_for editor "Cnf Dir  File Name"
wait_for moni "USER 47"
sleep 1

# Measured from here: start-up is not part of the steady state.
m=$(pid menu) e=$(pid editor) q=$(pid moni)
t0=$(now)
elapsed=0
while :; do
  echo "$(since "$t0") $(cpu "$m") $(cpu "$e") $(cpu "$q")" >> "$T/samples"
  [ $elapsed -ge $SECONDS_RUN ] && break
  sleep 2
  elapsed=$((elapsed + 2))
  if [ $((elapsed % 6)) -eq 0 ]; then
    rec E ' ' Y "WRITER $elapsed" "HERE" | dd of="$T/USERNET.DAT" bs=53 seek=4 conv=notrunc 2>/dev/null
  fi
done
screen moni | grep -qF "WRITER" || { echo "idle: qvxmoni did not show a node's change"; exit 1; }
reads=$(screen moni | sed -n 2p | sed 's/.*Reads: *\([0-9]*\).*/\1/')
for s in menu editor; do keys $s Escape; done
keys moni Escape

# per COLUMN STEP SCALE: CPU in us per SCALE seconds of every window of STEP samples.
per() {
  awk -v c="$1" -v step="$2" -v scale="$3" '{ t[NR - 1] = $1; v[NR - 1] = $c }
    END { for (i = 0; i + step < NR; i += step) printf "%d\n", (v[i + step] - v[i]) * scale / (t[i + step] - t[i]) }' "$T/samples"
}
note "load $(cut -d' ' -f1-3 /proc/loadavg)"
note "qvxmoni: 99 nodes, $SECONDS_RUN s, $reads reads, $(awk 'NR == 1 { f = $4 } END { print $4 - f }' "$T/samples") us CPU in all"
for s in "2 main menu" "3 DIR file editor"; do
  c=${s%% *}
  win=$(per "$c" 5 10)
  note "qvxfiler ${s#* }: us per 10 s window: $(echo $win)"
  row "idle: qvxfiler ${s#* }, per 10 s" "$(median $win)" 10000000 us "wall" - "$([ "$c" = 2 ] && echo 0.00012 || echo 0.000105)"
done
win=$(per 4 6 60)
note "qvxmoni: us per 60 s from 12 s windows: $(echo $win)"
row "idle: qvxmoni 99 nodes, per 60 s" "$(median $win)" 60000000 us "wall" - 0.000172
exit $BENCH_STATUS
