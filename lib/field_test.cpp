/*
 * Tests the character sets, the field editor and the typed entry by scripted keys. For each table
 * the cases' key sequences are joined into one script, and one child runs the cases in order, each
 * field consuming keys until one ends it; a case that ends early or late shifts the keys of every
 * later case. Each case checks the result buffer, fieldexit, the insert bit or the cells and
 * colours left on screen.
 */
#include "lib/field.h"

#include "lib/field_test.h"
#include "platform/keys.h"

namespace {

// The 'A'..'z' range of cs_filename includes '\\' between the letters but not '{', and '.' falls
// in '-'..':'.
TEST(CharSet, StandardSets) {
  struct Case {
    const CharSet* set;
    int ch;
    bool allowed;
  } cases[] = {
      {cs_any, ' ', true},       {cs_any, 0xFF, true},      {cs_any, 0x1F, false},
      {cs_numeric, '7', true},   {cs_numeric, '-', true},   {cs_numeric, 'a', false},
      {cs_numeric, '/', false},  {cs_yesno, 'Y', true},     {cs_yesno, 'y', false},
      {cs_filename, '\\', true}, {cs_filename, ':', true},  {cs_filename, '*', false},
      {cs_filename, '$', true},  {cs_filename, 'z', true}, {cs_filename, '{', false}, {cs_filename, '.', true},
  };
  for (const Case& c : cases) EXPECT_EQ(charallowed(c.set, c.ch), c.allowed) << char(c.ch);
  // A range cut short by the count byte allows nothing past it.
  const CharSet cut[] = {2, 0, 'A', 'Z'};
  EXPECT_FALSE(charallowed(cut, 'B'));
}

// insert sets the insert bit before the field starts; result is compared as a whole string of
// width characters.
struct EditCase {
  const char* initial;
  int width;
  const CharSet* set;
  int upper, clear, insert;
  const char* keys;
  const char* result;
  int exit;
};

// Every case ends with the key named last; all run in one child, one after
// the other, on the same script.
const EditCase editcases[] = {
    // typing over an untouched value replaces it; with insert on it shifts
    {"1234", 4, cs_numeric, 0, 1, 0, "\"5\" ENTER", "5   ", FE_ENTER},
    {"1234", 4, cs_numeric, 0, 1, 1, "\"5\" ENTER", "5123", FE_ENTER},
    // moving first keeps the value: one character is overwritten
    {"1234", 4, cs_numeric, 0, 1, 0, "RIGHT \"9\" ENTER", "1934", FE_ENTER},
    {"1234", 4, cs_numeric, 0, 0, 0, "\"9\" ENTER", "9234", FE_ENTER},
    // F10 shows the initial text again and the cursor stays where it was
    {"abcd", 4, cs_any, 0, 1, 0, "\"xy\" F10 ENTER", "abcd", FE_ENTER},
    {"abcd", 4, cs_any, 0, 1, 0, "\"xy\" F10 \"z\" ENTER", "abzd", FE_ENTER},
    {"ab", 4, cs_any, 0, 0, 0, "END \"c\" ENTER", "abc ", FE_ENTER},
    {"abcd", 4, cs_any, 0, 0, 0, "END \"e\" ENTER", "abcd", FE_ENTER},
    {"abcd", 4, cs_any, 0, 0, 0, "RIGHT DEL TAB", "acd ", FE_TAB},
    {"abcd", 4, cs_any, 0, 0, 0, "END BKSP BKSP ENTER", "ab  ", FE_ENTER},
    {"abcd", 4, cs_any, 0, 0, 0, "BKSP LEFT ENTER", "abcd", FE_ENTER},
    {"abcd", 4, cs_any, 0, 0, 0, "RIGHT CTRL-END ENTER", "a   ", FE_ENTER},
    {"abcd", 4, cs_any, 0, 0, 0, "END HOME \"x\" ENTER", "xbcd", FE_ENTER},
    {"ab", 2, cs_any, 0, 0, 0, "RIGHT RIGHT RIGHT \"x\" ENTER", "ab", FE_ENTER},
    {"", 2, cs_numeric, 0, 1, 0, "\"a1b2c\" ENTER", "12", FE_ENTER},
    {"", 3, cs_any, 1, 1, 0, "\"ab1\" ESC", "AB1", FE_ESC},
    {"abcd", 4, cs_any, 0, 0, 0, "INS \"x\" ENTER", "xabc", FE_ENTER},
    // the keys that end a field
    {"x", 1, cs_any, 0, 1, 0, "UP", "x", FE_UP},
    {"x", 1, cs_any, 0, 1, 0, "DOWN", "x", FE_DOWN},
    {"x", 1, cs_any, 0, 1, 0, "PGUP", "x", FE_PGUP},
    {"x", 1, cs_any, 0, 1, 0, "PGDN", "x", FE_PGDN},
    {"x", 1, cs_any, 0, 1, 0, "CTRL-PGUP", "x", FE_CTRLPGUP},
    {"x", 1, cs_any, 0, 1, 0, "CTRL-PGDN", "x", FE_CTRLPGDN},
    {"x", 1, cs_any, 0, 1, 0, "F2", "x", 10},  // F2 is an exit key below
    {"x", 1, cs_any, 0, 1, 0, "F3 CTRL-HOME ENTER", "x", FE_ENTER},
};

// F2 is made an exit key with code 10 before any case; F3 and CTRL-HOME fall to the default and
// only beep, so that case still ends on ENTER.
TEST(EditField, KeysTable) {
  std::string script;
  for (const EditCase& c : editcases) script += std::string(c.keys) + " ";
  RUN_WITH_KEYS(script.c_str(), {
    clearexitkeys();
    setexitkey(keys::K_F2, 10);
    int i = 0;
    for (const EditCase& c : editcases) {
      char result[16];
      // Filling with '#' makes a missing NUL or a short result show in the comparison.
      memset(result, '#', sizeof result);
      if (c.insert) *term::shiftstate() |= 0x80;
      askfield(0, 10, c.width, "", c.initial, result, c.set, c.upper, c.clear, 0);
      EXPECT_EQ(std::string(result), c.result) << "case " << i << ": " << c.keys;
      EXPECT_EQ(fieldexit, c.exit) << "case " << i << ": " << c.keys;
      // The field clears the insert bit when it ends, so the next case starts in overwrite.
      EXPECT_EQ(*term::shiftstate() & 0x80, 0) << "insert stays on after case " << i;
      i++;
    }
  });
}

// INS switches insert on inside the field, so "xy" pushes "abcde" right to "xyabc"; a null result
// buffer is allowed.
TEST(EditField, InsertShiftsAndScreenRoles) {
  RUN_WITH_KEYS("INS \"xy\" ENTER", {
    askfield(10, 4, 5, "Name", "abcde", nullptr, cs_any, 0, 0, 0);
    // Prompt, "?" one column after it, field two columns after the "?".
    EXPECT_EQ(uitest::text(10, 4, 4), "Name");
    EXPECT_EQ(uitest::attr(10, 4), clr(10));
    EXPECT_EQ(uitest::text(15, 4, 1), "?");
    EXPECT_EQ(uitest::attr(15, 4), clr(11));
    EXPECT_EQ(fieldedit.start, 17);
    EXPECT_EQ(uitest::text(17, 4, 5), "xyabc");
    EXPECT_EQ(uitest::attr(17, 4), clr(11));  // recoloured when the field ends
    EXPECT_EQ(uitest::attr(21, 4), clr(11));
  });
}

// before and after hold the variable in 32 bits for every type; shown is read back from the
// field's cells.
struct NumCase {
  int type;
  int width;
  uint32_t before;
  const char* keys;
  uint32_t after;
  const char* shown;
};

// The "Value" prompt at column 2 puts the field at 2 + 5 + 3 = 10; a refused 'x' in a flag field
// leaves the Y.
TEST(InputNum, TypesTable) {
  const NumCase cases[] = {
      {IN_BYTE, 3, 5, "\"300\" ENTER", 44, " 44"},  // kept in 8 bits
      {IN_BYTE, 3, 5, "\"-1\" ENTER", 255, "255"},
      {IN_WORD, 5, 1, "\"70000\" ENTER", 4464, " 4464"},
      {IN_WORD, 5, 40000, "ENTER", 40000, "40000"},
      {IN_LONG, 6, 0, "\"-5\" ENTER", uint32_t(-5), "    -5"},
      {IN_LONG, 8, 7, "\"12345678\" ENTER", 12345678, "12345678"},
      {IN_FLAG, 1, 1, "CTRL-END ENTER", 0, "N"},  // empty answer counts as N
      {IN_FLAG, 1, 0, "\"y\" ENTER", 1, "Y"},
      {IN_FLAG, 1, 1, "\"x\" ENTER", 1, "Y"},      // refused, the Y stays
      {IN_CHAR, 1, 'a', "\"q\" ENTER", 'Q', "Q"},
      {IN_CHAR, 1, 'a', "CTRL-END ENTER", ' ', " "},
  };
  std::string script;
  for (const NumCase& c : cases) script += std::string(c.keys) + " ";
  RUN_WITH_KEYS(script.c_str(), {
    int i = 0;
    for (const NumCase& c : cases) {
      // Each type writes only its own width into the union, which v{} zeroes first.
      union {
        uint8_t b;
        uint16_t w;
        int32_t l;
      } v{};
      if (c.type == IN_WORD) v.w = uint16_t(c.before);
      else if (c.type == IN_LONG) v.l = int32_t(c.before);
      else v.b = uint8_t(c.before);
      clearscreen();
      inputnum(2, 3, c.width, "Value", &v, c.type, 0);
      uint32_t got = c.type == IN_WORD ? v.w : c.type == IN_LONG ? uint32_t(v.l) : v.b;
      EXPECT_EQ(got, c.after) << "case " << i;
      EXPECT_EQ(uitest::text(10, 3, c.width), c.shown) << "case " << i;
      EXPECT_EQ(uitest::attr(10, 3), clr(11)) << "case " << i;
      i++;
    }
  });
}

// Type 3 is not in inputnum's table, so the process exits with 1 before any field is edited and
// the ENTER is never read.
TEST(InputNum, UnknownTypeIsFatal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        uitest::start("ENTER");
        uint8_t v = 0;
        inputnum(0, 0, 3, "", &v, 3, 0);
      },
      ::testing::ExitedWithCode(1), "");
}

}  // namespace
