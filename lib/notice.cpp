// Telling and asking, on the screen or in the batch log.
#include "lib/notice.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "lib/field.h"
#include "platform/terminal.h"

namespace {

// Set only through setunattended; unattended() also counts a run with no key source as unattended,
// so this flag alone does not decide it.
bool batchrun = false;

// The first vsnprintf consumes args, so the second call formats from the copy; n + 1 lets
// vsnprintf write its NUL into the slot std::string keeps after out[n-1]. A negative n gives an
// empty string.
std::string vformat(const char* format, va_list args) {
  va_list again;
  va_copy(again, args);
  int n = std::vsnprintf(nullptr, 0, format, args);
  std::string out(n > 0 ? size_t(n) : 0, '\0');
  if (n > 0) std::vsnprintf(&out[0], size_t(n) + 1, format, again);
  va_end(again);
  return out;
}

void logline(Notice kind, const char* text) {
  if (kind == Notice::error)
    batcherror(text);
  else
    batchnote(text);
}

// Fills the one parameter block the box reads; lines past the fourth slot
// (or the third with a key line of its own) are left out.
void fill(std::initializer_list<MsgLine> lines, const MsgLine* keyline) {
  // Starting from a fresh MsgBox clears promptrow, prompttext and answer left by an earlier ask,
  // so a notice never shows an old question.
  msgblock = MsgBox{};
  msgblock.savescreen = 1;
  msgblock.autosize = 1;
  int* rows[4] = {&msgblock.row1, &msgblock.row2, &msgblock.row3, &msgblock.row4};
  const char** texts[4] = {&msgblock.text1, &msgblock.text2, &msgblock.text3, &msgblock.text4};
  int* attrs[4] = {&msgblock.attr1, &msgblock.attr2, &msgblock.attr3, &msgblock.attr4};
  // With a key line, slot four is kept for it: three lines and a key line fill rows 1 to 3 and row
  // 4, and a fourth line is dropped.
  int slots = keyline ? 3 : 4;
  int slot = 0;
  for (const MsgLine& l : lines) {
    // Skipped lines take no slot, so {16, ...}, {0, ...} leaves row2 at 0.
    if (l.row == 0 || !l.text || slot == slots) continue;
    *rows[slot] = l.row;
    *texts[slot] = l.text;
    *attrs[slot] = l.attr;
    ++slot;
  }
  if (keyline) {
    msgblock.row4 = keyline->row;
    msgblock.text4 = keyline->text;
    msgblock.attr4 = keyline->attr;
  }
}

void show(Notice kind, std::initializer_list<MsgLine> lines, const MsgLine* keyline) {
  // The key line is never logged, and lines with an empty text are left out of the log.
  if (unattended()) {
    for (const MsgLine& l : lines)
      if (l.row && l.text && *l.text) logline(kind, l.text);
    return;
  }
  fill(lines, keyline);
  msgbox();
}

}  // namespace

void setunattended(bool on) { batchrun = on; }

bool unattended() { return batchrun || !term::haskeysource(); }

void batchnote(const char* text) { term::batchlog(text); }

// With a terminal present the error goes to the batch log like a note; otherwise stdout is flushed
// first so notes already printed come out before this error.
void batcherror(const char* text) {
  if (term::present()) {
    term::batchlog(text);
    return;
  }
  std::fflush(stdout);
  std::fprintf(stderr, "%s\n", text);
}

void batchnotef(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = vformat(format, args);
  va_end(args);
  batchnote(text.c_str());
}

void batcherrorf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = vformat(format, args);
  va_end(args);
  batcherror(text.c_str());
}

void notice(Notice kind, std::initializer_list<MsgLine> lines) { show(kind, lines, nullptr); }

void notice(Notice kind, std::initializer_list<MsgLine> lines, MsgLine keyline) { show(kind, lines, &keyline); }

char ask(std::initializer_list<MsgLine> lines, int promptrow, const char* question, char preset,
         const CharSet* allowed) {
  if (unattended()) {
    for (const MsgLine& l : lines)
      if (l.row && l.text && *l.text) batcherror(l.text);
    // A one-character string for the log, e.g. "Overwrite with new file N"; a preset of 0 leaves
    // nothing after the space.
    const char answer[2] = {preset, 0};
    batcherrorf("%s %s", question ? question : "", answer);
    // Callers that test fieldexit see an accepted answer, as if ENTER had been pressed.
    fieldexit = FE_ENTER;
    return preset;
  }
  fill(lines, nullptr);
  msgblock.promptrow = promptrow;
  msgblock.prompttext = question;
  msgblock.answer[0] = preset;
  msgblock.allowed = allowed;
  msgbox();
  // ESC gives 0 whatever the answer field holds.
  return fieldexit == FE_ESC ? 0 : msgblock.answer[0];
}
