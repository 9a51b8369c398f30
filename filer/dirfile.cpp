// Reading a DIR file into the line store, one DirLine per physical line of
// any length. A missing file is offered for creation with the two heading
// lines of a new listing.
#include <cstdio>
#include <cstring>
#include <string>

#include "filer/activity.h"
#include "filer/dirline.h"
#include "filer/filer.h"
#include "filer/operations.h"
#include "lib/colors.h"
#include "lib/filedialog.h"
#include "lib/fileio.h"
#include "lib/msgbox.h"
#include "lib/screen.h"
#include "lib/virtual.h"
#include "platform/dosfs.h"

namespace {

constexpr int READBACK_FLAGS = OPEN_READ | SH_DENYNONE;  // 40h
constexpr int CREATE_FLAGS = OPEN_WRITE | SH_DENYALL;    // 11h
constexpr uint8_t BUF_EOF = 0x80;

void nofilename(int dir) {
  beep();
  char text[64];
  std::snprintf(text, sizeof text, "No filename found in DIR.LST for Directory #%d", dir);
  msgblock = MsgBox{};
  msgblock.row1 = 18;
  msgblock.text1 = text;
  msgblock.attr1 = clr(2);
  msgblock.savescreen = 1;
  msgblock.autosize = 1;
  msgbox();
}

bool askcreate(const char* path) {
  beep();
  const MsgLine lines[] = {{16, "Unable to open file", clr(2)}, {18, path, clr(13)}};
  return msgask(lines, 2, 20, "Do you want to create it", 'N', cs_yesno) == 'Y';
}

int createdirfile(const char* path) {
  BufFile f{};
  if (bopenretry(path, CREATE_FLAGS, &f) != 0) return -1;
  int rc = 0;
  char line[128];
  std::snprintf(line, sizeof line, "%s\r\n", DIRHEADING1);
  if (bwrite(line, &f) != 0) rc = -1;
  std::snprintf(line, sizeof line, "%s\r\n", DIRHEADING2);
  if (bwrite(line, &f) != 0) rc = -1;
  if (bclose(&f) != 0) rc = -1;
  return rc;
}

// One physical line, whatever its length. breadline hands a long line over
// in pieces that fill its buffer; the piece after a full one is empty when
// the line ended just there.
bool readwholeline(BufFile* f, std::string* line) {
  char piece[1024];
  const size_t full = sizeof piece - 1;
  if (breadline(piece, sizeof piece, f) != 0) return false;
  line->assign(piece);
  while (strlen(piece) == full) {
    if (breadline(piece, sizeof piece, f) != 0) break;
    line->append(piece);
  }
  return true;
}

}  // namespace

void storefailed(const char* path) {
  if (!virtualstore.spillfailed) return;
  beep();
  char where[300];
  std::snprintf(where, sizeof where, "(no work file can be made in %s)", dos::getcwd().c_str());
  const MsgLine lines[] = {{15, "Not enough memory to hold all of", clr(2)}, {17, path, clr(13)}, {19, where, clr(13)}};
  filedialog(lines, 3, nullptr, 0);
}

uint32_t dirfilelines(const char* path) {
  BufFile f{};
  if (bopen(path, READBACK_FLAGS, &f) != 0) return 0;
  uint32_t n = 0;
  std::string text;
  while (n < 0xFFFFFFF0u && readwholeline(&f, &text)) n++;
  bclose(&f);
  return n;
}

int readdirfile(const char* path, int conf, int dir, int indicator) {
  filer.linecount = 0;
  clearlongtexts();
  if (!path || !path[0]) {
    nofilename(dir);
    return -1;
  }
  BufFile f{};
  // A file that is not there is asked about at once. One that exists and
  // still cannot be opened (a node holds it) has had the retry dialogue and
  // is never "created": that would write the headings over the listing.
  bool exists = dos::getattr(path) >= 0;
  if (exists && bopen(path, READBACK_FLAGS, &f) != 0) return -1;
  if (!exists) {
    if (!askcreate(path)) return -1;
    if (createdirfile(path) != 0) return -1;
    if (bopenretry(path, READBACK_FLAGS, &f) != 0) return -1;
  }
  DirLineReader reader;
  reader.conf = conf;
  reader.dir = dir;
  DirLine rec;
  std::string text;
  while (readwholeline(&f, &text)) {
    classifydirline(reader, text, filer.linecount, &rec);
    if (vstore(filer.linecount, &rec) != 0) {
      bclose(&f);
      storefailed(path);
      return -1;
    }
    if (indicator) {
      const VirtualEntry* e = ventry(filer.linecount);
      activityglyph(e && e->kind == VK_DISK ? '*' : '.');
      activitystep();
    }
    filer.linecount++;
  }
  // breadline stops at the end of the file, or when a read failed for good.
  bool complete = (f.flags & BUF_EOF) != 0;
  bclose(&f);
  return complete ? 0 : -1;
}
