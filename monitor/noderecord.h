/// One node's entry in USERNET.DAT, the node status file that the board's
/// nodes keep up to date, and the status and user texts the monitor shows
/// for it. The monitor only ever reads the file.
#pragma once
#include <cstdint>

constexpr int NODERECSIZE = 53;
constexpr int MAXNODES = 99;

// The record on disk; record n (from 0) describes node n + 1 at offset 53 * n.
//   offset  width  field
//      0      1    status    status code, or first digit of a node number
//      1      1    status2   second digit of that node number
//      2      1    nodeup    blank: the node is inactive
//      3      1    (not used by the monitor)
//      4     25    username  caller's name, blank-padded
//     29     24    usercity  caller's city, blank-padded
enum : int {
  NR_STATUS = 0,
  NR_STATUS2 = 1,
  NR_NODEUP = 2,
  NR_USERNAME = 4,
  NR_USERCITY = 29,
};
constexpr int USERNAMELEN = 25;
constexpr int USERCITYLEN = 24;

struct NodeRecord {
  uint8_t status;
  uint8_t status2;
  uint8_t nodeup;
  char username[USERNAMELEN + 1];  // trailing blanks cut, NUL-terminated
  char usercity[USERCITYLEN + 1];
};

// The whole block of records as read from the file.
struct NodeTable {
  uint8_t data[MAXNODES * NODERECSIZE];
  int count;  // node count N, 1 to 99
  // A node that held a lock on its record at the last read: its record keeps
  // the last state read (blank when none ever was).
  uint8_t locked[MAXNODES] = {};
};

// Decodes record `node` (from 1) of the table.
NodeRecord noderecord(const NodeTable& table, int node);
// The record as the nodes write it: texts blank-padded (cut to their width),
// the unused byte blank. raw has room for NODERECSIZE bytes.
void packnoderecord(const NodeRecord& rec, uint8_t* raw);

// Text of a one-letter status code, or null when the byte is no code.
const char* statuscodetext(uint8_t status);

// The node number that two status characters read as ("03", " 3", "3 "), or
// 0 when they are not a number.
int chatnodenumber(uint8_t status, uint8_t status2);

// A blank status means no caller: the node shows no user.
inline bool nodehascaller(const NodeRecord& rec) { return rec.status != ' '; }
inline bool nodeactive(const NodeRecord& rec) { return rec.nodeup != ' '; }

// Status text of node `node` (at most 21 characters + NUL). A two-digit
// status is a chat pairing: "CHATTING with Node nn" when node nn names this
// node back, else "Waiting for Node nn".
char* nodestatustext(const NodeTable& table, int node, char* buffer24);

// "name (city)", or empty for a node without caller.
char* nodeusertext(const NodeRecord& rec, char* buffer56);

// The node line of the screen and of the plain-text table:
// "%-2d  %-21.21s  %-49.49s"; a locked node's user text is cut to 40 and
// " [locked]" ends the line.
char* nodeline(const NodeTable& table, int node, char* buffer80);
