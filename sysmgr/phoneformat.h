/// Standardize Phone Formats: both phone fields of every user into one
/// layout, " 800 555-1212", so that listings line up. Every record takes
/// part, the sysop's record 1 too.
#pragma once
#include "config/userrecord.h"

constexpr int PHONEWIDTH = 13;

// What may stand between the digits of a phone number.
constexpr char PHONESEPARATORS[] = " -()./";

// Why a 13-character field is left as it is, or nullptr: "letters" (an
// extension), "other characters" (such as the "+" of an international
// number) or "more than eleven digits".
const char* phoneproblem(const char* field13);

// Rewrites a 13-character field in place; false (field unchanged) when
// phoneproblem names a reason.
bool standardphone(char* field13);

// The menu item and the batch word STAN.
void standardizephones();
