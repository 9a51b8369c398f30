# qvxmoni on a 25-row terminal: title, heading, every status text, the chat
# pairing both ways, the bottom line, and ESC giving the terminal back.
. "$QVX_E2E_LIB"

allstatuses "$T/USERNET.DAT"

start 80 25 "echo before; '$QVX_BIN/qvxmoni' USERNET.DAT"
wait_for "Quorvex Node Monitoring Utility Program"
expect_row 0 "[ Quorvex Node Monitoring Utility Program ]"
expect_row 1 "#   Status                 User                              Reads: 1"
expect_row 2 "1   (Inactive Node)"
expect_row 3 "2   No Caller This Node"
row 3 | grep -qF "OLD NAME" && fail "a node without caller shows a user"
i=4
for line in \
  "3   Available for CHAT     ALICE ADAMS (AUSTIN, TX)" \
  "4   Out of Code in DOS     DAN DOS (DENVER, CO)" \
  "5   Entering a Message     EVE EDITOR (EUGENE, OR)" \
  "6   CHATTING with Group    GIL GROUP (GARY, IN)" \
  "7   Auto Logoff Pending    LEO LOGOFF (LIMA, OH)" \
  "8   Logging Into System    OLGA ONLINE (OMAHA, NE)" \
  "9   CHAT Request Sent      RAY REQUEST (RENO, NV)" \
  "10  Transferring a File    TIM TRANSFER (TAMPA, FL)" \
  "11  Unavailable for CHAT   UMA UNAVAILABLE (UTICA, NY)" \
  "12  Drop to DOS Pending    XAVIER EXIT (XENIA, OH)" \
  "13  CHATTING with Node 14  CARL CHAT (CAIRO, GA)" \
  "14  CHATTING with Node 13  CORA CHAT (CORK)" \
  "15  Waiting for Node 03    WALT WAITING (WACO, TX)"; do
  expect_row $i "$line"
  i=$((i + 1))
done
# All 15 nodes fit: the frame closes right under them, without arrows.
expect_row 17 "[ (Esc) to End ]"
screen | grep -qF "(↑)" && fail "arrows shown although every node fits"
# Window in yellow on blue, title in yellow on red.
screen_attr | sed -n 1p | grep -q '41m' || fail "title not on red"

# The file is re-read every two seconds: the count goes up.
wait_for "Reads: 2" 6

keys Escape
wait_for "[exit 0]"
screen | grep -qF "Quorvex Node Monitoring" && fail "monitor still on screen after ESC"
screen | grep -qF "before" || fail "terminal contents not restored"
echo PASS
