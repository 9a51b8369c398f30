/*
 * Parses scripts and compares the items field by field, checks that each kind of mistake gives an
 * error naming the offending word, and checks that the output of format parses back to the same
 * items from several starting points. Names are matched without regard to case, so the cases mix
 * upper- and lower-case spellings.
 */
#include "platform/keyscript.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using keyscript::Item;

// Item has no equality operator, so code, ext and wait are compared one by one after the sizes.
bool same(const std::vector<Item>& a, const std::vector<Item>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++)
    if (a[i].code != b[i].code || a[i].ext != b[i].ext || a[i].wait != b[i].wait) return false;
  return true;
}

// The cases cover a doubled quote inside quotes typing one quote, UTF-8 é becoming CP437 0x82, a
// comment that runs to the newline so F1 is never read, quoted text with no spaces around it, and
// an empty script giving no items.
TEST(KeyScript, NamesTextWaitsAndComments) {
  struct Case {
    const char* script;
    std::vector<Item> items;
  } cases[] = {
      {"F1 f10 ENTER esc Tab BKSP space", {{59, 1, -1}, {68, 1, -1}, {13, 0, -1}, {27, 0, -1},
                                           {9, 0, -1}, {8, 0, -1}, {32, 0, -1}}},
      {"up DOWN Left RIGHT HOME END PGUP PGDN INS DEL",
       {{72, 1, -1}, {80, 1, -1}, {75, 1, -1}, {77, 1, -1}, {71, 1, -1}, {79, 1, -1},
        {73, 1, -1}, {81, 1, -1}, {82, 1, -1}, {83, 1, -1}}},
      {"CTRL-LEFT ctrl-right CTRL-HOME CTRL-END CTRL-PGUP CTRL-PGDN",
       {{115, 1, -1}, {116, 1, -1}, {119, 1, -1}, {117, 1, -1}, {132, 1, -1}, {118, 1, -1}}},
      {"ALT-A alt-i ALT-Z ALT-1 ALT-0", {{30, 1, -1}, {23, 1, -1}, {44, 1, -1}, {120, 1, -1}, {129, 1, -1}}},
      {"\"a b\"", {{'a', 0, -1}, {' ', 0, -1}, {'b', 0, -1}}},
      {"\"say \"\"hi\"\"\"", {{'s', 0, -1}, {'a', 0, -1}, {'y', 0, -1}, {' ', 0, -1}, {'"', 0, -1},
                              {'h', 0, -1}, {'i', 0, -1}, {'"', 0, -1}}},
      {"\"\xc3\xa9\"", {{0x82, 0, -1}}},
      {"WAIT:50 ESC # a comment F1\n  ENTER", {{0, 0, 50}, {27, 0, -1}, {13, 0, -1}}},
      {"F2\"x\"ESC", {{60, 1, -1}, {'x', 0, -1}, {27, 0, -1}}},
      {"", {}},
  };
  for (const Case& c : cases) {
    std::vector<Item> got;
    std::string error;
    // ASSERT ends the test at the first failed parse, so no comparison runs on a half-filled list.
    ASSERT_TRUE(keyscript::parse(c.script, &got, &error)) << c.script << ": " << error;
    EXPECT_TRUE(same(got, c.items)) << c.script;
  }
}

// F11 fails because lookup takes only F1 to F10, WAIT needs one or more digits, a bare letter is
// no key name, and the euro sign has no code page 437 form.
TEST(KeyScript, MistakesAreNamed) {
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"ENTER FOO", "'FOO'"}, {"a", "'a'"}, {"F11", "'F11'"}, {"ALT-!", "'ALT-!'"},
      {"WAIT:x", "'WAIT:x'"}, {"WAIT:", "'WAIT:'"}, {"\"open", "unterminated"},
      {"\"\xe2\x82\xac\"", "code page 437"},
  };
  for (const Case& c : cases) {
    std::vector<Item> got;
    std::string error;
    EXPECT_FALSE(keyscript::parse(c.script, &got, &error)) << c.script;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.script << ": " << error;
  }
}

}  // namespace

namespace {

// Formats from 0, from 3 (after F2, c and the colon), and from the end, where format must give an
// empty string that parses to no items.
TEST(KeyScript, FormatGivesBackWhatParseRead) {
  const char* text = "F2 \"c:\\dl1 \u00e9\"\"x\" ENTER WAIT:50 CTRL-PGDN ALT-Q ALT-7 F10 SHIFT-TAB ESC";
  std::vector<keyscript::Item> items, again;
  std::string error;
  ASSERT_TRUE(keyscript::parse(text, &items, &error)) << error;
  for (size_t from : {size_t{0}, size_t{3}, items.size()}) {
    std::string rest = keyscript::format(items, from);
    ASSERT_TRUE(keyscript::parse(rest.c_str(), &again, &error)) << rest << ": " << error;
    // format skips items it has no name for, so a short count means one was dropped.
    ASSERT_EQ(again.size(), items.size() - from) << rest;
    for (size_t i = 0; i < again.size(); i++) {
      EXPECT_EQ(again[i].code, items[from + i].code) << rest;
      EXPECT_EQ(again[i].ext, items[from + i].ext) << rest;
      EXPECT_EQ(again[i].wait, items[from + i].wait) << rest;
    }
  }
}

}  // namespace
