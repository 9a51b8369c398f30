// Reading a DIR file into the line store, one DirLine per physical line of
// any length. A missing file is offered for creation with the two heading
// lines of a new listing.
#include <cstdio>
#include <cstring>
#include <string>

#include "filer/activity.h"
#include "filer/boardcheck.h"
#include "filer/dirfile.h"
#include "filer/dirline.h"
#include "filer/filer.h"
#include "lib/colors.h"
#include "lib/fileio.h"
#include "lib/msgbox.h"
#include "lib/notice.h"
#include "lib/screen.h"
#include "lib/virtual.h"
#include "platform/dosfs.h"

namespace {

constexpr int READBACK_FLAGS = OPEN_READ | SH_DENYNONE;  // 40h
constexpr int CREATE_FLAGS = OPEN_WRITE | SH_DENYALL;    // 11h

void nofilename(int dir) {
  beep();
  char text[64];
  std::snprintf(text, sizeof text, "No filename found in DIR.LST for Directory #%d", dir);
  notice(Notice::error, {{18, text, clr(2)}});
}

bool askcreate(const char* path) {
  beep();
  return ask({{16, "Unable to open file", clr(2)}, {18, path, clr(13)}}, 20, "Do you want to create it", 'N',
             cs_yesno) == 'Y';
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

constexpr unsigned READBLOCK = 1u << 20;

// The lines of a DIR file's text, one call of each per line. A line is
// what lies between line ends (CR LF, a lone CR or a lone LF), of any length,
// NUL bytes included: a listing is written back as it was read.
template <typename Each>
void eachline(const std::string& data, Each each) {
  const char* p = data.data();
  const char* end = p + data.size();
  while (p < end) {
    // The next LF, and a CR before it if there is one.
    const char* stop = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
    if (!stop) stop = end;
    if (const void* cr = std::memchr(p, '\r', size_t(stop - p))) stop = static_cast<const char*>(cr);
    each(p, size_t(stop - p));
    p = stop;
    if (p < end && *p++ == '\r' && p < end && *p == '\n') p++;
  }
}

}  // namespace

void storefailed(const char* path) {
  if (!virtualstore.spillfailed) return;
  beep();
  char where[300];
  std::snprintf(where, sizeof where, "(no work file can be made in %s)", dos::getcwd().c_str());
  notice(Notice::error, {{15, "Not enough memory to hold all of", clr(2)}, {17, path, clr(13)}, {19, where, clr(13)}});
}

int readdirdata(const char* path, std::string* data) {
  data->clear();
  // A FIFO or device would be waited on for ever, or read without end.
  if (notregular(path)) {
    dos::seterror(5, 3);
    return -1;
  }
  int h = openretry(path, READBACK_FLAGS);
  if (h < 0) return -1;
  int rc = 0;
  // The first read asks for one byte more than the file holds, so that a
  // file that does not grow meanwhile is read in one call.
  int64_t length = dos::filelength(h);
  unsigned block = length >= 0 && length < int64_t{READBLOCK} ? unsigned(length) + 1 : READBLOCK;
  for (;;) {
    size_t at = data->size();
    data->resize(at + block);
    int n = readretry(h, &(*data)[at], block);
    if (n < 0) {
      rc = -1;
      n = 0;
    }
    data->resize(at + size_t(n));
    if (rc != 0 || unsigned(n) < block) break;
    block = READBLOCK;
  }
  dosclose(h);
  // An end mark ends the text, wherever it stands.
  size_t mark = data->find('\x1A');
  if (mark != std::string::npos) data->resize(mark);
  return rc;
}

uint32_t countdirlines(const std::string& data) {
  uint32_t n = 0;
  eachline(data, [&](const char*, size_t) {
    if (n < 0xFFFFFFF0u) n++;
  });
  return n;
}

int storedirlines(const std::string& data, const char* path, int conf, int dir, int indicator) {
  filer.linecount = 0;
  clearlongtexts();
  DirLineReader reader;
  reader.conf = conf;
  reader.dir = dir;
  DirLine rec;
  std::string text;
  bool refused = false;
  eachline(data, [&](const char* line, size_t length) {
    if (refused) return;
    text.assign(line, length);  // ends in a NUL for the classifier
    classifydirline(reader, text.c_str(), text.size(), filer.linecount, &rec);
    if (vstore(filer.linecount, &rec) != 0) {
      storefailed(path);
      refused = true;
      return;
    }
    if (indicator) {
      const VirtualEntry* e = ventry(filer.linecount);
      activityglyph(e && e->kind == VK_DISK ? '*' : '.');
      activitystep();
    }
    filer.linecount++;
  });
  return refused ? -1 : 0;
}

uint32_t dirfilelines(const char* path) {
  std::string data;
  if (dos::getattr(path) < 0 || readdirdata(path, &data) != 0) return 0;
  return countdirlines(data);
}

int readdirfile(const char* path, int conf, int dir, int indicator) {
  filer.linecount = 0;
  clearlongtexts();
  if (!path || !path[0]) {
    nofilename(dir);
    return -1;
  }
  // A file that is not there is asked about at once. One that exists and
  // still cannot be opened (a node holds it) has had the retry dialogue and
  // is never "created": that would write the headings over the listing.
  if (dos::getattr(path) < 0) {
    if (!askcreate(path)) return -1;
    if (createdirfile(path) != 0) return -1;
  }
  std::string data;
  if (readdirdata(path, &data) != 0) return -1;
  return storedirlines(data, path, conf, dir, indicator);
}
