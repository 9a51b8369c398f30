/// Pack Users File: removes users by removal criteria tempered by keep
/// criteria; removed users can be printed. Record 1 always stays.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "config/userrecord.h"
#include "lib/daynum.h"

constexpr char PACKKEYWORDS[] = "REMODAYSSINCEXPDKEEPLOCKPRIN";

struct PackCriteria {
  uint8_t removedeleted = 0;  // deleted or locked out
  DayNum cutoff = 0;          // last on before this day (0: no date criterion)
  DayNum expiredbefore = 0;   // registration expired before this day (0: none)
  uint16_t keeplevel = 100;   // security at or above this keeps a user not deleted
  uint8_t keeplocked = 0;
  uint8_t print = 0;
};

enum PackVerdict { PACK_COPIED, PACK_KEPT_LOCKED, PACK_KEPT_SECURITY, PACK_REMOVED };

struct PackDecision {
  PackVerdict verdict = PACK_COPIED;
  std::string reasons;    // "Deleted or Locked Out, Last On 01-02-03, ..."
  int baddate = 0;        // the last-on date is no date: kept, to be logged
};
PackDecision packdecision(const UserRecord& rec, const PackCriteria& criteria);

// The batch word's parameters over the batch defaults; -1 refuses them
// (the reason on standard error).
int packparams(const std::vector<std::string>& params, DayNum today, DayNum earliest, PackCriteria* criteria);

// The long print form of a removed record, passwords masked, with paging.
// 0 or -1.
int printuserlong(const UserRecord& rec);

// Locks, packs and rotates. 0 packed, 1 nobody removed (nothing rewritten),
// -1 failed or ESC. *removed counts the removed users.
int packusers(const PackCriteria& criteria, long* removed);

void packmenu();
void packbatch(const std::vector<std::string>& params);
