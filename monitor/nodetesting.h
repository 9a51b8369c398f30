/// Building USERNET.DAT records in memory for the monitor's tests.
#pragma once
#include <cstdio>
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
  NodeRecord rec{};
  rec.status = static_cast<uint8_t>(status);
  rec.status2 = static_cast<uint8_t>(status2);
  rec.nodeup = static_cast<uint8_t>(nodeup);
  std::snprintf(rec.username, sizeof rec.username, "%s", user);
  std::snprintf(rec.usercity, sizeof rec.usercity, "%s", city);
  packnoderecord(rec, t.data + (node - 1) * NODERECSIZE);
}
