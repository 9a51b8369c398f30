/*
 * Checks the text and JSON renderings against tables built in memory with blanktable and putnode,
 * and checks the CP437 conversion on single bytes.
 */
#include "monitor/nodereport.h"

#include <gtest/gtest.h>

#include <cstring>

#include "monitor/nodetesting.h"

TEST(NodeReport, TextTableHasTheScreenColumns) {
  NodeTable t = blanktable(4);
  putnode(t, 1, 'A', ' ', 'Y', "JOHN DOE", "SPRINGFIELD, IL");
  putnode(t, 2, '0', '4', 'Y', "ANA", "LIMA");
  putnode(t, 3, ' ', ' ', 'Y', "", "");
  // Bytes 81h and 94h must each come out as the two UTF-8 bytes of the expected text.
  putnode(t, 4, '0', '2', 'Y', "M\x81LLER", "K\x94LN");  // CP437 u-umlaut, o-umlaut
  EXPECT_EQ(nodetabletext(t),
            "#   Status                 User\n"
            "1   Available for CHAT     JOHN DOE (SPRINGFIELD, IL)\n"
            "2   CHATTING with Node 04  ANA (LIMA)\n"
            "3   No Caller This Node\n"
            "4   CHATTING with Node 02  M\xC3\xBCLLER (K\xC3\xB6LN)\n");
  // A locked node keeps its last state and says so at the end of its line.
  t.locked[0] = 1;
  // The name and city are too long for the line, so the city is cut and " [locked]" still ends a
  // 76-character line within the 80-byte buffer.
  putnode(t, 1, 'A', ' ', 'Y', "A NAME OF TWENTY-FIVE ...", "AND A CITY NAME THAT IS ");
  char line[80];
  EXPECT_STREQ(nodeline(t, 1, line),
               "1   Available for CHAT     A NAME OF TWENTY-FIVE ... (AND A CITY NA [locked]");
  EXPECT_EQ(strlen(line), 76u);
}

TEST(NodeReport, JsonObjects) {
  NodeTable t = blanktable(3);
  // The quotes and backslash in the name test the JSON escapes, and the control byte in the city
  // must reach the output as a glyph.
  putnode(t, 1, 'T', ' ', 'Y', "AL \"THE\" C:\\", "X\x1b[2JY");
  putnode(t, 2, '0', '9', 'Y', "BO", "RIO");
  // Index 1 is node 2.
  t.locked[1] = 1;
  EXPECT_EQ(nodetablejson(t),
            "[\n"
            "  {\"node\": 1, \"status\": \"T\", \"statustext\": \"Transferring a File\", \"active\": true,"
            " \"user\": \"AL \\\"THE\\\" C:\\\\\", \"city\": \"X\u2190[2JY\", \"locked\": false},\n"
            "  {\"node\": 2, \"status\": \"09\", \"statustext\": \"Waiting for Node 09\", \"active\": true,"
            " \"user\": \"BO\", \"city\": \"RIO\", \"locked\": true},\n"
            "  {\"node\": 3, \"status\": \" \", \"statustext\": \"(Inactive Node)\", \"active\": false,"
            " \"user\": \"\", \"city\": \"\", \"locked\": false}\n"
            "]\n");
}

TEST(NodeReport, Cp437Conversion) {
  // Each byte, including the control byte and 7Fh, maps to exactly one Unicode character.
  EXPECT_EQ(cp437utf8("\x01\xC9\xCD\xBB\x7F"), "\u263A\u2554\u2550\u2557\u2302");
  // Control bytes, 7Fh and FFh as on the screen: no raw control byte leaves.
  EXPECT_EQ(jsonstring("\x01\x1B\xE1\x7F\xFF"), "\"\u263A\u2190\u00DF\u2302 \"");
}
