/*
 * Checks the users editor's field-number parser against accepted and refused inputs, and that the
 * search text is the stored fields joined exactly as stored.
 */
#include "sysmgr/usereditor.h"

#include <gtest/gtest.h>

namespace {

TEST(UserEditor, NumbersAreDigitsWithinRange) {
  struct Case {
    const char* text;
    long max;
    int result;
    long value;
  } cases[] = {
      {"  255", 255, 0, 255}, {"256", 255, -1, 0}, {" -1", 255, -1, 0}, {"300", 255, -1, 0},
      {"   ", 255, 0, 0},     {"1 2", 255, -1, 0}, {"65535", 65535, 0, 65535}, {"65536", 65535, -1, 0},
      {"+5", 255, -1, 0},     {"99999999999", 99999999, -1, 0},
  };
  for (const Case& c : cases) {
    long v = 0;
    EXPECT_EQ(parsefieldnumber(c.text, c.max, &v), c.result) << c.text;
    // The value is only compared when the parser accepts the text.
    if (c.result == 0) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

TEST(UserEditor, SearchTextIsTheStoredFields) {
  UserRecord r;
  // Filling with dots shows that the spaces after the name come from setusertext, not from blanks
  // already in the record.
  for (auto& b : r.raw) b = '.';
  setusertext(r, U_NAME, "ANN LEE");
  setusertext(r, U_COMMENT2, "likes cats");
  std::string s = usersearchtext(r);
  EXPECT_EQ(s.size(), 25u + 24 + 12 + 13 + 13 + 6 + 5 + 30 + 30);
  EXPECT_EQ(s.substr(0, 25), "ANN LEE                  ");
  EXPECT_NE(s.find("likes cats"), std::string::npos);
  EXPECT_EQ(s.find("LIKES"), std::string::npos);  // case counts
}

}  // namespace
