#!/bin/sh
# Creates the sample board once under the build folder and starts the suite on it.
set -e
build=${1:-build}
bin="$(cd "$build/bin" && pwd)"
board="$(cd "$build" && pwd)/sample-board"
if [ -x "$bin/qvx-mkboard" ] && [ ! -f "$board/QVX/quorvex.dat" ]; then
  "$bin/qvx-mkboard" "$board" >/dev/null
fi
# A word as the shell reads it back: quoted when it holds anything but safe
# characters, so that the printed line can be pasted (a blank in the path).
q() {
  case $1 in
    '' | *[!A-Za-z0-9/._+,:=@%-]*) printf "'%s'" "$(printf '%s' "$1" | sed "s/'/'\\\\''/g")" ;;
    *) printf '%s' "$1" ;;
  esac
}
for p in qvxsm qvxfiler qvxdiag qvxmoni qvx-libdemo; do
  if [ -x "$bin/$p" ]; then
    export PATH="$bin:$PATH"
    if [ -f "$board/QVX/quorvex.dat" ]; then
      export QVX_DRIVES="C=$board"
      # The help file goes beside the board: it must match this build.
      [ -f "$bin/QVXSM.HLP" ] && cp "$bin/QVXSM.HLP" "$board/QVX/"
      cd "$board/QVX"
    fi
    set --
    [ "$p" = qvxmoni ] && set -- USERNET.DAT
    rc=0
    "$bin/$p" "$@" || rc=$?
    # The program has given the terminal back: say where the board is and
    # how to come back to it.
    if [ -f "$board/QVX/quorvex.dat" ]; then
      printf '%s\n' "The sample board is in $board (drive C:, the board's home C:\\QVX)." \
        "To start $p on it again:" \
        "  cd $(q "$board/QVX") && QVX_DRIVES=$(q "C=$board") $(q "$bin/$p")${1:+ $1}" \
        "or run make demo again (the board stays as it is; delete the folder for a new one)."
    fi
    exit $rc
  fi
done
echo "Nothing to start yet: no program has been built." >&2
exit 1
