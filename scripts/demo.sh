#!/bin/sh
# Creates the sample board once under the build folder and starts the suite on it.
set -e
build=${1:-build}
bin="$(cd "$build/bin" && pwd)"
board="$(cd "$build" && pwd)/sample-board"
if [ -x "$bin/qvx-mkboard" ] && [ ! -f "$board/QVX/quorvex.dat" ]; then
  "$bin/qvx-mkboard" "$board" >/dev/null
fi
for p in qvxsm qvxfiler qvxdiag qvxmoni qvx-libdemo; do
  if [ -x "$bin/$p" ]; then
    export PATH="$bin:$PATH"
    if [ -f "$board/QVX/quorvex.dat" ]; then
      export QVX_DRIVES="C=$board"
      # The help file goes beside the board: it must match this build.
      [ -f "$bin/QVXSM.HLP" ] && cp "$bin/QVXSM.HLP" "$board/QVX/"
      cd "$board/QVX"
    fi
    if [ "$p" = qvxmoni ]; then
      exec "$bin/$p" USERNET.DAT
    fi
    exec "$bin/$p"
  fi
done
echo "Nothing to start yet: no program has been built." >&2
exit 1
