// The editors form.
#include "sysmgr/editors.h"

#include <cstdio>
#include <cstring>

#include "lib/field.h"
#include "lib/form.h"
#include "lib/settings.h"
#include "sysmgr/sysmgr.h"

namespace {

constexpr int WIDTH = 24;

void cuttrailing(char* text) {
  size_t n = std::strlen(text);
  while (n > 0 && text[n - 1] == ' ') text[--n] = 0;
}

}  // namespace

void defineeditors() {
  // The form edits copies: a command longer than the field that the sysop
  // does not touch is kept whole.
  char text[WIDTH + 1], graph[WIDTH + 1];
  std::snprintf(text, sizeof text, "%.*s", WIDTH, sm.settings.texteditor);
  std::snprintf(graph, sizeof graph, "%.*s", WIDTH, sm.settings.grapheditor);
  char shown[2][WIDTH + 1];
  std::memcpy(shown[0], text, sizeof text);
  std::memcpy(shown[1], graph, sizeof graph);
  cuttrailing(shown[0]);
  cuttrailing(shown[1]);

  Question q[2] = {};
  const char* prompts[2] = {"Text Editor    ", "Graphics Editor"};
  char* vars[2] = {text, graph};
  for (int i = 0; i < 2; i++) {
    q[i].type = Q_TEXT;
    q[i].allowed = cs_any;
    q[i].helppage = 118;
    q[i].column = 3;
    q[i].row = static_cast<uint8_t>(5 + i);
    q[i].width = WIDTH;
    q[i].clear = 0;
    q[i].prompt = prompts[i];
    q[i].variable = vars[i];
  }
  initquest(q, 2);
  runform(q, 1, 0, SMTITLE, "Edit Configuration File", 1, 1);
  freebuffers(q, 2);
  // PGDN and ESC alike end the form and keep what was typed.
  char* fields[2] = {sm.settings.texteditor, sm.settings.grapheditor};
  for (int i = 0; i < 2; i++) {
    cuttrailing(vars[i]);
    if (std::strcmp(vars[i], shown[i]) != 0) std::snprintf(fields[i], 36, "%s", vars[i]);
  }
  savesettings(&sm.settings, sm.files.settings);
  fieldexit = FE_NONE;
}
