/*
 * Checks record decoding and the texts shown for a node. The areas covered are field offsets,
 * every status code, chat pairing, chat node numbers, the user text and the 76-character node
 * line, and a NUL that ends a field early. Tables are built with blanktable and putnode, so each
 * case sets only the bytes it needs.
 */
#include "monitor/noderecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "monitor/nodetesting.h"

TEST(NodeRecord, DecodesFieldsAtTheirOffsets) {
  NodeTable t = blanktable(2);
  putnode(t, 2, 'A', 'x', 'Y', "JOHN Q. SYSOP", "SPRINGFIELD, IL");
  // Byte 53 + 3 is node 2's unused byte; setting it shows that no decoded field reads it.
  t.data[NODERECSIZE + 3] = 'Z';  // the unused byte is not part of any field
  NodeRecord r = noderecord(t, 2);
  EXPECT_EQ(r.status, 'A');
  EXPECT_EQ(r.status2, 'x');
  EXPECT_EQ(r.nodeup, 'Y');
  EXPECT_STREQ(r.username, "JOHN Q. SYSOP");
  EXPECT_STREQ(r.usercity, "SPRINGFIELD, IL");

  // Full-width fields keep every byte and never run into the next field.
  putnode(t, 1, 'T', ' ', 'Y', "ABCDEFGHIJKLMNOPQRSTUVWXY", "abcdefghijklmnopqrstuvwx");
  r = noderecord(t, 1);
  EXPECT_STREQ(r.username, "ABCDEFGHIJKLMNOPQRSTUVWXY");
  EXPECT_STREQ(r.usercity, "abcdefghijklmnopqrstuvwx");
}

TEST(NodeRecord, EveryStatusCodeHasItsText) {
  struct Case {
    char status;
    char nodeup;
    const char* text;
  };
  const Case cases[] = {
      {' ', ' ', "(Inactive Node)"},      {' ', 'Y', "No Caller This Node"},
      {'A', 'Y', "Available for CHAT"},   {'D', 'Y', "Out of Code in DOS"},
      {'E', 'Y', "Entering a Message"},   {'G', 'Y', "CHATTING with Group"},
      {'L', 'Y', "Auto Logoff Pending"},  {'O', 'Y', "Logging Into System"},
      {'R', 'Y', "CHAT Request Sent"},    {'T', 'Y', "Transferring a File"},
      {'U', 'Y', "Unavailable for CHAT"}, {'X', 'Y', "Drop to DOS Pending"},
  };
  for (const Case& c : cases) {
    NodeTable t = blanktable(1);
    putnode(t, 1, c.status, ' ', c.nodeup, "A USER", "A CITY");
    char buf[24];
    EXPECT_STREQ(nodestatustext(t, 1, buf), c.text) << "status '" << c.status << "'";
  }
}

// Node 5 shows "CHATTING" only while node 3 names node 5; each later change to node 3 turns node 5
// into "Waiting".
TEST(NodeRecord, ChatPairingNeedsTheOtherNodeToNameThisOne) {
  NodeTable t = blanktable(10);
  char buf[24];
  putnode(t, 5, '0', '3', 'Y', "FIVE", "X");
  putnode(t, 3, '0', '5', 'Y', "THREE", "Y");
  EXPECT_STREQ(nodestatustext(t, 5, buf), "CHATTING with Node 03");
  EXPECT_STREQ(nodestatustext(t, 3, buf), "CHATTING with Node 05");

  putnode(t, 3, 'A', ' ', 'Y', "THREE", "Y");
  EXPECT_STREQ(nodestatustext(t, 5, buf), "Waiting for Node 03");

  putnode(t, 3, '0', '7', 'Y', "THREE", "Y");  // node 3 waits for someone else
  EXPECT_STREQ(nodestatustext(t, 5, buf), "Waiting for Node 03");

  // A node number beyond the watched nodes has no record to answer.
  putnode(t, 5, '4', '2', 'Y', "FIVE", "X");
  EXPECT_STREQ(nodestatustext(t, 5, buf), "Waiting for Node 42");
  // Two characters that are no number at all.
  putnode(t, 5, '#', '!', 'Y', "FIVE", "X");
  EXPECT_STREQ(nodestatustext(t, 5, buf), "Waiting for Node #!");
}

TEST(NodeRecord, ChatNodeNumbers) {
  EXPECT_EQ(chatnodenumber('0', '3'), 3);
  EXPECT_EQ(chatnodenumber('9', '9'), 99);
  EXPECT_EQ(chatnodenumber(' ', '3'), 3);
  EXPECT_EQ(chatnodenumber('3', ' '), 3);
  EXPECT_EQ(chatnodenumber(' ', ' '), 0);
  EXPECT_EQ(chatnodenumber('3', 'x'), 0);
  // A zero byte is neither a digit nor a blank, so the pair reads as no number.
  EXPECT_EQ(chatnodenumber(0, '3'), 0);
}

TEST(NodeRecord, UserTextAndLine) {
  NodeTable t = blanktable(12);
  putnode(t, 12, 'E', ' ', 'Y', "JANE DOE", "OSLO");
  putnode(t, 1, ' ', ' ', 'Y', "LEFT OVER", "NAME");  // no caller: no user shown
  char buf[80];
  NodeRecord r = noderecord(t, 12);
  EXPECT_STREQ(nodeusertext(r, buf), "JANE DOE (OSLO)");
  EXPECT_STREQ(nodeusertext(noderecord(t, 1), buf), "");

  std::string line = nodeline(t, 12, buf);
  EXPECT_EQ(line.size(), 76u);
  // Node number padded to 2, two blanks, status padded to 21, two blanks: the user text starts at
  // column 27.
  EXPECT_EQ(line.substr(0, 46), "12  Entering a Message     JANE DOE (OSLO)    ");
  // A one-digit node number is padded to two characters, so node 1 gives "1" plus three blanks.
  EXPECT_EQ(std::string(nodeline(t, 1, buf)).substr(0, 25), "1   No Caller This Node  ");

  // The longest user text is cut at 49 characters.
  putnode(t, 2, 'T', ' ', 'Y', "ABCDEFGHIJKLMNOPQRSTUVWXY", "abcdefghijklmnopqrstuvwx");
  line = nodeline(t, 2, buf);
  EXPECT_EQ(line.size(), 76u);
  // Name, " (", city and ")" make 52 characters; the cut at 49 keeps the city only up to "v".
  EXPECT_EQ(line.substr(27), "ABCDEFGHIJKLMNOPQRSTUVWXY (abcdefghijklmnopqrstuv");
}

TEST(NodeRecord, NulEndsAFieldEarly) {
  NodeTable t = blanktable(1);
  putnode(t, 1, 'A', ' ', 'Y', "BOB", "RENO");
  // Offset NR_USERNAME + 1 is the second byte of the name, so only "B" is left before the NUL.
  t.data[NR_USERNAME + 1] = 0;
  EXPECT_STREQ(noderecord(t, 1).username, "B");
}
