# Two processes meet through DOS sharing: a holder stands in for a board node
# keeping the users file open (or a record locked) while another open tries.
. "$QVX_E2E_LIB"
H="$QVX_BIN/qvx-lockholder"
printf 'users file data' > "$T/USERS.DAT"

# try MODE [RANGES...]: 0 when a second process may open (and lock) the file.
try() { "$H" "$T/users.dat" "$@" < /dev/null > /dev/null 2> "$T/err"; }

hold "$T/users.dat" 40                      # a node reading, deny none
try 12 && fail "deny-all open succeeded while a node holds the file"
grep -q "DOS error 32" "$T/err" || fail "expected a sharing violation, got: $(cat "$T/err")"
try 40 || fail "a second deny-none reader was refused"
try 22 || fail "read/write deny-write was refused next to a reader"
release
try 12 || fail "deny-all open refused after the node let go"

hold "$T/USERS.DAT" 42 0:5                  # a node locking the first record
try 42 2:2 && fail "overlapping record lock succeeded"
grep -q "DOS error 33" "$T/err" || fail "expected a lock violation, got: $(cat "$T/err")"
try 42 5:5 || fail "a lock of the next record was refused"
release
try 42 0:5 || fail "record lock refused after release"

rc=0; "$H" "$T/USERS.DAT" 43 < /dev/null 2> "$T/err" || rc=$?
[ $rc -eq 1 ] && grep -q "DOS error 12" "$T/err" || fail "access code 3 should be refused with error 12"
rc=0; "$H" "$T/USERS.DAT" zz < /dev/null 2>/dev/null || rc=$?
[ $rc -eq 2 ] || fail "a mode that is not hex should give exit code 2"
echo ok
