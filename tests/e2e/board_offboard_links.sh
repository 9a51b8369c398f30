#!/bin/sh
# A colour copy, DIR file, change list, QVXFILES.LST or QVXSM.CLR that is a
# symbolic link to a file outside every folder QVX_DRIVES maps: the word that
# writes it reports the link, leaves the file outside byte for byte as it
# was and the link a link, and ends with exit 1.
. "$QVX_E2E_LIB"
"$QVX_BIN/qvx-mkboard" "$T/pristine" --today 2026-12-12 --conferences 0 --dirs 2 --entries 12 --users 5 >/dev/null || fail "mkboard"
B="$T/board"
H="$B/QVX"
mkdir "$T/outside"
export QVX_DRIVES="C=$B" QVX_TIME_SCALE=0

# check FILE PROGRAM WORD...: FILE (below the home) linked outside, then the word.
check() {
  f=$1; p=$2; shift 2
  rm -rf "$B"
  cp -a "$T/pristine" "$B"
  out="$T/outside/$(echo "$f" | tr / _)"
  if [ -f "$H/$f" ]; then
    # Listed backwards, so that a sort has work to do.
    tr -d "\032" <"$H/$f" | tac >"$out"
  else
    printf 'precious\r\n' >"$out"
  fi
  cp "$out" "$T/expect"
  rm -f "$H/$f"
  ln -s "$out" "$H/$f"
  set +e
  (cd "$H" && "$QVX_BIN/$p" "$@" </dev/null >"$T/log" 2>&1); rc=$?
  set -e
  [ $rc -eq 1 ] || fail "$f, $p $*: exit $rc, expected 1: $(cat "$T/log")"
  cmp -s "$out" "$T/expect" || fail "$f, $p $*: the file outside the board was changed"
  [ -L "$H/$f" ] || fail "$f, $p $*: the link was replaced"
  grep -q "a link leads off the board" "$T/log" || fail "$f, $p $*: not reported: $(cat "$T/log")"
}
check MAIN/DIR1G qvxfiler /COLOR
check MAIN/DIR2 qvxfiler "/COLOR;SORT"
check changed.lst qvxfiler "/COLOR;SORT"
check QVXFILES.LST qvxfiler /LIST
check QVXSM.CLR qvxsm /INDE
echo ok
