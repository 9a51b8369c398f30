#!/bin/sh
# A guard for speed work on the batch pass: qvxfiler /COLOR;SORT, unattended,
# on a generated board with fixed options must leave every DIR file and
# colour copy byte for byte as recorded below - with the line store in memory
# and with every record spilled to the store's work file alike, and with the
# helper process that prepares listings ahead of the pass as without it.
#
# When this fails, find out why before touching the values. Output may only
# change on purpose: then say in the commit message what changed in the DIR
# files or colour copies and why, and put in the new value this test prints
# (run it alone: QVX_BIN=build/bin QVX_E2E_LIB=tests/e2e/lib.sh
# sh tests/e2e/filer_color_checksum.sh). BOARD_SUM guards the generated board
# itself: if only it moved, qvx-mkboard changed, not the filer.
. "$QVX_E2E_LIB"
BOARD_SUM=45db64b162f917670907d9f31a45740b5b7732d80ed967aeaa7ecc5d36b7c291
RESULT_SUM=63965b17439860226f390fd7c38bcea8938ac0e0bf37413b84703858bbe59ddb

export QVX_TIME_SCALE=0 QVX_NOW=2026-12-12T10:00:00
# sums: one checksum over the names and contents of all DIR files and colour copies.
sums() {
  (cd "$1/QVX" && find . -type f \( -name 'DIR[0-9]*' -o -name 'UPLOAD*' \) | LC_ALL=C sort |
    xargs sha256sum | sha256sum | cut -c1-64)
}
# pass NAME [STORE-KB [PASSAHEAD]]: a fresh board, /COLOR;SORT on it; prints the result's checksum.
pass() {
  B="$T/$1"
  "$QVX_BIN/qvx-mkboard" "$B" --seed 1515 --today 2026-12-12 --conferences 3 --dirs 4 --entries 90 \
    --users 5 --nodes 2 --disk-files 0 --no-zip-tool >/dev/null || fail "qvx-mkboard"
  board=$(sums "$B")
  n=$(cd "$B/QVX" && find . -type f -name 'DIR[0-9]*' | wc -l)
  [ "$n" -ge 12 ] || fail "only $n DIR files generated"
  set +e
  (cd "$B/QVX" && env QVX_DRIVES="C=$B" ${2:+QVX_STORE_KB=$2} ${3:+QVX_PASSAHEAD=$3} "$QVX_BIN/qvxfiler" "/COLOR;SORT" \
    </dev/null >"$T/$1.out" 2>"$T/$1.err"); rc=$?
  set -e
  [ $rc -eq 0 ] || fail "/COLOR;SORT ($1): exit $rc: $(tail -3 "$T/$1.err")"
  grep -q '^Sorting' "$T/$1.out" || fail "/COLOR;SORT ($1) sorted nothing: $(tail -5 "$T/$1.out")"
  g=$(cd "$B/QVX" && find . -type f -name 'DIR[0-9]*G' | wc -l)
  [ "$g" -ge 9 ] || fail "/COLOR;SORT ($1) made only $g colour copies"
  echo "$board $(sums "$B")"
}

mem=$(pass memory)
disk=$(pass disk 1)
[ "${mem#* }" = "${disk#* }" ] ||
  fail "the result depends on where the line store keeps its records: ${mem#* } in memory, ${disk#* } on disk"
alone=$(pass alone "" 0)
[ "${mem#* }" = "${alone#* }" ] ||
  fail "the result depends on the helper process: ${mem#* } with it, ${alone#* } without"
cmp -s "$T/memory.out" "$T/alone.out" || fail "the log depends on the helper process: $(diff "$T/memory.out" "$T/alone.out" | head -5)"
board=${mem% *}
mem=${mem#* }
if [ "$board" != "$BOARD_SUM" ]; then
  echo "FAIL: the generated board changed (qvx-mkboard, not the filer): checksum $board, recorded $BOARD_SUM;" >&2
  echo "/COLOR;SORT on it gave $mem. If intended, explain it in the commit message and set" >&2
  echo "BOARD_SUM=$board and RESULT_SUM=$mem in $(basename "$0")." >&2
  exit 1
fi
if [ "$mem" != "$RESULT_SUM" ]; then
  echo "FAIL: /COLOR;SORT wrote different DIR files or colour copies: checksum $mem, recorded $RESULT_SUM." >&2
  echo "If the change is intended, explain it in the commit message and set RESULT_SUM=$mem" >&2
  echo "in $(basename "$0"); otherwise the change broke the byte-for-byte output." >&2
  exit 1
fi
echo "filer_color_checksum: ok"
