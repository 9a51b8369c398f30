#!/bin/sh
# qvxfiler /COLOR[;SORT] unattended, as cron runs it: the DIR files sorted by
# their own order with secondary lines kept under their entry, colour copies
# for every DIR but the upload DIRs, the change list with backups (or, when
# nothing was sorted, with the mark that there is nothing to undo); the colour
# copy shown with cat in tmux in the colours of the defaults; the main-menu
# item with its question and closing pause; and a DIR file
# held deny-all by a node, where /RETRY:1 ends the run with code 1 and every
# DIR file as it was.
. "$QVX_E2E_LIB"
F="$QVX_BIN/qvxfiler"
"$QVX_BIN/qvx-mkboard" "$T/board" --today 2026-12-12 --conferences 1 --dirs 2 --entries 6 --users 5 --disk-files 0 \
  >/dev/null || fail "mkboard"
H="$T/board/QVX"
export QVX_DRIVES="C=$T/board"
export QVX_TIME_SCALE=0

run() {  # run EXPECTED-RC ARGS...: in the board's home, no terminal
  want=$1; shift
  set +e
  (cd "$H" && "$F" "$@" </dev/null >"$T/out" 2>"$T/err"); rc=$?
  set -e
  [ $rc -eq "$want" ] || fail "qvxfiler $*: exit $rc, expected $want ($(cat "$T/err"))"
}
crlf() { for l in "$@"; do printf '%s\r\n' "$l"; done; }
ent() { printf '%-12.12s%9d  %s  %s' "$1" "$2" "$3" "$4"; }  # a file entry line
sums() { (cd "$H" && md5sum MAIN/DIR1 MAIN/DIR2 MAIN/UPLOAD CONF01/DIR1 CONF01/DIR2 CONF01/UPLOAD); }

# MAIN\DIR2 sorts by name (its DIR.LST sort code is 1).
crlf "Our heading" \
  "Filename       Size      Date    Description of File Contents" \
  "$(ent ZED.ZIP 100 01-02-90 "last by name")" \
  "                               | zed note one" \
  "                               | zed note two" \
  "MIDDLE text line" \
  "$(ent OLD.ZIP 5 "DELETED " gone)" \
  "$(ent AWAY.ZIP 6 OFF-LINE away)" \
  "-- end --" > "$H/MAIN/DIR2"
SORTED=$(crlf "Our heading" \
  "Filename       Size      Date    Description of File Contents" \
  "$(ent AWAY.ZIP 6 OFF-LINE away)" \
  "MIDDLE text line" \
  "$(ent OLD.ZIP 5 "DELETED " gone)" \
  "$(ent ZED.ZIP 100 01-02-90 "last by name")" \
  "                               | zed note one" \
  "                               | zed note two" \
  "-- end --" | md5sum)

# ---- sorting and colorizing ----
run 0 "/COLOR;SORT"
[ "$(md5sum < "$H/MAIN/DIR2")" = "$SORTED" ] || fail "MAIN\\DIR2 not sorted by name: $(cat "$H/MAIN/DIR2")"
grep -qF 'Sorting   : C:\QVX\MAIN\DIR2 by Name (Ascending)' "$T/out" || fail "no sort logged: $(cat "$T/out")"
grep -qF 'Backing up: C:\QVX\MAIN\DIR2' "$T/out" || fail "no backup logged"
cmp -s "$H/DIR2.BAK" "$T/board/QVX/MAIN/DIR2" && fail "backup holds the sorted file"
head -1 "$H/changed.lst" | grep -q '^=!' && fail "a sorting run marked as nothing to undo"
grep -qF 'C:\QVX\MAIN\UPLOAD  *nc* ' "$H/changed.lst" || fail "upload DIR not listed without colour"
for g in MAIN/DIR1G MAIN/DIR2G CONF01/DIR1G CONF01/DIR2G; do
  [ -f "$H/$g" ] || fail "no colour copy $g"
done
[ -f "$H/MAIN/UPLOADG" ] || [ -f "$H/CONF01/UPLOADG" ] && fail "an upload DIR was colorized"
ls "$H"/MAIN/*.\$\$\$ "$H"/*.\$\$\$ >/dev/null 2>&1 && fail "work files left behind"

# ---- colorizing only: nothing backed up, nothing to undo ----
# The defaults file the first run created gets colours with backgrounds:
# name 1Eh, size 06h, date 03h, description 2Fh, heading 0Eh, text 0Ch,
# secondary 05h, DELETED 4Fh, OFF-LINE 70h (one byte each, low byte first).
[ -f "$H/QVXFILER.DEF" ] || fail "no QVXFILER.DEF created"
printf '\036\000\006\000\003\000\057\000\016\000\014\000\005\000\117\000\160\000' |
  dd of="$H/QVXFILER.DEF" bs=1 seek=123 conv=notrunc 2>/dev/null
before=$(sums)
rm -f "$H/MAIN/DIR2G"
run 0 /COLOR
[ "$(sums)" = "$before" ] || fail "colorizing changed a DIR file"
grep -q "Backing up" "$T/out" && fail "colorizing made backups"
head -1 "$H/changed.lst" | grep -q '^=! ' || fail "no nothing-to-undo mark: $(head -1 "$H/changed.lst")"
grep -qF 'Colorizing: C:\QVX\MAIN\DIR2' "$T/out" || fail "no colorizing logged: $(cat "$T/out")"
[ -f "$H/MAIN/DIR2G" ] || fail "no colour copy after /COLOR"

# ---- the colour copy on a terminal ----
start 80 25 "cat '$H/MAIN/DIR2G'"
wait_for "[exit 0]"
screen_attr > "$T/attr"
python3 - "$T/attr" <<'EOF' || fail "colours on screen differ from the defaults"
import re, sys
PC = {0: 0, 1: 4, 2: 2, 3: 6, 4: 1, 5: 5, 6: 3, 7: 7}  # ANSI colour digit to PC colour
bold, fg, bg = False, 7, 0
rows = []
for line in open(sys.argv[1], encoding="utf-8", errors="replace").read().split("\n"):
    cells = []
    for part in re.split(r"(\x1b\[[0-9;]*m)", line):
        if part.startswith("\x1b["):
            codes = [int(c) if c else 0 for c in part[2:-1].split(";")]
            i = 0
            while i < len(codes):
                c = codes[i]
                if c == 0: bold, fg, bg = False, 7, 0
                elif c == 1: bold = True
                elif c == 22: bold = False
                elif 30 <= c <= 37: fg = PC[c - 30]
                elif c == 39: fg = 7
                elif 40 <= c <= 47: bg = PC[c - 40]
                elif c == 49: bg = 0
                elif 90 <= c <= 97: fg, bold = PC[c - 90], True
                elif c in (38, 48): i += 2
                i += 1
        else:
            for ch in part:
                cells.append((ch, bg << 4 | fg | (8 if bold else 0)))
    rows.append(cells)

def attr(text, offset=0):
    for cells in rows:
        s = "".join(c for c, _ in cells)
        k = s.find(text)
        if k >= 0:
            return cells[k + offset][1]
    sys.exit("not on screen: " + text)

checks = [("Our heading", 0, 0x0E, "heading"), ("AWAY.ZIP", 0, 0x1E, "name"),
          ("AWAY.ZIP", 20, 0x06, "size"), ("01-02-90", 0, 0x03, "date"),
          ("last by name", 0, 0x2F, "description"), ("MIDDLE text", 0, 0x0C, "text"),
          ("| zed note one", 0, 0x05, "secondary"), ("DELETED", 0, 0x4F, "DELETED"),
          ("OFF-LINE", 0, 0x70, "OFF-LINE")]
bad = [f"{what}: {attr(t, o):02X}h, expected {want:02X}h" for t, o, want, what in checks if attr(t, o) != want]
if bad:
    sys.exit("; ".join(bad))
EOF

# ---- the main-menu item: ESC at the question does nothing; without sorting
# the log ends with a pause before the menu comes back ----
tmux -S "$SOCK" kill-server
cp "$H/changed.lst" "$T/changed.before"
start 80 25 "cd '$H' && '$F'"
wait_for "Main Menu"
keys B
wait_for "Sort DIR files before colorizing (ESC to abort)"
keys Escape
wait_gone "Sort DIR files before colorizing"
cmp -s "$H/changed.lst" "$T/changed.before" || fail "ESC at the question still wrote the change list"
keys B
wait_for "Sort DIR files before colorizing (ESC to abort)"
keys Enter
wait_for "press any key to continue"
screen | grep -qF 'Colorizing: C:\QVX\CONF01\DIR2' || fail "last DIR not colorized on screen"
screen | grep -qF "Sort / Colorize DIR Files" || fail "no title"
keys Enter
wait_for "Main Menu"
keys Escape
wait_for "[exit 0]"
tmux -S "$SOCK" kill-server
head -1 "$H/changed.lst" | grep -q '^=! ' || fail "no nothing-to-undo mark after the menu item"

# ---- NUL bytes: a line holding one sorts by what comes before the NUL and
# is written back whole, in the listing and in its colour copy ----
python3 - "$H/MAIN/DIR2" "$T/DIR2.sorted" <<'EOF'
import sys
def ent(name, size, date, desc): return b"%-12s%9d  %s  %s" % (name, size, date, desc)
head = [b"Our heading", b"Filename       Size      Date    Description of File Contents"]
zed = [ent(b"ZED.ZIP", 100, b"01-02-90", b"last\0by name"),
       b"                               | zed\0note " + b"n" * 1500 + b"\0end"]
mid = [b"MID\0DLE text line", ent(b"OLD.ZIP", 5, b"DELETED ", b"gone")]
away = [ent(b"AWAY.ZIP", 6, b"OFF-LINE", b"away" + b"a" * 1100 + b"\0" + b"b" * 30)]
foot = [b"-- end \0--"]
text = lambda ls: b"".join(l + b"\r\n" for l in ls)
open(sys.argv[1], "wb").write(text(head + zed + mid + away + foot))
open(sys.argv[2], "wb").write(text(head + away + mid + zed + foot))
EOF
run 0 "/COLOR;SORT"
cmp "$H/MAIN/DIR2" "$T/DIR2.sorted" || fail "a DIR file with NUL bytes not written back whole"
[ "$(tr -cd '\000' < "$H/MAIN/DIR2G" | wc -c)" -eq 6 ] || fail "NUL bytes lost in the colour copy"

# ---- a DIR file held deny-all by a node ----
hold 'C:\QVX\MAIN\DIR2' 12
before=$(sums)
run 1 "/COLOR;SORT" /RETRY:1
grep -q "forced an abort" "$T/err" || fail "no abort reported: $(cat "$T/err")"
[ "$(sums)" = "$before" ] || fail "a DIR file changed in the aborted run"
run 1 /COLOR /RETRY:1
[ "$(sums)" = "$before" ] || fail "a DIR file changed in the aborted colour run"
ls "$H"/MAIN/*.\$\$\$ "$H"/*.\$\$\$ >/dev/null 2>&1 && fail "work files left behind"
exec 3>&-
wait
echo "ok"
