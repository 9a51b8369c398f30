// Plain-text and JSON renderings of the node table.
#include "monitor/nodereport.h"

#include <cstdint>
#include <cstdio>

#include "platform/cp437.h"
#include "platform/textutil.h"

namespace {

// Encodes a code point in one, two or three UTF-8 bytes chosen by its range, with every value from
// 0x800 up taking the three-byte branch. Example: 0xFC is below 0x800, so it gives 0xC0|(0xFC>>6)
// = 0xC3 and then 0x80|(0xFC&0x3F) = 0xBC.
void pututf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::string cp437utf8(const char* text) {
  std::string out;
  // The cast to uint8_t makes bytes from 80h up look up the code page as 128-255 and not as
  // negative values; the loop stops at the first NUL.
  for (const char* p = text; *p; p++) pututf8(out, cp437::tounicode(static_cast<uint8_t>(*p)));
  return out;
}

std::string jsonstring(const char* text) {
  std::string out = "\"";
  for (const char* p = text; *p; p++) {
    uint8_t c = static_cast<uint8_t>(*p);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else {
      // Control bytes, 7Fh and FFh as the glyphs the screen shows for them:
      // a raw escape must never reach a dashboard.
      pututf8(out, cp437::tounicode(c));
    }
  }
  return out + "\"";
}

std::string nodetabletext(const NodeTable& table) {
  std::string out = "#   Status                 User\n";
  char line[80];
  for (int node = 1; node <= table.count; node++) {
    // nodeline fills the reused 80-byte buffer with the screen's line for the node and returns it;
    // trimend then cuts the blank columns of a node with no caller.
    std::string text = cp437utf8(nodeline(table, node, line));
    trimend(&text);
    out += text + "\n";
  }
  return out;
}

std::string nodetablejson(const NodeTable& table) {
  std::string out = "[\n";
  char status[24];
  for (int node = 1; node <= table.count; node++) {
    NodeRecord rec = noderecord(table, node);
    bool caller = nodehascaller(rec);
    // A node number is the status code of a chat; any other code is one byte.
    char code[3] = {static_cast<char>(rec.status), 0, 0};
    // When the status byte has no text of its own, as with a chat's node number, status2 is added
    // as the second digit: '0' and '9' give "09". code[2] stays 0 and ends the string.
    if (caller && !statuscodetext(rec.status)) code[1] = static_cast<char>(rec.status2);
    char number[16];
    std::snprintf(number, sizeof number, "%d", node);
    out += std::string("  {\"node\": ") + number;
    out += ", \"status\": " + jsonstring(code);
    out += ", \"statustext\": " + jsonstring(nodestatustext(table, node, status));
    out += std::string(", \"active\": ") + (nodeactive(rec) ? "true" : "false");
    // A node with no caller gets a blank name and city, whatever its record still holds.
    out += ", \"user\": " + jsonstring(caller ? rec.username : "");
    out += ", \"city\": " + jsonstring(caller ? rec.usercity : "");
    // Nodes count from 1, but locked counts from 0.
    out += std::string(", \"locked\": ") + (table.locked[node - 1] ? "true" : "false");
    // The last object gets no comma, as JSON allows none.
    out += node < table.count ? "},\n" : "}\n";
  }
  return out + "]\n";
}
