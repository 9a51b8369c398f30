/*
 * Checks standardphone and phoneproblem on fields entered as a user would type them. fix pads each
 * entry with spaces to the 13-character width of the stored field, runs standardphone on it and
 * returns all 13 characters. The layout cases show digits placed from the right, with the dash
 * before the last four. The refused cases must keep the field byte for byte and return false,
 * while phoneproblem names the reason.
 */
#include "sysmgr/phoneformat.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string fix(const char* typed, bool* ok = nullptr) {
  char f[PHONEWIDTH + 1];
  std::snprintf(f, sizeof f, "%-13.13s", typed);
  bool r = standardphone(f);
  if (ok) *ok = r;
  return std::string(f, PHONEWIDTH);
}

TEST(PhoneFormat, Layouts) {
  const struct {
    const char* typed;
    const char* want;
  } cases[] = {
      {"(800)555-1212", " 800 555-1212"},
      {"555-1212", "     555-1212"},
      {"1 800 5551212", "1800 555-1212"},
      {" 800 555-1212", " 800 555-1212"},
      {"", "             "},
      {"1212", "        -1212"},
      {"8005551212", " 800 555-1212"},
      {"  8005551212 ", " 800 555-1212"},
      {"800.555.1212", " 800 555-1212"},
      {"12", "           12"},
      {"512/970-0981", " 512 970-0981"},  // "/" separates like "-"
      {"1/512/9700981", "1512 970-0981"},
  };
  for (const auto& c : cases) EXPECT_EQ(fix(c.typed), c.want) << c.typed;
}

TEST(PhoneFormat, InternationalAndExtensionsLeftAlone) {
  const struct {
    const char* typed;
    const char* why;
  } cases[] = {
      {"+44 20 7946 0", "other characters"}, {"800-5551212x3", "letters"},
      {"800-555-CALL", "letters"},           {"441234567890", "more than eleven digits"},
  };
  for (const auto& c : cases) {
    bool ok = true;
    // Pads the same way fix does, so phoneproblem sees the same field that fix tries to rewrite.
    std::string before = std::string(c.typed) + std::string(13 - std::string(c.typed).size(), ' ');
    EXPECT_STREQ(phoneproblem(before.c_str()), c.why) << c.typed;
    EXPECT_EQ(fix(c.typed, &ok), before.substr(0, 13)) << c.typed;
    EXPECT_FALSE(ok) << c.typed;
  }
  EXPECT_EQ(phoneproblem("512/970-0981 "), nullptr);
}

}  // namespace
