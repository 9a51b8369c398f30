#!/bin/sh
# Installs the Debian packages the suite needs to build, test and run its demo.
# Packages already present are left alone; without root the apt-get line is printed.
# --bench adds what only the benchmarks use (valgrind, for instruction counts;
# strace, for system-call counts).
set -e
need="cmake g++ make libncurses-dev libgtest-dev tmux zip unzip arc"
[ "${1:-}" = --bench ] && need="$need valgrind strace"
# The fault-injection trials (make crashtest, and a short round in make test).
need="$need python3"
# The files list's web page: opened in headless Chromium and checked with a
# strict HTML5 parser.
need="$need chromium python3-html5lib"
# make fuzz: clang with libFuzzer (not needed to build or test).
[ "${1:-}" = --fuzz ] && need="$need clang"
missing=""
for p in $need; do
  dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages:$missing" >&2
  echo "Run: sudo apt-get install -y$missing" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq $missing
