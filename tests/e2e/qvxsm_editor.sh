#!/bin/sh
# The users file editor in a terminal on the sample board: moving, an edit
# that changes exactly its bytes, a number out of range, the searches,
# delete and undelete, a record printed, an add, a rename whose indexes
# agree before the save is done (a closed terminal right after it too, and
# a node reading an index is waited for), and nodes writing and appending
# meanwhile.
. "$QVX_E2E_LIB"
"$QVX_BIN/qvx-mkboard" "$T/board" --today 2026-12-12 --conferences 2 --dirs 1 --entries 1 --users 20 >/dev/null || fail "mkboard"
H="$T/board/QVX"
U="$H/USERS"
cp "$U" "$T/before"
# The user added later takes the first letter whose index has names (an
# empty index refuses insertions); the Q index must be empty.
L=$(cd "$H/INDEX" && for f in qvxndx.?; do [ -s "$f" ] && { echo "${f#qvxndx.}"; break; }; done)
[ -n "$L" ] || fail "every index is empty"
[ -s "$H/INDEX/qvxndx.Q" ] && fail "the board has a name in the Q index"
NEW="${L}IM NEWUSER"
RUN="cd '$H' && QVX_DRIVES='C=$T/board' QVX_PRINTER='tee -a $T/printed' '$QVX_BIN/qvxsm'"
CHECK="$(dirname "$QVX_E2E_LIB")/userindex.py"

# byte N (0-based) of the users file
byte() { dd if="$U" bs=1 skip="$1" count=1 2>/dev/null; }
# field REC OFFSET WIDTH: a field of record REC (from 1) as text
field() { dd if="$U" bs=1 skip=$(( ($1 - 1) * 400 + $2 )) count="$3" 2>/dev/null; }
# put REC OFFSET TEXT: a node writes TEXT into a record in place
put() { printf '%s' "$3" | dd of="$U" bs=1 seek=$(( ($1 - 1) * 400 + $2 )) conv=notrunc 2>/dev/null; }
counter() { wait_for "$(printf 'Record %4d of %4d' "$1" "$2")"; }

start 80 25 "$RUN"
wait_for "Main Menu"
keys a
wait_for "Users File Maintenance"
keys a
counter 1 20
wait_for "Alt-A  Add a new user"

# Movement wraps at both ends; Ctrl-PgDn stops at the last record.
keys PPage
counter 20 20
keys NPage
counter 1 20
keys C-NPage
counter 20 20
keys M-t
counter 1 20

# Record 2's security level: exactly one byte of the file changes.
keys M-j
wait_for "Jump to which Record Number"
text "2"
keys Enter
counter 2 20
text "99"
keys NPage
wait_for "Save Record to Disk"
keys Enter
counter 3 20
diff=$(cmp -l "$T/before" "$U" | wc -l)
[ "$diff" -eq 1 ] || fail "$diff bytes changed: $(cmp -l "$T/before" "$U")"
cmp -l "$T/before" "$U" | grep -q '^ *508 .* 143$' || fail "not record 2's security: $(cmp -l "$T/before" "$U")"

# A level above 255 beeps and keeps the old value: nothing is asked or saved.
cp "$U" "$T/mid"
text "300"
keys NPage
counter 3 20
keys PPage
counter 2 20
cmp -s "$T/mid" "$U" || fail "an out-of-range level was written"

# Name, sound-alike and text searches.
keys M-f
wait_for "User Name to Find"
text "SYSOP"
keys Enter
counter 1 20
keys NPage
counter 2 20
keys M-f
wait_for "User Name to Find"
text "SISOP"
keys Enter
wait_for "continue with a \`sound alike' search"
keys Enter
wait_for "Found a sound alike name"
keys Enter
counter 1 20
want=$(field 7 0 25 | sed 's/ *$//')
keys M-s
wait_for "ASCII Data to Find"
text "$want"
keys Enter
counter 7 20

# Delete and undelete record 4: the deleted flag and the level, nothing else.
keys M-j
text "4"
keys Enter
counter 4 20
cp "$U" "$T/mid"
keys M-d
wait_for "Delete this Record"
keys Enter
wait_until '[ "$(byte $((3 * 400 + 224)))" = Y ]'
[ "$(cmp -l "$T/mid" "$U" | wc -l)" -le 2 ] || fail "delete changed more: $(cmp -l "$T/mid" "$U")"
keys M-d
wait_for "Undelete this Record"
keys Enter
wait_until '[ "$(byte $((3 * 400 + 224)))" = N ]'

# Alt-P prints the record with the password masked.
keys M-p
wait_for "Include passwords"
keys Enter
i=0; while ! grep -q "P/W:" "$T/printed" 2>/dev/null; do i=$((i+1)); [ $i -gt 50 ] && fail "nothing printed"; sleep 0.1; done
pw=$(field 4 49 12 | sed 's/ *$//')
grep -qF -- "$pw" "$T/printed" && fail "the password was printed"
grep -q 'P/W: \*\*\*' "$T/printed" || fail "no masked password: $(cat "$T/printed")"

# A node changes record 5's city while the editor shows it; the sysop's
# save asks, and overwriting keeps the node's city beside the new level.
keys M-j
text "5"
keys Enter
counter 5 20
put 5 25 "NODE CITY               "
text "77"
keys NPage
wait_for "Save Record to Disk"
keys Enter
wait_for "A node changed this record since it was shown."
text "O"
keys Enter
counter 6 20
[ "$(field 5 25 9)" = "NODE CITY" ] || fail "the node's city was lost: $(field 5 25 24)"
[ "$(byte $((4 * 400 + 107)) | od -An -tu1 | tr -d ' ')" = 77 ] || fail "the sysop's level was lost"

# Adding while a node appends a caller: both records are there.
keys M-a
wait_for "Adding a New Record"
text "$NEW"
keys NPage
wait_for "Add Record to Disk"
{ printf '%-25s' "NODE CALLER"; field 3 25 375; } >>"$U"
keys Enter
counter 22 22
[ "$(field 21 0 11)" = "NODE CALLER" ] || fail "the node's record was overwritten"
[ "$(field 22 0 11)" = "$NEW" ] || fail "the new user is not record 22"
grep -q "$NEW" "$H/INDEX/qvxndx.$L" || fail "not in the $L index"
[ $(( $(wc -c <"$U") )) -eq 8800 ] || fail "users file size $(wc -c <"$U")"

# A name that exists is refused for an add and for a rename.
keys M-a
wait_for "Adding a New Record"
text "SYSOP"
keys NPage
wait_for "ERROR!  Name already exists in the index"
keys Enter
wait_for "Adding a New Record"
keys Escape
counter 22 22
# Add mode left the editor in the long form, where the name is edited.
wait_for "Edit User Record (Long Form)"
text "SYSOP"
keys NPage
wait_for "ERROR!  Name already exists in the index"
keys Enter
keys C-End
text "QUINCY ADAMS"
keys NPage
wait_for "both the $L and Q indexes must be regenerated"
keys Enter
counter 1 22
# Both letters agree with the users file as soon as the save is done.
python3 "$CHECK" "$U" "$H/INDEX" || fail "the indexes lag behind the rename"
keys M-a
wait_for "Adding a New Record"
text "QUINCY ADAMS"
keys NPage
wait_for "ERROR!  Name already exists in the index"
keys Enter
wait_for "Adding a New Record"
keys Escape
counter 1 22
keys Escape
wait_for "Users File Maintenance"
grep -q "QUINCY ADAMS" "$H/INDEX/qvxndx.Q" || fail "the Q index was not rebuilt"
grep -q "$NEW" "$H/INDEX/qvxndx.$L" && fail "the $L index still has the old name"
keys Escape
wait_for "Main Menu"
keys Escape
wait_for "[exit 0]"

# A node holds the bytes where the next record goes: the add waits for it,
# then writes after the record the node appended meanwhile.
size=$(wc -c <"$U")
mkfifo "$T/hold"
"$QVX_BIN/qvx-lockholder" "$U" 42 "$size:400" <"$T/hold" >"$T/held" &
exec 3>"$T/hold"
i=0; until grep -q holding "$T/held"; do i=$((i+1)); [ $i -gt 50 ] && fail "no lock holder"; sleep 0.1; done
# The terminal must not keep the holder's input open; the retry countdown
# runs ten times as fast.
start 80 25 "export QVX_TIME_SCALE=0.1; $RUN" 3>&-
wait_for "Main Menu"
keys a
wait_for "Users File Maintenance"
keys a
counter 1 22
keys M-a
wait_for "Adding a New Record"
text "LOCKED OUT"
keys NPage
wait_for "Add Record to Disk"
keys Enter
# The add waits for the node's lock as for any held record.
wait_for "Automatic retry in"
[ "$(wc -c <"$U")" -eq "$size" ] || fail "written under the node's lock"
{ printf '%-25s' "NODE SECOND"; field 3 25 375; } >>"$U"
exec 3>&-
wait
counter 24 24
[ "$(field 23 0 11)" = "NODE SECOND" ] || fail "the node's second record was overwritten"
[ "$(field 24 0 10)" = "LOCKED OUT" ] || fail "the add is not record 24"
keys Escape
wait_for "Users File Maintenance"
keys Escape Escape
wait_for "[exit 0]"

# A rename answered N marks its letters, but with nothing saved no index
# is rebuilt on leaving.
cp "$U" "$T/mid"
inodes=$(ls -i "$H/INDEX" | sort)
start 80 25 "$RUN"
wait_for "Main Menu"
keys a
wait_for "Users File Maintenance"
keys a
counter 1 24
keys F2
wait_for "Edit User Record (Long Form)"
text "ZZ TOP"
keys NPage
wait_for "must be regenerated"
text "N"
keys Enter
counter 2 24
keys Escape
wait_for "Users File Maintenance"
cmp -s "$T/mid" "$U" || fail "a rename answered N was written"
[ "$(ls -i "$H/INDEX" | sort)" = "$inodes" ] || fail "indexes were rebuilt"
keys Escape Escape
wait_for "[exit 0]"

# A node reads the Z index while record 2 is renamed ZZ TOP: the save waits
# for it instead of renaming over the file it reads, and the terminal is
# closed right after the save.
hold "$H/INDEX/qvxndx.Z" 20
zinode=$(stat -c %i "$H/INDEX/qvxndx.Z")
start 80 25 "$RUN" 3>&-
wait_for "Main Menu"
keys a
wait_for "Users File Maintenance"
keys a
counter 1 24
keys NPage
counter 2 24
keys F2
wait_for "Edit User Record (Long Form)"
text "ZZ TOP"
keys NPage
wait_for "must be regenerated"
keys Enter
wait_for "Automatic retry"
[ "$(stat -c %i "$H/INDEX/qvxndx.Z")" = "$zinode" ] || fail "the held Z index was replaced"
[ "$(field 2 0 6)" != "ZZ TOP" ] || fail "the record was renamed while its index was held"
release
# The retry comes at the end of its ten-second countdown.
wait_for "$(printf 'Record %4d of %4d' 3 24)" 30
tmux -S "$SOCK" kill-server
[ "$(field 2 0 6)" = "ZZ TOP" ] || fail "the rename was not saved"
python3 "$CHECK" "$U" "$H/INDEX" || fail "a closed terminal left indexes that disagree with the rename"

# An empty users file opens in add mode; ESC leaves without writing.
: >"$U"
start 80 25 "$RUN"
wait_for "Main Menu"
keys a
wait_for "Users File Maintenance"
keys a
wait_for "Adding a New Record"
keys Escape
wait_for "Users File Maintenance"
[ ! -s "$U" ] || fail "the empty users file was written"
keys Escape Escape
wait_for "[exit 0]"
