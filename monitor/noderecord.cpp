// USERNET.DAT records: decoding and the texts shown for a node.
#include "monitor/noderecord.h"

#include <cstdio>
#include <cstring>

namespace {

// Copies a blank-padded field; a NUL ends the field early, as the nodes'
// own string handling would.
void copyfield(const uint8_t* from, int width, char* to) {
  // Copies at most width bytes, stopping at the first NUL; "to" needs room for width + 1 bytes.
  int n = 0;
  while (n < width && from[n] != 0) {
    to[n] = static_cast<char>(from[n]);
    n++;
  }
  while (n > 0 && to[n - 1] == ' ') n--;
  to[n] = 0;
}

struct StatusCode {
  uint8_t code;
  const char* text;
};
constexpr StatusCode STATUSCODES[] = {
    {'A', "Available for CHAT"},   {'D', "Out of Code in DOS"},
    {'E', "Entering a Message"},   {'G', "CHATTING with Group"},
    {'L', "Auto Logoff Pending"},  {'O', "Logging Into System"},
    {'R', "CHAT Request Sent"},    {'T', "Transferring a File"},
    {'U', "Unavailable for CHAT"}, {'X', "Drop to DOS Pending"},
};

bool isdigitbyte(uint8_t c) { return c >= '0' && c <= '9'; }

}  // namespace

// node counts from 1: node 2 starts at byte 53 of the table.
NodeRecord noderecord(const NodeTable& table, int node) {
  const uint8_t* r = table.data + (node - 1) * NODERECSIZE;
  NodeRecord rec{};
  rec.status = r[NR_STATUS];
  rec.status2 = r[NR_STATUS2];
  rec.nodeup = r[NR_NODEUP];
  copyfield(r + NR_USERNAME, USERNAMELEN, rec.username);
  copyfield(r + NR_USERCITY, USERCITYLEN, rec.usercity);
  return rec;
}

// The blank fill goes first so that short texts stay blank-padded and byte 3 is blank. strnlen
// cuts each text at its field width, and no NUL is written.
void packnoderecord(const NodeRecord& rec, uint8_t* raw) {
  std::memset(raw, ' ', NODERECSIZE);
  raw[NR_STATUS] = rec.status;
  raw[NR_STATUS2] = rec.status2;
  raw[NR_NODEUP] = rec.nodeup;
  std::memcpy(raw + NR_USERNAME, rec.username, strnlen(rec.username, USERNAMELEN));
  std::memcpy(raw + NR_USERCITY, rec.usercity, strnlen(rec.usercity, USERCITYLEN));
}

const char* statuscodetext(uint8_t status) {
  for (const StatusCode& s : STATUSCODES)
    if (s.code == status) return s.text;
  return nullptr;
}

// "03" and "99" read as 3 and 99; a blank on either side of one digit gives that digit; any other
// pair gives 0.
int chatnodenumber(uint8_t status, uint8_t status2) {
  if (isdigitbyte(status) && isdigitbyte(status2)) return (status - '0') * 10 + (status2 - '0');
  if (status == ' ' && isdigitbyte(status2)) return status2 - '0';
  if (isdigitbyte(status) && status2 == ' ') return status - '0';
  return 0;
}

char* nodestatustext(const NodeTable& table, int node, char* buffer24) {
  NodeRecord rec = noderecord(table, node);
  // Checked before the code table: a blank status means no caller, and nodeup decides between the
  // two blank-status texts.
  if (rec.status == ' ') {
    std::strcpy(buffer24, nodeactive(rec) ? "No Caller This Node" : "(Inactive Node)");
    return buffer24;
  }
  if (const char* text = statuscodetext(rec.status)) {
    std::strcpy(buffer24, text);
    return buffer24;
  }
  // Only a node inside the table can answer; any other number is a wait.
  int k = chatnodenumber(rec.status, rec.status2);
  bool paired = false;
  if (k >= 1 && k <= table.count) {
    NodeRecord other = noderecord(table, k);
    // Node 5 holding "03" is paired only while node 3 holds "05"; if node 3 holds "07" or a
    // letter, node 5 is waiting.
    paired = chatnodenumber(other.status, other.status2) == node;
  }
  const char* lead = paired ? "CHATTING with Node " : "Waiting for Node ";
  char two[3] = {static_cast<char>(rec.status), static_cast<char>(rec.status2), 0};
  // The lead is at most 19 characters plus two status characters, so the text is at most 21
  // characters and fits the 24-byte buffer.
  std::snprintf(buffer24, 24, "%s%s", lead, two);
  return buffer24;
}

char* nodeusertext(const NodeRecord& rec, char* buffer56) {
  buffer56[0] = 0;
  // The longest text is 25 + 2 + 24 + 1 = 52 characters, within 56.
  if (nodehascaller(rec)) std::snprintf(buffer56, 56, "%s (%s)", rec.username, rec.usercity);
  return buffer56;
}

char* nodeline(const NodeTable& table, int node, char* buffer80) {
  char status[24];
  char user[56];
  nodestatustext(table, node, status);
  nodeusertext(noderecord(table, node), user);
  // Both formats make 76 characters: 2 + 2 + 21 + 2 + 49, or 2 + 2 + 21 + 2 + 40 plus 9 for "
  // [locked]".
  if (table.locked[node - 1])
    std::snprintf(buffer80, 80, "%-2d  %-21.21s  %-40.40s [locked]", node, status, user);
  else
    std::snprintf(buffer80, 80, "%-2d  %-21.21s  %-49.49s", node, status, user);
  return buffer80;
}
