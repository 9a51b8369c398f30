# Every command and example the README gives runs as it says: the make
# targets it names exist, and the unattended examples, the refused words and
# the key script example work on a fresh sample board like the one of make demo.
. "$QVX_E2E_LIB"
SRC=$(cd "$(dirname "$QVX_E2E_LIB")/../.." && pwd)
README="$SRC/README.md"
[ -f "$README" ] || fail "no README at $README"

# make: every target named, dry run only.
targets=$(grep -o '`make [a-z-]*' "$README" | sed 's/`make //' | sort -u)
[ -n "$targets" ] || fail "no make targets found in the README"
for t in $targets; do
  make -n -C "$SRC" "$t" BUILD="$T/nobuild" RELEASE="$T/norelease" >/dev/null 2>&1 || fail "make $t: no such target"
done
grep '^    make ' "$README" | sed 's/#.*//' | while read -r line; do
  # shellcheck disable=SC2086
  make -n -C "$SRC" ${line#make } BUILD="$T/nobuild" RELEASE="$T/norelease" >/dev/null 2>&1 || fail "$line: refused"
done

# The sample board, as make demo makes it; /srv/bbs in the examples is its drive C:.
B="$T/srv/bbs"
mkdir -p "$T/srv"
"$QVX_BIN/qvx-mkboard" "$B" --today 2026-12-12 >/dev/null || fail "mkboard"
export PATH="$QVX_BIN:$PATH" QVX_DRIVES="C=$B" QVX_TIME_SCALE=0
cd "$B/QVX"

examples=$(grep -E '^    (qvx|cd )' "$README" | sed "s|/srv/bbs|$B|g")
[ "$(echo "$examples" | wc -l)" -ge 7 ] || fail "unattended examples not found: $examples"
echo "$examples" | while IFS= read -r line; do
  rc=0
  (cd "$B/QVX" && sh -c "$line") </dev/null >"$T/out" 2>&1 || rc=$?
  [ $rc -eq 0 ] || fail "README example exits $rc: $line
$(tail -5 "$T/out")"
done
[ -s QVXFILES.LST ] && [ -s ANALYSIS.RPT ] || fail "/LIST and /SCAN left no files"
grep -q "Node" DIAG.TXT || fail "qvxdiag --report wrote no report"

# The refusals the README names: word, exit code and message.
while IFS='|' read -r want prog args msg; do
  rc=0
  # shellcheck disable=SC2086
  eval "$prog $args" </dev/null >"$T/out" 2>"$T/err" || rc=$?
  [ "$rc" -eq "$want" ] || fail "$prog $args: exit $rc, not $want ($(cat "$T/err"))"
  [ -z "$msg" ] || grep -qF -- "$msg" "$T/err" || fail "$prog $args: no '$msg' in: $(cat "$T/err")"
done <<'CASES'
2|qvxsm|/PAKC|/PAKC
2|qvxsm|'/SORT;SCEU'|SCEU
2|qvxsm|'/PACK;DAYZ:3650'|DAYZ
2|qvxsm|/HELP|/HELP
1|qvxsm|'/PACK;DAYS'|
0|qvxsm|'/PACK;DAYS:9999'|
2|qvxfiler|/COLR|qvxfiler: unknown word /COLR
2|qvxfiler|'/COLOR;SROT'|qvxfiler: unknown sort word SROT in /COLOR;SROT
2|qvxdiag|--bogus|
2|qvxmoni|--bogus USERNET.DAT|
CASES

# The key script example: read to its end, then "no more keys" without a terminal.
for p in qvxsm qvxfiler qvxdiag; do
  rc=0
  QVX_KEYS='F2 "c:\dl1" ENTER WAIT:50 CTRL-PGDN ESC' "$p" </dev/null >"$T/out" 2>"$T/err" || rc=$?
  [ $rc -eq 3 ] || [ $rc -eq 0 ] || fail "$p with the README's key script: exit $rc ($(cat "$T/err"))"
  [ $rc -eq 0 ] || grep -q "no more keys" "$T/err" || fail "$p: no 'no more keys': $(cat "$T/err")"
done

# Every program answers --help, -h and --version.
for p in qvxsm qvxfiler qvxdiag qvxmoni qvx-mkboard; do
  for o in --help -h --version; do
    "$p" $o >/dev/null 2>&1 || fail "$p $o"
  done
done
echo "readme_examples: ok"
