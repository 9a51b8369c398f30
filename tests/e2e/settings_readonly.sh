#!/bin/sh
# The suite's own settings files on boards that cannot take them:
# - a full disk or no room to write: QVXSM.CNF of the older size and a
#   QVXSM.CLR of the wrong size, which a start rewrites, are each old or new,
#   never cut; the run names them and ends with code 1;
# - a read-only board (every file and folder a-w, run as nobody): qvxsm,
#   qvxfiler and qvxdiag start without an error box, a change is refused
#   with a message, batch words end with code 1, and nothing is created;
# - a start refused for want of quorvex.dat leaves its folder empty.
. "$QVX_E2E_LIB"
[ "$(id -u)" -eq 0 ] && unshare -m true 2>/dev/null || { echo "SKIP: needs root and unshare"; exit 0; }
"$QVX_BIN/qvx-mkboard" "$T/board" --today 2026-12-12 --conferences 1 --dirs 1 --entries 1 --users 5 >/dev/null || fail "mkboard"
cp "$QVX_BIN/QVXSM.HLP" "$T/board/QVX/"
export QVX_TIME_SCALE=0

# A start that must rewrite both files, on a full disk (a tmpfs in a private
# mount namespace) and with no room to write at all (a file size limit of 0):
# each file is whole, old or new, and the run ends with code 1.
mkdir "$T/full" "$T/src" "$T/limit"
cp -a "$T/board" "$T/src/"
{ printf 'LPT1'; head -c 81 /dev/zero; } > "$T/src/board/QVX/QVXSM.CNF"
head -c 40 /dev/zero | tr '\0' 'x' > "$T/src/board/QVX/QVXSM.CLR"
cp "$T/src/board/QVX/QVXSM.CNF" "$T/cnf.old"
cp "$T/src/board/QVX/QVXSM.CLR" "$T/clr.old"
{ printf 'LPT1'; head -c 104 /dev/zero; } > "$T/cnf.new"
cat > "$T/inside.sh" <<INSIDE
set -e
mount -t tmpfs -o size=2m none "$T/full"
cp -a "$T/src/board" "$T/full/"
dd if=/dev/zero of="$T/full/filler" bs=4k 2>/dev/null || true
INSIDE
cat > "$T/run.sh" <<INSIDE
cd "\$1/board/QVX"
# Output through a pipe: the size limit is for files.
(
  [ "\$2" = limit ] && { trap '' XFSZ; ulimit -f 0; }
  QVX_DRIVES="C=\$1/board" timeout 60 "$QVX_BIN/qvxsm" /INDE </dev/null 2>&1
  echo "exit \$?"
) | cat > "$T/out"
INSIDE
for fault in full limit; do
  if [ $fault = full ]; then
    unshare -m sh -c "sh '$T/inside.sh' && sh '$T/run.sh' '$T/full' full && cp '$T/full/board/QVX/QVXSM.CNF' '$T/full/board/QVX/QVXSM.CLR' '$T/' && ls '$T/full/board/QVX' > '$T/list'" \
      || fail "the namespace run failed"
  else
    cp -a "$T/src/board" "$T/limit/"
    sh "$T/run.sh" "$T/limit" limit
    cp "$T/limit/board/QVX/QVXSM.CNF" "$T/limit/board/QVX/QVXSM.CLR" "$T/"
    ls "$T/limit/board/QVX" > "$T/list"
  fi
  grep -qx "exit 1" "$T/out" || fail "$fault: $(cat "$T/out")"
  cmp -s "$T/QVXSM.CNF" "$T/cnf.old" || cmp -s "$T/QVXSM.CNF" "$T/cnf.new" ||
    fail "$fault: QVXSM.CNF is neither old nor new ($(wc -c < "$T/QVXSM.CNF") bytes)"
  cmp -s "$T/QVXSM.CLR" "$T/clr.old" || [ "$(wc -c < "$T/QVXSM.CLR")" -eq 46 ] ||
    fail "$fault: QVXSM.CLR is neither old nor new ($(wc -c < "$T/QVXSM.CLR") bytes)"
  grep -q '\$$' "$T/list" && fail "$fault: a work file was left: $(cat "$T/list")"
  grep -qF 'QVXSM.CNF' "$T/out" || fail "$fault: the failed write of QVXSM.CNF is not named: $(cat "$T/out")"
done

# Read-only board, run as nobody.
H="$T/board/QVX"
chmod -R a-w "$T/board"
chmod a+rx "$T"
find "$T/board" -exec ls -ld {} + | awk '{ print $1, $5, $9 }' > "$T/before"
AS="setpriv --reuid=65534 --regid=65534 --clear-groups"
ENV="cd '$H' && QVX_DRIVES='C=$T/board' QVX_TIME_SCALE=0"
start 80 25 "$ENV $AS '$QVX_BIN/qvxsm'"
wait_for "G  Customize Colors"
screen | grep -qE "Write protect|Access denied" && fail "qvxsm started with an error box"
keys e
wait_for "e.g. FILENAME.TXT or LPT1 or PRN ? prn"
keys C-End BSpace BSpace BSpace
text "LPT2"
keys Enter
wait_for "Save printer definition to disk ? Y"
keys Enter
wait_for "Access denied"
screen | grep -qF "QVXSM.CNF" || fail "the refusal does not name QVXSM.CNF"
start 80 25 "$ENV $AS '$QVX_BIN/qvxfiler'"
wait_for "Main Menu"
screen | grep -qE "Write protect|Access denied" && fail "qvxfiler started with an error box"
start 80 25 "$ENV $AS '$QVX_BIN/qvxdiag'"
wait_for "Print ALL configuration files"
screen | grep -qE "Write protect|Access denied" && fail "qvxdiag started with an error box"
tmux -S "$SOCK" kill-server >/dev/null 2>&1 || true
for run in "qvxsm /INDE" "qvxfiler /LIST"; do
  rc=0
  (cd "$H" && QVX_DRIVES="C=$T/board" $AS "$QVX_BIN"/$run </dev/null >"$T/out" 2>"$T/err") || rc=$?
  [ $rc -eq 1 ] || fail "$run on a read-only board: exit $rc"
  grep -qE "Access denied|Write protect" "$T/err" || fail "$run: no message: $(cat "$T/err")"
done
find "$T/board" -exec ls -ld {} + | awk '{ print $1, $5, $9 }' > "$T/after"
cmp -s "$T/before" "$T/after" || fail "the read-only board changed: $(diff "$T/before" "$T/after")"

# A refused start writes nothing where it was started.
mkdir "$T/empty"
for run in "qvxsm /INDE" "qvxfiler /LIST" "qvxdiag --report DIAG.TXT"; do
  rc=0
  (cd "$T/empty" && QVX_DRIVES="C=$T/board" "$QVX_BIN"/$run </dev/null >/dev/null 2>&1) || rc=$?
  [ $rc -eq 1 ] || fail "$run without quorvex.dat: exit $rc"
  [ -z "$(ls -A "$T/empty")" ] || fail "$run without quorvex.dat left: $(ls -A "$T/empty")"
done
echo "settings_readonly: ok"
