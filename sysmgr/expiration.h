/// Expiration date adjustments: the registration expiration date of the
/// users whose normal or expired level lies in a range is set to a date or
/// moved on by a number of days, each change listed and optionally printed.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "config/userrecord.h"
#include "lib/daynum.h"

constexpr char EXPIKEYWORDS[] = "NORMEXPILOWSHIGHDATEDAYSPRIN";

struct ExpirySettings {
  uint8_t expiredlevel = 0;  // select by expiredsec instead of security
  uint16_t low = 0, high = 0;
  DayNum newdate = 0;        // 0 (or 1-1-80 in the form): extend by days
  uint16_t days = 0;
  uint8_t print = 0;
};

enum ExpiryOutcome { EXP_NOTSELECTED, EXP_UNCHANGED, EXP_CHANGED, EXP_REFUSED };

// One record: the new date, or why it stays. *was and *now are the dates
// shown (MM-DD-YY, "00-00-00" for none).
ExpiryOutcome expirychange(UserRecord* rec, const ExpirySettings& s, std::string* was, std::string* now);

int expiryparams(const std::vector<std::string>& params, DayNum earliest, ExpirySettings* s);

void expirymenu();
void expirybatch(const std::vector<std::string>& params);
