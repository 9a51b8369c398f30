/// Day numbers: dates as a count of days with 1 January 1900 as day 1 (0 is
/// "no date"), and the MM-DD-YY texts that date fields show. Two-digit years
/// 80-99 are 1980-1999 and 00-79 are 2000-2079.
#pragma once
#include <cstdint>

// Wider than 16 bits: the window ends on day 65744, past what 16 bits hold.
using DayNum = int32_t;

// 31 December 2079, the last day the two-digit years can name.
constexpr DayNum LASTDAYNUM = 65744;

// Day number of a "MM-DD-YY" text (any separators, one or two digits per
// part); 0 for an all-zero or unreadable date.
DayNum datetodays(const char* text);
// "MM-DD-YY" of a day number, "00-00-00" for 0 (and below); a static text
// overwritten by the next call.
const char* daystodate(DayNum days);
// Rewrites a typed date in place as "MM-DD-YY"; text must have room for 9 bytes.
void fixdate(char* text);
