// Conversions between day numbers and MM-DD-YY texts. The arithmetic counts a
// year as 365.25 days, so every fourth year is a leap year (2000 included),
// which holds for the whole window 1980-2079.
#include "lib/daynum.h"

#include <cctype>
#include <cstring>

namespace {

const int daysbefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
const int leapbefore[12] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};

char datetext[9];

}  // namespace

DayNum datetodays(const char* text) {
  int part[3] = {0, 0, 0};
  int n = 0, digits = 0;
  for (const char* p = text; *p && n < 3; ++p) {
    if (!isdigit(static_cast<unsigned char>(*p))) {
      ++n;
      digits = 0;
      continue;
    }
    if (digits == 2) {  // a third digit in a row begins the next number
      if (++n == 3) break;
      digits = 0;
    }
    part[n] = part[n] * 10 + (*p - '0');
    ++digits;
  }
  int month = part[0], day = part[1], year = part[2];
  if (month == 0 && day == 0 && year == 0) return 0;
  if (month < 1 || month > 12) return 0;
  year += year < 80 ? 2000 : 1900;
  int32_t c = year * 36525;
  if (year % 4 == 0 && month <= 2) c -= 1;
  int32_t days = (c - 69397500) / 100 + daysbefore[month - 1] + day;
  if (days < 0) return 0;
  return days > LASTDAYNUM ? LASTDAYNUM : days;  // a day past the month's end in December 2079
}

const char* daystodate(DayNum days) {
  if (days > LASTDAYNUM) days = LASTDAYNUM;  // no text names a later day
  if (days <= 0) {
    std::strcpy(datetext, "00-00-00");
    return datetext;
  }
  int32_t y = days * 100 / 36525;
  int leap = (y * 36525) % 100 == 0;
  int32_t d = days + leap - y * 36525 / 100;
  const int* table = leap ? leapbefore : daysbefore;
  int month = 0;
  for (int m = 0; m < 12; ++m)
    if (table[m] < d) month = m;
  int parts[3] = {month + 1, static_cast<int>(d - table[month]), static_cast<int>(y % 100)};
  for (int k = 0; k < 3; ++k) {
    datetext[k * 3] = static_cast<char>('0' + parts[k] / 10 % 10);
    datetext[k * 3 + 1] = static_cast<char>('0' + parts[k] % 10);
    datetext[k * 3 + 2] = k < 2 ? '-' : '\0';
  }
  return datetext;
}

void fixdate(char* text) {
  // Trailing blanks come from the field width; they are not separators.
  int len = static_cast<int>(strnlen(text, 8));
  while (len > 0 && text[len - 1] == ' ') --len;
  char out[9] = "00-00-00";
  const int places[3][2] = {{7, 6}, {4, 3}, {1, 0}};  // year, day, month, right to left
  int group = 0, filled = 0;
  for (int i = len - 1; i >= 0 && group < 3; --i) {
    char ch = text[i];
    if (isdigit(static_cast<unsigned char>(ch))) {
      if (filled == 2) {
        if (++group == 3) break;
        filled = 0;
      }
      out[places[group][filled++]] = ch;
    } else if (group < 2) {
      ++group;
      filled = 0;
    } else {
      break;
    }
  }
  std::memcpy(text, out, 9);
}
