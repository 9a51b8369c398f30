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
  };
  for (const auto& c : cases) EXPECT_EQ(fix(c.typed), c.want) << c.typed;
}

TEST(PhoneFormat, InternationalAndExtensionsLeftAlone) {
  for (const char* typed : {"+44 20 7946 0", "800-5551212x3", "441234567890", "555/1212"}) {
    bool ok = true;
    std::string before = std::string(typed) + std::string(13 - std::string(typed).size(), ' ');
    EXPECT_EQ(fix(typed, &ok), before.substr(0, 13)) << typed;
    EXPECT_FALSE(ok) << typed;
  }
}

}  // namespace
