// Day counts after H. Hinnant's civil-date algorithms.
#include "tools/mkboard/dosdate.h"

int64_t daysfromcivil(int y, int m, int d) {
  // Years are counted from 1 March, so January and February belong to the year before and the leap
  // day falls at a year's end.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // This is the day of that March-based year: 1 March gives (0+2)/5+0 = 0, and 1 January gives
  // (153*10+2)/5 = 306.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 is the count of days from 0000-03-01 to 1970-01-01, so 1970-01-01 gives 0.
  return era * 146097 + doe - 719468;
}

Ymd civilfromdays(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int y = static_cast<int>(yoe + era * 400 + (m <= 2));
  return {y, m, d};
}

time_t localstamp(const Ymd& d, int h, int m, int s) {
  struct tm t = {};
  t.tm_year = d.year - 1900;
  t.tm_mon = d.month - 1;
  t.tm_mday = d.day;
  t.tm_hour = h;
  t.tm_min = m;
  t.tm_sec = s;
  // A value of -1 lets mktime decide whether summer time applies on that day.
  t.tm_isdst = -1;
  return mktime(&t);
}
