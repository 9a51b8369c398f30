#!/bin/sh
# Installs the suite's programs and the help file from a build's bin folder:
#   scripts/install.sh BINDIR PREFIX [DESTDIR]
# The help file goes beside the programs, where they look for it after the
# current directory and PATH.
set -e
bin=${1:?usage: install.sh BINDIR PREFIX [DESTDIR]}
prefix=${2:?usage: install.sh BINDIR PREFIX [DESTDIR]}
dest=${3:-}
target="$dest$prefix/bin"
install -d "$target"
n=0
for p in qvxsm qvxfiler qvxdiag qvxmoni qvx-mkboard; do
  if [ -x "$bin/$p" ]; then
    install -m 755 "$bin/$p" "$target/$p"
    n=$((n + 1))
  fi
done
[ "$n" -gt 0 ] || { echo "install: no program built in $bin" >&2; exit 1; }
[ -f "$bin/QVXSM.HLP" ] || { echo "install: no QVXSM.HLP in $bin" >&2; exit 1; }
install -m 644 "$bin/QVXSM.HLP" "$target/QVXSM.HLP"
echo "Installed $n programs and QVXSM.HLP in $target"
