/// Real archives for the download areas: ZIP archives (made with the system's
/// zip program when it is there, otherwise written here with stored members)
/// and ARC archives, always written here (stored and packed members), so that
/// the archive viewers have genuine tables of contents to list.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct PackMember {
  std::string name;  // 8.3, upper case
  std::string data;
  uint16_t dosdate;
  uint16_t dostime;
};

// ZIP with every member stored (method 0).
std::string makezip(const std::vector<PackMember>& members);
// ARC with members stored (method 2) or packed (method 3) when that is shorter.
std::string makearc(const std::vector<PackMember>& members);

// The system's zip program, or "" when there is none on PATH.
std::string findziptool();
// Runs the zip program on the members in a scratch folder; false when it failed.
bool zipwithtool(const std::string& tool, const std::vector<PackMember>& members, std::string* out);

uint32_t crc32of(const std::string& data);
uint16_t crc16of(const std::string& data);
