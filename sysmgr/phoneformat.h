/// Standardize Phone Formats: both phone fields of every user into one
/// layout, " 800 555-1212", so that listings line up.
#pragma once
#include "config/userrecord.h"

constexpr int PHONEWIDTH = 13;

// Rewrites a 13-character field in place. A field with more than 11 digits,
// or with characters other than digits, blanks and "-().", is an
// international number or carries an extension: it is left as it is and
// false returned.
bool standardphone(char* field13);

// The menu item and the batch word STAN.
void standardizephones();
