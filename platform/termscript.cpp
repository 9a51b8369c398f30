// The run's key script: QVX_KEYS first, then the file QVX_KEYFILE names,
// parsed once when the first key is wanted.
#include "platform/termscript.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

// The most a key file may hold: far beyond any session's keys.
constexpr size_t KEYFILEMAX = 1 << 20;

struct ScriptState {
  bool loaded = false;
  bool given = false;
  std::vector<keyscript::Item> items;
  size_t pos = 0;
};
ScriptState R;

}  // namespace

namespace term {

std::string unusedkeys(bool* scripted) {
  detail::loadscript();
  *scripted = R.given;
  return R.given ? keyscript::format(R.items, R.pos) : "";
}

namespace detail {

void loadscript() {
  if (R.loaded) return;
  R.loaded = true;
  std::string text;
  const char* keysvar = std::getenv("QVX_KEYS");
  const char* keyfile = std::getenv("QVX_KEYFILE");
  if (keysvar && *keysvar) {
    text = keysvar;
    R.given = true;
  }
  if (keyfile && *keyfile) {
    // Only a regular file, and only so much: /dev/zero or a log named by
    // mistake must not be read for ever.
    struct stat st;
    std::ifstream in;
    if (::stat(keyfile, &st) == 0 && S_ISREG(st.st_mode)) in.open(keyfile, std::ios::binary);
    if (!in.is_open() || !in) {
      std::fprintf(stderr, "%s: QVX_KEYFILE names %s, which is not a readable regular file\n",
                   program_invocation_short_name, keyfile);
      std::exit(2);
    }
    std::string all(KEYFILEMAX + 1, '\0');
    in.read(&all[0], static_cast<std::streamsize>(all.size()));
    all.resize(static_cast<size_t>(in.gcount()));
    if (all.size() > KEYFILEMAX) {
      std::fprintf(stderr, "%s: QVX_KEYFILE names %s, which is larger than a key script may be (1 MB)\n",
                   program_invocation_short_name, keyfile);
      std::exit(2);
    }
    text += "\n" + all;
    R.given = true;
  }
  if (!R.given) return;
  std::string error;
  if (!keyscript::parse(text.c_str(), &R.items, &error)) {
    std::fprintf(stderr, "%s: key script: %s\n", program_invocation_short_name, error.c_str());
    std::exit(2);
  }
}

bool scriptgiven() { return R.given; }
bool scriptpending() { return R.pos < R.items.size(); }
const keyscript::Item& scriptitem() { return R.items[R.pos]; }
void scriptnext() { R.pos++; }
void resetscript() { R = ScriptState(); }

}  // namespace detail

}  // namespace term
