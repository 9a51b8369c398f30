/// Building USERNET.DAT records in memory for the monitor's tests.
#pragma once
#include <cstring>

#include "monitor/noderecord.h"

// A table of `count` nodes, every byte blank (all nodes inactive).
inline NodeTable blanktable(int count) {
  NodeTable t;
  std::memset(t.data, ' ', sizeof t.data);
  t.count = count;
  return t;
}

inline void putnode(NodeTable& t, int node, char status, char status2, char nodeup,
                    const char* user, const char* city) {
  uint8_t* r = t.data + (node - 1) * NODERECSIZE;
  std::memset(r, ' ', NODERECSIZE);
  r[NR_STATUS] = static_cast<uint8_t>(status);
  r[NR_STATUS2] = static_cast<uint8_t>(status2);
  r[NR_NODEUP] = static_cast<uint8_t>(nodeup);
  std::memcpy(r + NR_USERNAME, user, std::strlen(user) < USERNAMELEN ? std::strlen(user) : USERNAMELEN);
  std::memcpy(r + NR_USERCITY, city, std::strlen(city) < USERCITYLEN ? std::strlen(city) : USERCITYLEN);
}
