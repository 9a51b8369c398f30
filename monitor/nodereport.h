/// The node table as text for scripts and monitoring systems: the screen's
/// columns as plain UTF-8 text, or a JSON array with one object per node.
#pragma once
#include <string>

#include "monitor/noderecord.h"

// Heading and one line per node, trailing blanks cut, each ending in "\n".
std::string nodetabletext(const NodeTable& table);
// [{"node": 1, "status": "A", "statustext": "...", "active": true,
//   "user": "...", "city": "...", "locked": false}, ...]
std::string nodetablejson(const NodeTable& table);

// CP437 bytes as UTF-8; control bytes become their screen glyphs.
std::string cp437utf8(const char* text);
// A JSON string literal: CP437 converted (control bytes as their glyphs, as
// on the screen), quotes and backslashes escaped.
std::string jsonstring(const char* text);
