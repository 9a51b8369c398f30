#!/bin/sh
# Printer destinations a sysop sets up in qvxsm: a print command that is not
# there names QVX_PRINTER and the file choice; a name that did not open is
# replaced by the first key typed when asked again; a host path is used as
# typed (case kept, no drive), a link planted under its name is refused, and
# the closing box of the listing says where the output went.
. "$QVX_E2E_LIB"
"$QVX_BIN/qvx-mkboard" "$T/board" --today 2026-12-12 --conferences 1 --dirs 1 --entries 1 --users 20 >/dev/null || fail "mkboard"
H="$T/board/QVX"
cp "$QVX_BIN/QVXSM.HLP" "$H/"
start 80 25 "cd '$H' && QVX_NOW=2026-12-12T10:00:00 QVX_DRIVES='C=$T/board' QVX_PRINTER='no-such-lpr -P x' '$QVX_BIN/qvxsm'"
wait_for "G  Customize Colors"

# listing: Print Users File from the main menu, every record, short form.
listing() {
  keys a
  wait_for "Users File Maintenance"
  keys d
  wait_for "Press PGDN to Begin or ESC to Exit"
  keys NPage
}
# define NAME: Define Printer Port, the name typed over what the field shows.
define() {
  keys e
  wait_for "Enter the name of a file or print device to send output to:"
  text "$1"
  keys Enter
}

# The default PRN with no print command: the error, then what to set up.
listing
wait_for "Error Writing File" 30
keys Enter
wait_for "did not take the job"
wait_for "no-such-lpr -P x"
wait_for "Set QVX_PRINTER to the command that prints, or print to a file:"
keys Enter
wait_for "Users listing did not finish"
keys Enter
wait_for "Users File Maintenance"
keys Escape
wait_for "G  Customize Colors"

# A folder that is not there, then a name: the first key replaces the text.
define "NODIR/X.TXT"
wait_for "Error Opening File"
keys Enter
wait_for "Enter the name of a file or print device to send output to:"
text "u.txt"
keys Enter
wait_for "Save printer definition to disk"
keys n Enter
wait_for "G  Customize Colors"
[ -f "$H/U.TXT" ] || fail "U.TXT was not made: $(ls "$H")"
listing
wait_for "Users listing printed: 20 users" 30
wait_for "To: $H/U.TXT"
keys Enter
wait_for "Users File Maintenance"
keys Escape
wait_for "G  Customize Colors"
[ "$(grep -c '^' "$H/U.TXT")" -ge 20 ] || fail "the listing is not in U.TXT"

# A host path outside every drive, in mixed case, saved in the settings.
[ ${#T} -le 24 ] || fail "scratch folder name too long for the field: $T"
define "$T/Users.txt"
wait_for "Save printer definition to disk"
keys Enter
wait_for "G  Customize Colors"
listing
wait_for "Users listing printed: 20 users" 30
wait_for "To: $T/Users.txt"
keys Enter
wait_for "Users File Maintenance"
keys Escape
wait_for "G  Customize Colors"
[ "$(tr -d '\r\f' <"$T/Users.txt" | grep -c '[A-Z]')" -ge 20 ] || fail "the listing is not in $T/Users.txt"
grep -rlF "$T/Users.txt" "$H" >/dev/null || fail "the host path was not saved as typed"
find "$T/board" -iname users.txt | grep . && fail "a file was made on the board"

# A link planted under the name is not followed.
ln -s "$T/elsewhere" "$T/Link.txt"
define "$T/Link.txt"
wait_for "Error Opening File"
keys Enter
wait_for "Enter the name of a file or print device to send output to:"
keys Escape
wait_for "G  Customize Colors"
[ ! -e "$T/elsewhere" ] || fail "the link was followed"
keys Escape
wait_for "[exit 0]"
echo PASS
