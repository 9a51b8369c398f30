// The batch transcript: lines an unattended run logs while curses holds the
// screen, written to the terminal's scrollback once it is given back.
#include "platform/termlog.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/terminal.h"

namespace {

struct LogState {
  std::vector<std::string> transcript;
};
LogState L;

}  // namespace

namespace term {

void batchlog(const char* text) {
  if (present()) {
    L.transcript.push_back(text);
    return;
  }
  std::printf("%s\n", text);
}

namespace detail {

void writetranscript() {
  if (L.transcript.empty()) return;
  std::string out;
  for (const std::string& line : L.transcript) {
    for (unsigned char c : line) {
      if (c < 0x80) {
        out += static_cast<char>(c);
        continue;
      }
      char32_t cp = cp437::tounicode(c);
      if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
      } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      }
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    out += '\n';
  }
  L.transcript.clear();
  std::fflush(stdout);
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
}

void resettranscript() { L = LogState(); }

}  // namespace detail

}  // namespace term
