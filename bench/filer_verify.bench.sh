#!/bin/sh
# "Verify file existence" on a 25,000-line DIR file against a folder of
# 20,000 files (5,000 entries have no file), with Y (the attached folder)
# and A (the download paths as well), beside a plain `ls` of the folder.
# The filer runs on a key script (no terminal); a run that answers N is the
# baseline, the difference is the verification's.
set -eu
: "${QVX_BIN:?QVX_BIN must name the folder of the binaries}"
T=$(mktemp -d /tmp/qvx-bench.XXXXXX)
trap 'rm -rf "$T"' EXIT INT TERM
"$QVX_BIN/qvx-mkboard" "$T/board" --conferences 0 --dirs 1 --entries 25000 --disk-files 20000 --users 5 \
  --no-zip-tool >/dev/null
H="$T/board/QVX"
D="$T/board/FILES/MAIN/D01"
(cd "$H" && QVX_DRIVES="C=$T/board" QVX_KEYS='ESC' "$QVX_BIN/qvxfiler" </dev/null >/dev/null 2>&1) || true
printf '\060\165' | dd of="$H/QVXFILER.DEF" bs=1 seek=3 conv=notrunc 2>/dev/null  # 30,000 lines

ms() { date +%s%N | cut -c1-13; }
# run ANSWER: the Main Board's DIR 1 opened with the verification answer,
# the editor left at once; prints the wall time in ms.
run() {
  start=$(ms)
  (cd "$H" && QVX_DRIVES="C=$T/board" QVX_TIME_SCALE=0 \
    QVX_KEYS="\"A\" \"A\" CTRL-END \"1\" ENTER \"N\" ENTER \"$1\" ENTER ESC ESC ESC ESC ESC" \
    "$QVX_BIN/qvxfiler" </dev/null >"$T/out" 2>&1) || echo "exit $?" >> "$T/out"
  echo $(( $(ms) - start ))
}
lines=$(wc -l < "$H/MAIN/DIR1")
files=$(ls -f "$D" | wc -l)
start=$(ms); ls "$D" > /dev/null; ls_ms=$(( $(ms) - start ))
start=$(ms); ls -l "$D" > /dev/null; lsl_ms=$(( $(ms) - start ))
base=$(run N)
y=$(run Y)
a=$(run A)
echo "filer_verify: DIR of $lines lines, folder of $((files - 2)) files"
echo "  ls: ${ls_ms} ms, ls -l: ${lsl_ms} ms"
echo "  open without verification: ${base} ms"
echo "  verification Y: $((y - base)) ms (run ${y} ms), A: $((a - base)) ms (run ${a} ms)"
