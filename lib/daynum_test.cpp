#include "lib/daynum.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

TEST(DayNum, DateToDays) {
  struct Case { const char* text; int days; } cases[] = {
      {"01-01-80", 29220},  // the system manager's earliest date
      {"02-29-80", 29279},
      {"12-31-99", 36524},
      {"01-01-00", 36525},  // 2000, not 1900
      {"02-29-04", 38045},
      {"03-01-04", 38046},
      {"12-12-26", 46367},
      {"06-05-79", 65535},  // the last day 16 bits hold
      {"06-06-79", 65536},
      {"12-31-79", 65744},  // the last day of the window
      {"12-32-79", 65744},  // no day after it
      {"00-00-00", 0},
      {"", 0},
      {"13-01-88", 0},
      {"00-05-88", 0},
      {"122588", datetodays("12-25-88")},  // a third digit starts the next number
      {"1/5/88", datetodays("01-05-88")},
  };
  for (const auto& c : cases) EXPECT_EQ(datetodays(c.text), c.days) << c.text;
}

TEST(DayNum, DaysToDate) {
  struct Case { int days; const char* text; } cases[] = {
      {0, "00-00-00"},         {29220, "01-01-80"}, {29279, "02-29-80"},
      {36524, "12-31-99"},     {36525, "01-01-00"}, {38045, "02-29-04"},
      {38046, "03-01-04"},     {46367, "12-12-26"}, {65535, "06-05-79"},
      {65536, "06-06-79"},     {65744, "12-31-79"}, {70000, "12-31-79"},
  };
  for (const auto& c : cases) EXPECT_STREQ(daystodate(c.days), c.text) << c.days;
}

// Walks the real calendar from 1 January 1980 to 31 December 2079: each date
// is the day after the previous one and reads back as itself.
TEST(DayNum, RoundTripOverTheWindow) {
  const int mdays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int expected = datetodays("01-01-80");
  int checked = 0;
  for (int year = 1980; year <= 2079; ++year) {
    for (int month = 1; month <= 12; ++month) {
      int last = mdays[month - 1] + (month == 2 && year % 4 == 0 ? 1 : 0);
      for (int day = 1; day <= last; ++day) {
        char text[40];
        std::snprintf(text, sizeof text, "%02d-%02d-%02d", month, day, year % 100);
        ASSERT_EQ(datetodays(text), expected) << text;
        ASSERT_STREQ(daystodate(expected), text);
        ++expected;
        ++checked;
      }
    }
  }
  EXPECT_EQ(expected, LASTDAYNUM + 1);
  EXPECT_GT(checked, 36000);
}

TEST(DayNum, FixDate) {
  struct Case { const char* in; const char* out; } cases[] = {
      {"1-5-88", "01-05-88"},   {"1-2-5", "01-02-05"},    {"12-25-88", "12-25-88"},
      {"1-5-88  ", "01-05-88"}, {"12-25-", "12-25-00"},   {"122588", "12-25-88"},
      {"", "00-00-00"},         {"abc", "00-00-00"},      {"7", "00-00-07"},
      {"1/2/03", "01-02-03"},
  };
  for (const auto& c : cases) {
    char text[9] = {};
    std::strncpy(text, c.in, 8);
    fixdate(text);
    EXPECT_STREQ(text, c.out) << c.in;
  }
}
