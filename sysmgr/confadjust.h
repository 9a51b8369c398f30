/// Conference registration adjustments: a group of conferences inserted
/// into or removed from users' conference sets, and users moved from one
/// conference to another, for users in a security-level range.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "config/userrecord.h"

constexpr char GROUPKEYWORDS[] = "INSEREMOFIRSLASTMAINEXPISCANLOWSHIGHRESE";

struct GroupSettings {
  uint8_t insert = 0;
  uint16_t first = 0, last = 0;
  uint8_t main = 0, expired = 0, scan = 0;  // regconfs, expconfs, userscan
  uint16_t low = 0, high = 0;
  uint8_t reset = 0;                        // last message read pointers to 0
};

struct MoveSettings {
  uint16_t from = 0, to = 0;
  uint8_t main = 1, expired = 1, scan = 1;
  uint8_t setlast = 0, movepointer = 0;
  uint16_t low = 0, high = 110;
};

// Why the settings cannot be carried out, or nullptr. highest is the
// board's highest conference: an insertion stays within it, a removal and a
// move take any conference a record can hold (0-39).
const char* groupcheck(const GroupSettings& g, int highest, bool batch);
const char* movecheck(const MoveSettings& m);

// The changes to one record (record 1 included).
void groupchange(UserRecord* rec, const GroupSettings& g);
void movechange(UserRecord* rec, const MoveSettings& m);

// The batch parameters over the batch defaults (no set, range 0-0, no
// reset); -1 refuses them.
int groupparams(const std::vector<std::string>& params, GroupSettings* g);

// The board's highest conference (at most 39).
int highestconference();

void groupinsertmenu();  // "Insert Group Conference"
void groupremovemenu();  // "Remove Group Conference"
void movemenu();         // "Move Users BETWEEN Conferences"
void groupbatch(const std::vector<std::string>& params);
