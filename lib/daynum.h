/// Day numbers: dates as a 16-bit count of days with 1 January 1900 as day 1
/// (0 is "no date"), and the MM-DD-YY texts that date fields show. Two-digit
/// years 80-99 are 1980-1999 and 00-79 are 2000-2079.
#pragma once
#include <cstdint>

// The last day a 16-bit day number can hold (5 June 2079); later dates of
// the window are stored as this day.
constexpr uint16_t LASTDAYNUM = 0xFFFF;

// Day number of a "MM-DD-YY" text (any separators, one or two digits per
// part); 0 for an all-zero or unreadable date.
uint16_t datetodays(const char* text);
// "MM-DD-YY" of a day number, "00-00-00" for 0; a static text overwritten by
// the next call.
const char* daystodate(uint16_t days);
// Rewrites a typed date in place as "MM-DD-YY"; text must have room for 9 bytes.
void fixdate(char* text);
