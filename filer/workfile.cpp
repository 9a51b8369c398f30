// Rewritten DIR files are written under a work name, flushed to disk and
// only then put in place of the old ones.
#include "filer/workfile.h"

#include <algorithm>
#include <string>

#include "filer/colorcopy.h"
#include "lib/filecopy.h"
#include "lib/fileio.h"
#include "lib/openfiles.h"
#include "platform/dosfs.h"
#include "platform/flushgroup.h"
#include "platform/foldernames.h"

void dropwork(const std::string& work) {
  if (work.empty()) return;
  std::string host = dos::hostpath(work.c_str());
  if (dos::remove(work.c_str()) == 0) dos::notefolderentry(host, false);
  untrackworkfile(work.c_str());
}

int writework(const char* path, int color, std::string* work, const std::string_view* ready) {
  std::string target = path;
  if (color) target += 'G';
  *work = workname(target.c_str());
  const char* name = work->c_str();
  if (dos::getattr(name) >= 0) dos::remove(name);
  // Errors name the DIR file or its colour copy, not the work file.
  int h = -1;
  auto create = [&] { return (h = doscreate(name, OPEN_WRITE | SH_DENYALL, 0)) >= 0 ? 0 : -1; };
  if (retrying(target.c_str(), "Writing", create) != 0) return -1;
  sethandlename(h, target.c_str());
  trackworkfile(name);
  dos::notefolderentry(dos::hostpath(name), true);
  int rc = 0;
  if (ready) {
    for (size_t at = 0; rc == 0 && at < ready->size(); at += WRITEBLOCK)
      rc = writeretry(h, ready->data() + at, unsigned(std::min(WRITEBLOCK, ready->size() - at)));
  } else {
    // Kept from file to file: a pass writes hundreds.
    static std::string out;
    out.clear();
    out.reserve(WRITEBLOCK + 4096);
    rc = formatlisting(color, &out, [h](std::string* text) {
      int r = writeretry(h, text->data(), unsigned(text->size()));
      text->clear();
      return r;
    });
    if (rc == 0 && !out.empty()) rc = writeretry(h, out.data(), unsigned(out.size()));
  }
  // The group's flush then waits only for what the disk has not taken yet.
  if (rc == 0) dos::startwriteback(h);
  if (dosclose(h) != 0) rc = -1;
  if (rc != 0) dropwork(*work);
  return rc;
}

// Puts a flushed work file in place of path, through the retry policy while
// a node holds either file; the folder is flushed by the caller.
int putinplace(const std::string& work, const std::string& path) {
  std::string host = dos::hostpath(work.c_str());
  if (retryingdos(path.c_str(), "Writing", [&] { return dos::replace(work.c_str(), path.c_str()); }) != 0) return -1;
  dos::notefolderentry(host, false);
  dos::notefolderentry(dos::hostpath(path.c_str()), true);
  return 0;
}

int writeinplace(const char* path, int color, const std::string_view* ready) {
  std::string work;
  if (writework(path, color, &work, ready) != 0) return -1;
  std::string target = std::string(path) + (color ? "G" : "");
  dos::FlushGroup written, placed;
  int rc = dos::flushadd(&written, work.c_str()) == 0 && dos::flushall(written) == 0 ? 0 : -1;
  if (rc != 0) doserror();
  if (rc == 0) rc = putinplace(work, target);
  if (rc != 0) {
    dropwork(work);
    return -1;
  }
  untrackworkfile(work.c_str());
  if (dos::flushadd(&placed, target.c_str()) == 0) dos::flushall(placed);
  return 0;
}

int writedirfile(const char* path, int color) { return writeinplace(path, color, nullptr); }
