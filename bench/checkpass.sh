# Shared by the batch-pass benches: checks that a "/COLOR;SORT" run did the
# whole job and got it right, against references made without the program.
#
# reference PRISTINE LOG HOME OUT: sets files to the DIR files the run
# backed up (every numbered one must be among them) and, from the DIR files as generated (PRISTINE, a
# copy of the board's home folder) and the orders the first run's log names,
# writes OUT/expect (every DIR file as it must be after the run, in the
# order of $files) and OUT/backups (the checksums of the files backed up).
# The sorted listings are checked on their own first: the same groups of
# lines (an entry with its secondary lines, or a text line) as before, and
# the entries in the order an independent stable sort gives them.
# verify HOME OUT: 0 when the run left every DIR file as OUT/expect says,
# every colour copy showing its listing, and a backup of each DIR file.

# An entry: a name, a size, a date (or DELETED / OFF-LINE) in its column.
ENTRY='^[^ ].{11}.{11}([0-9][0-9]-[0-9][0-9]-[0-9][0-9]|DELETED |OFF-LINE|ARCHIVED)'

# groups: each group of the listing on standard input on one line (its lines joined by \001).
groups() {
  LC_ALL=C awk -v re="$ENTRY" '
    function flush() { if (g != "") print g; g = "" }
    $0 ~ re { flush(); g = $0; entry = 1; next }
    entry && /^ +\|/ { g = g "\001" $0; next }
    { flush(); entry = 0; print }
    END { flush() }'
}

# entrykeys FILE: "name<TAB>datekey<TAB>line" of each entry, in file order.
entrykeys() {
  LC_ALL=C awk -v re="$ENTRY" '
    $0 ~ re {
      name = substr($0, 1, 12); sub(/ +$/, "", name)
      d = substr($0, 24, 8)
      if (d ~ /^DELE/) k = 99999998
      else if (d ~ /^(OFF-|ARCH)/) k = 99999999
      else { y = substr(d, 7, 2) + 0; k = (y >= 80 ? 1900 + y : 2000 + y) * 10000 + substr(d, 1, 2) * 100 + substr(d, 4, 2) }
      printf "%s\t%d\t%s\n", name, k, $0 }' "$1"
}

reference() {
  P=$1; HOMEDIR=$3; O=$4
  mkdir -p "$O"
  # The pass works on the DIR files the conferences list, every numbered
  # one and the public upload DIRs: files becomes that list.
  named=$(grep '^Backing up: ' "$2" | sed 's/^Backing up: [A-Z]:\\[^\\]*\\/.\//; s/\\/\//g; s/\r$//' | sort)
  for f in $files; do
    case $f in */UPLOAD) continue ;; esac
    echo "$named" | grep -qx "$f" || { echo "$f was not backed up"; return 1; }
  done
  files=$named
  count=$(echo "$files" | wc -l)
  : > "$O/expect"
  for f in $files; do
    order=$(grep -F "Sorting   : " "$2" | grep -F "\\$(echo "${f#./}" | tr / '\\\\') by " | sed 's/.* by //' | tr -d '\r' | head -1 | sed 's/^\([ND]\)[a-z]* (\([AD]\).*/\1\2/')
    if [ -z "$order" ]; then
      cat "$P/$f" >> "$O/expect"
      continue
    fi
    out="$O/$(echo "$f" | tr / _)"
    # the program's listing of this run, checked here once
    case $order in
      NA) entrykeys "$P/$f" | sort -s -t '	' -k1,1 ;;
      ND) entrykeys "$P/$f" | tac | sort -s -r -t '	' -k1,1 ;;
      DA) entrykeys "$P/$f" | sort -s -t '	' -k2,2n -k1,1 ;;
      DD) entrykeys "$P/$f" | sort -s -t '	' -k2,2nr -k1,1 ;;
    esac | cut -f3- > "$out.order"
    entrykeys "$HOMEDIR/$f" | cut -f3- | cmp -s - "$out.order" || { echo "$f: entries out of order ($order)"; return 1; }
    tr -d '\032' < "$P/$f" | groups | LC_ALL=C sort > "$out.groups"
    tr -d '\032' < "$HOMEDIR/$f" | groups | LC_ALL=C sort | cmp -s - "$out.groups" || { echo "$f: lines lost, changed or parted from their entry"; return 1; }
    cat "$HOMEDIR/$f" >> "$O/expect"
    rm -f "$out.order" "$out.groups"
  done
  (cd "$P" && md5sum $files | cut -c1-32 | sort) > "$O/backups"
}

verify() {
  H=$1; O=$2
  (cd "$H" && cat $files) | cmp -s - "$O/expect" || { echo "a DIR file is not as it must be"; return 1; }
  # every colour copy shows its listing (an entry without a description
  # keeps the blanks before it there), and ends with the reset; each
  # numbered DIR file has one (an upload DIR may be left without)
  colored=$(cd "$H" && for f in $files; do
    if [ -f "${f}G" ]; then echo "$f"; else case $f in */UPLOAD) ;; *) echo "no colour copy of $f" >&2; return 1 ;; esac; fi
  done) || return 1
  (cd "$H" && for f in $colored; do cat "${f}G"; done) | sed 's/\x1b\[[0-9;]*[A-Za-z]//g; s/ *\r$/\r/' > "$O/colorstripped"
  (cd "$H" && for f in $colored; do tr -d '\032' < "$f"; printf '\r\n'; done) | sed 's/ *\r$/\r/' |
    cmp -s - "$O/colorstripped" || { echo "a colour copy does not show its listing"; return 1; }
  colored=$(echo "$colored" | wc -l)
  # a backup of every DIR file, as it was
  (cd "$H" && find . -type f \( -name '*.BAK' -o -name '*.B[0-9][0-9]' -o -name '*.[0-9][0-9][0-9]' \) -exec md5sum {} + |
    cut -c1-32 | sort) | cmp -s - "$O/backups" || { echo "the backups are not the DIR files as they were"; return 1; }
  return 0
}
