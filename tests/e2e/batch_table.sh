#!/bin/sh
# Batch runs a sysop can leave to cron: every batch word of qvxsm and
# qvxdiag --report against each kind of fault. Each cell checks the exit
# code, the message on standard error, and that every file of the board is
# byte for byte as it was, except the files the word writes when it works.
. "$QVX_E2E_LIB"
SM="$QVX_BIN/qvxsm"
D="$QVX_BIN/qvxdiag"
export QVX_TIME_SCALE=0
export QVX_COM1="$T/no-such-port" QVX_COM2="$T/no-such-port"

"$QVX_BIN/qvx-mkboard" "$T/clean" --today 2026-12-12 --conferences 2 --dirs 2 --entries 3 --users 40 >/dev/null || fail "mkboard"

# The runs: a name, the arguments, and what the run writes when it works.
WORDS="sort pack inde grou expi stan diag"
args() {
  case $1 in
    sort) echo "/SORT;SECU" ;;
    pack) echo "/PACK;DAYS:30" ;;
    inde) echo "/INDE" ;;
    grou) echo "/GROU;INSE;FIRS:1;LAST:2;MAIN;LOWS:10;HIGH:20" ;;
    expi) echo "/EXPI;LOWS:10;HIGH:20;DAYS:30" ;;
    stan) echo "/STAN" ;;
  esac
}
# The files a working run may write (the settings and colour files are made
# beside the board on a first run).
outputs() {
  case $1 in
    diag) echo "QVX/DIAG.TXT" ;;
    inde) echo "QVX/INDEX/ QVX/QVXSM.CNF QVX/QVXSM.CLR" ;;
    *) echo "QVX/USERS QVX/USERS.bak QVX/INDEX/ QVX/QVXSM.CNF QVX/QVXSM.CLR" ;;
  esac
}

# snapshot DIR: every name below DIR with its type, and the checksum of every
# regular file (never opening a pipe).
snapshot() {
  (cd "$1" && find . -printf '%y %p\n' | sort && find . -type f -exec md5sum {} + | sort -k2)
}
# changed BEFORE AFTER: the paths that differ, once each.
changed() {
  diff "$1" "$2" | sed -n 's/^[<>] \(.* \)\{0,1\}\.\/\(.*\)$/\2/p' | sort -u
}
# allowed PATH OUTPUTS...: whether PATH is one of the outputs (a folder
# output allows everything below it).
allowed() {
  p=$1; shift
  for o in "$@"; do
    case $o in
      */) case $p in "$o"*|"${o%/}") return 0 ;; esac ;;
      *) [ "$p" = "$o" ] && return 0 ;;
    esac
  done
  return 1
}

# cell FAULT WORD WANTRC MESSAGE MAYWRITE: one run on a fresh copy of the
# board, already broken by the fault's set-up in $B. MAYWRITE is "outputs"
# when the run is meant to do its work, "none" when it must write nothing,
# or the paths it may write. A failing run always says why.
cell() {
  fault=$1 word=$2 want=$3 msg=$4 maywrite=$5
  snapshot "$B" > "$T/before"
  set +e
  if [ "$word" = diag ]; then
    (cd "$B/QVX" && eval "timeout 120 $RUNAS \"\$D\" $DIAGARGS" </dev/null >"$T/out" 2>"$T/err")
  else
    a=$(args "$word")
    [ -n "$PARAM" ] && a="$a;$PARAM"
    (cd "$B/QVX" && eval "timeout 120 $RUNAS \"\$SM\" \"\$a\" $EXTRA" </dev/null >"$T/out" 2>"$T/err")
  fi
  rc=$?
  set -e
  [ $rc -eq "$want" ] || fail "$fault / $word: exit $rc, expected $want ($(cat "$T/err"))"
  [ "$want" -eq 0 ] || [ -s "$T/err" ] || fail "$fault / $word: exit $rc without a message"
  if [ -n "$msg" ]; then
    grep -qF -- "$msg" "$T/err" || fail "$fault / $word: no '$msg' in: $(cat "$T/err")"
  fi
  snapshot "$B" > "$T/after"
  case $maywrite in
    outputs) ok=$(outputs "$word") ;;
    none) ok="" ;;
    *) ok=$maywrite ;;
  esac
  # shellcheck disable=SC2086
  changed "$T/before" "$T/after" | while read -r p; do
    allowed "$p" $ok || fail "$fault / $word: $p changed ($(cat "$T/err"))"
  done
}

# fresh: a new copy of the clean board in $B.
fresh() {
  B="$T/board"
  chmod -R u+w "$B" 2>/dev/null || true
  rm -rf "$B"
  cp -a "$T/clean" "$B"
}

RUNAS="" EXTRA="" PARAM=""

# The board as made: every word works.
for w in $WORDS; do
  fresh
  export QVX_DRIVES="C=$B"
  DIAGARGS="--report DIAG.TXT"
  cell "clean board" "$w" 0 "" outputs
done

# No drive mapping: C: is the host's root, where the board is not.
for w in $WORDS; do
  fresh
  unset QVX_DRIVES
  DIAGARGS="--report DIAG.TXT"
  cell "no QVX_DRIVES" "$w" 1 'C:\QVX\CNAMES, looked for at /QVX/CNAMES (QVX_DRIVES not set' none
done

# No quorvex.dat in the folder.
for w in $WORDS; do
  fresh
  export QVX_DRIVES="C=$B"
  rm "$B/QVX/quorvex.dat"
  DIAGARGS="--report DIAG.TXT"
  cell "no quorvex.dat" "$w" 1 "quorvex.dat, looked for at $B/QVX/quorvex.dat (QVX_DRIVES=C=$B)" none
done

# A conference data file that cannot be read.
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
  for w in $WORDS; do
    fresh
    chmod 000 "$B/QVX/CNAMES"
    chmod a+rx "$T"
    chmod -R a+rwX "$B"
    chmod 000 "$B/QVX/CNAMES"
    RUNAS="setpriv --reuid=65534 --regid=65534 --clear-groups"
    DIAGARGS="--report DIAG.TXT"
    cell "unreadable CNAMES" "$w" 1 'cannot read the conference data file C:\QVX\CNAMES' none
    RUNAS=""
  done
fi

# An unknown word after a good one: nothing runs.
export QVX_DRIVES="C=$B"
for w in $WORDS; do
  fresh
  EXTRA="/PAKC"
  DIAGARGS="--reprot DIAG.TXT"
  m="qvxsm: unknown word /PAKC"
  [ "$w" = diag ] && m="qvxdiag: unknown option --reprot"
  cell "unknown word" "$w" 2 "$m" none
  EXTRA=""
done

# An unknown parameter of the word itself.
for w in $WORDS; do
  fresh
  PARAM="ZZZZ:1"
  DIAGARGS="--report DIAG.TXT /PAKC"
  m="qvxsm: unknown parameter ZZZZ in $(args "$w");ZZZZ:1"
  [ "$w" = sort ] && m="qvxsm: unknown sort word ZZZZ in /SORT;SECU;ZZZZ:1"
  [ "$w" = diag ] && m="qvxdiag: unknown word /PAKC"
  cell "unknown parameter" "$w" 2 "$m" none
  PARAM=""
done

# A node holds the users file deny-all: qvxsm gives up after /RETRY:1 and
# the report says what it could not read.
for w in $WORDS; do
  fresh
  hold 'C:\QVX\USERS' 12
  EXTRA="/RETRY:1"
  DIAGARGS="--report DIAG.TXT"
  if [ "$w" = diag ]; then
    cell "held USERS" "$w" 1 'qvxdiag: C:\QVX\USERS: Sharing violation' outputs
  else
    # The settings file is made at start-up, before the users file is met.
    cell "held USERS" "$w" 1 'RETRY' "QVX/QVXSM.CNF QVX/QVXSM.CLR"
  fi
  EXTRA=""
  release
done

# A pipe where the main board's DIR.LST belongs: qvxsm does not read it;
# the report names it and is not held up.
for w in $WORDS; do
  fresh
  rm "$B/QVX/MAIN/DIR.LST"
  mkfifo "$B/QVX/MAIN/DIR.LST"
  DIAGARGS="--report DIAG.TXT"
  if [ "$w" = diag ]; then
    cell "FIFO DIR.LST" "$w" 1 'C:\QVX\MAIN\DIR.LST is not a regular file' outputs
    grep -qF 'C:\QVX\MAIN\DIR.LST is not a regular file' "$B/QVX/DIAG.TXT" || fail "FIFO: not in the report"
  else
    cell "FIFO DIR.LST" "$w" 0 "" outputs
  fi
done

# A read-only board, run by a user who owns nothing of it: every word
# refuses with exit 1 and changes nothing.
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
  chmod a+rx "$T"
  for w in $WORDS; do
    fresh
    chmod -R a+rX "$B"
    chmod -R a-w "$B"
    RUNAS="setpriv --reuid=65534 --regid=65534 --clear-groups"
    DIAGARGS="--report DIAG.TXT"
    cell "read-only board" "$w" 1 "" none
    RUNAS=""
  done
else
  echo "read-only board: skipped (needs root and setpriv)"
fi

# Standard output on a full disk: the work is done, the run says the log
# was lost and exits 1.
for w in sort inde; do
  fresh
  (cd "$B/QVX" && "$SM" "$(args $w)" >/dev/full 2>"$T/err") && fail "$w >/dev/full: exit 0"
  grep -qF "log could not be written" "$T/err" || fail "$w >/dev/full: $(cat "$T/err")"
done
echo PASS
