# qvxmoni follows the file while another process writes it: a changed record
# shows on the next refresh, nodes past the end of the file are inactive, a
# locked record keeps its last state and is marked, and a new file renamed
# over the old one is followed.
. "$QVX_E2E_LIB"

{
  rec A ' ' Y 'FIRST CALLER' 'ONE'
  rec ' ' ' ' Y '' ''
  rec T ' ' Y 'THIRD CALLER' 'THREE'
} > "$T/USERNET.DAT"

start 80 25 "'$QVX_BIN/qvxmoni' USERNET.DAT 5"
wait_for "THIRD CALLER"
expect_row 3 "2   No Caller This Node"
expect_row 5 "4   (Inactive Node)"
expect_row 6 "5   (Inactive Node)"

# A node rewrites its record in place, as the board does.
rec E ' ' Y 'NEW CALLER' 'TWO' | dd of="$T/USERNET.DAT" bs=53 seek=1 conv=notrunc 2>/dev/null
wait_for "NEW CALLER (TWO)" 5
expect_row 3 "2   Entering a Message     NEW CALLER (TWO)"

# A fourth node comes up: the file grows.
rec O ' ' Y 'FOURTH CALLER' 'FOUR' >> "$T/USERNET.DAT"
wait_for "FOURTH CALLER" 5
expect_row 5 "4   Logging Into System    FOURTH CALLER (FOUR)"

# The file shrinks again: no stale bytes for the node that went away.
head -c $((2 * 53)) "$T/USERNET.DAT" > "$T/short" && cat "$T/short" > "$T/USERNET.DAT"
wait_gone "THIRD CALLER" 5
expect_row 4 "3   (Inactive Node)"
expect_row 5 "4   (Inactive Node)"

# Node 1 holds a lock on its record (past the silent retries) and rewrites
# it: its line keeps the last state, marked; node 2's change still shows.
hold "$T/USERNET.DAT" 42 0:53
{
  rec X ' ' Y 'HIDDEN CALLER' 'ONE'
  rec U ' ' Y 'SECOND NOW' 'TWO'
} | dd of="$T/USERNET.DAT" bs=53 conv=notrunc 2>/dev/null
wait_for "SECOND NOW" 5
expect_row 2 "1   Available for CHAT     FIRST CALLER (ONE)"
row 2 | grep -q "\[locked\]" || fail "locked node not marked: $(row 2)"
row 3 | grep -q "locked" && fail "node 2 marked as locked"
exec 3>&-
wait
wait_for "HIDDEN CALLER" 5
row 2 | grep -q "locked" && fail "mark stays after the lock is gone: $(row 2)"

# A new USERNET.DAT renamed over the old one, as a board's setup writes it.
{
  rec G ' ' Y 'REPLACED ONE' 'NEW'
  rec ' ' ' ' ' ' '' ''
} > "$T/USERNET.NEW"
mv "$T/USERNET.NEW" "$T/USERNET.DAT"
wait_for "REPLACED ONE (NEW)" 5
expect_row 3 "2   (Inactive Node)"
keys Escape
wait_for "[exit 0]"
echo PASS
