/// The conference data file (conventionally CNAMES): one block of 33 lines per
/// conference, main board first. Each block becomes a ConferenceEntry of the
/// in-memory conference table that the programs index by conference number.
#pragma once
#include <cstdint>
#include <string>

#include "config/configvalue.h"

constexpr int CONFBLOCKLINES = 33;

// What the first block's name must read (an empty name is taken as it).
constexpr const char* MAINBOARDNAME = "Main Board";

// Sort codes of pubsort, privsort and dirsort.
enum SortCode : uint8_t {
  SORT_NONE = 0,
  SORT_NAME_UP = 1,
  SORT_DATE_UP = 2,
  SORT_NAME_DOWN = 3,
  SORT_DATE_DOWN = 4,
};

struct ConferenceEntry {
  char confname[14];
  uint8_t autorejoin;
  uint8_t viewmembers;
  uint8_t privuploads;
  uint8_t privmsgs;
  uint8_t echomail;
  uint16_t addsecurity;
  uint16_t addtime;
  uint8_t msgblocks;
  char msgsfile[32];
  char usersmenu[32];
  char sysopsmenu[32];
  char newsfile[32];
  uint8_t pubsort;
  char pubdirfile[29];
  char pubuploaddir[26];
  uint8_t privsort;
  char privdirfile[29];
  char privuploaddir[26];
  char doorsmenu[29];
  char doorslist[33];
  char bltmenu[29];
  char bltlist[33];
  char scriptsmenu[29];
  char scriptslist[33];
  char dirmenu[29];
  char dirlist[33];
  char dlpathlist[33];
};

// Row i describes line i + 1 of a block; the empty lines are FIELD_BLANK rows.
const ConfigField* conferencefields();

// The file as the configuration editor writes it: count blocks, CR LF.
std::string formatconferences(const ConferenceEntry* table, int count);
