// The files list. Callers download QVXFILES.LST at any moment, so the new
// list is written to a work file and renamed over the old one only when every
// DIR file is in it; a run that stops leaves the old list as it was. The DIR
// files taken are remembered in memory: "changed.lst" keeps describing the
// last processing run, which "Undo last change" replays.
#include "filer/fileslist.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "config/datafile.h"
#include "filer/boardcheck.h"
#include "filer/defaults.h"
#include "filer/direntry.h"
#include "filer/filer.h"
#include "filer/filespage.h"
#include "filer/locate.h"
#include "lib/colors.h"
#include "lib/fileio.h"
#include "lib/fileutil.h"
#include "lib/keyboard.h"
#include "lib/notice.h"
#include "lib/openfiles.h"
#include "lib/screen.h"
#include "platform/dosfs.h"

std::vector<int> selectedconfs(const char* selection, int highest) {
  char text[64];
  std::snprintf(text, sizeof text, "%s", selection);
  trimtrail(text, ' ');
  std::vector<int> confs;
  int count = int(std::strlen(text));
  if (count > highest + 1) count = highest + 1;
  for (int k = 0; k < count; k++)
    if (static_cast<unsigned char>(text[k]) > ' ') confs.push_back(k);
  return confs;
}

std::string pathkey(const char* dospath) {
  if (!dospath || !dospath[0]) return "";
  std::string key = dos::hostpath(dospath);
  if (key.empty()) key = dospath;
  for (char& c : key) c = char(std::tolower(static_cast<unsigned char>(c)));
  while (key.size() > 1 && (key.back() == '/' || key.back() == '\\')) key.pop_back();
  return key;
}

namespace {

// The window that says there is nothing selected; a batch run logs it.
void noworkmessage() {
  if (unattended()) {
    listline("Error!  I have no work to do!", clr(2));
    listline("Select the conferences for QVXFILES.LST on Defaults Page 2.", clr(2));
    delayhs(200);
    return;
  }
  notice(Notice::error, {{15, "Error!  I have no work to do!", clr(2)},
                         {17, "Return to the Main Menu, select Defaults Page 2 and enter a", clr(11)},
                         {18, "list of conferences to scan when creating QVXFILES.LST.", clr(11)}});
}

bool confirmed() { return ask({}, 20, "Create QVXFILES.LST from DIR files", 'N', cs_yesno) == 'Y'; }

bool pagewanted() { return ask({}, 20, "Also write QVXFILES.HTM, the list for the web", 'N', cs_yesno) == 'Y'; }

// The page's own work file: the list's "QVXFILES.$$$" is taken.
constexpr const char* PAGEWORKNAME = "QVXFILES.HT$";

struct PageRun {
  std::string work;
  int handle = -1;
  FilesPage page;
  int conf = -1;      // the conference whose DIR files are being taken
  int headed = -1;    // the last conference given a heading
  bool failed = false;
};

// The page's markup goes out a megabyte at a time.
void pageflush(PageRun& p, bool all) {
  if (p.failed || p.page.out.empty() || (!all && p.page.out.size() < (1u << 20))) return;
  if (writeretry(p.handle, p.page.out.data(), unsigned(p.page.out.size())) != 0)
    p.failed = true;
  p.page.out.clear();
}

// A DIR file's bytes up to its end-of-file mark, read once for the list and
// the page alike; -1 when it could not be read.
int readdirbytes(const char* path, std::string* data) {
  int from = openretry(path, OPEN_READ | SH_DENYWRITE);
  if (from < 0) return -1;
  char block[65536];
  int got = 0;
  while ((got = readretry(from, block, sizeof block)) > 0) {
    const void* eof = std::memchr(block, 0x1A, size_t(got));
    if (eof) {
      data->append(block, size_t(static_cast<const char*>(eof) - block));
      break;
    }
    data->append(block, size_t(got));
  }
  dosclose(from);
  return got < 0 ? -1 : 0;
}

void pagedir(PageRun& p, const DirEntry& e, std::string& data) {
  if (p.failed) return;
  if (p.headed != p.conf) {
    p.page.conference(mainconfig.conftable[p.conf].confname);
    p.headed = p.conf;
  }
  char title[128];
  std::snprintf(title, sizeof title, "%s (%s)", e.description, e.path);
  p.page.dirfile(title, &data[0], data.size());
  pageflush(p, false);
}

// Closes the page and puts it in place when the list took its place too; a
// page that failed leaves the old one and makes the run fail.
void finishpage(PageRun& p, bool listkept) {
  if (p.handle >= 0) {
    if (!listkept && !p.failed) {
      p.page.end();
      pageflush(p, true);
      if (!p.failed && dos::commit(p.handle) != 0) p.failed = true;
    }
    if (dosclose(p.handle) != 0) p.failed = true;
    if (listkept || p.failed || replacefile(p.work.c_str(), FILESPAGENAME) != 0) {
      dos::remove(p.work.c_str());
      if (!listkept) p.failed = true;
    }
    untrackworkfile(p.work.c_str());
  }
  if (listkept) return;
  if (p.failed) {
    listline("QVXFILES.HTM could not be written: left as it was", clr(2));
    if (unattended()) filer.exitcode = 1;
  } else {
    char line[80];
    std::snprintf(line, sizeof line, "QVXFILES.HTM created: %d files", p.page.entries);
    listline(line, clr(13));
  }
}

struct ListRun {
  std::string work;                     // the new list until it is complete
  int handle = -1;                      // held deny-all for the whole run
  std::unordered_set<std::string> taken;  // DIR files in it, as path keys
  std::string listkey, workkey;
  bool first = true;
  bool failed = false;
  // The web page, written from the same DIR files in the same pass.
  PageRun* page = nullptr;
};

// Adds one DIR file to the new list; false when the copy failed.
bool takedir(ListRun& run, const DirEntry& e) {
  std::string key = pathkey(e.path);
  // The list itself named as a DIR file would copy itself into itself.
  if (key == run.listkey || key == run.workkey) return true;
  if (!run.taken.insert(key).second) return true;
  listline(e.path, clr(11));
  int attr = dos::getattr(e.path);
  if (attr < 0) return true;
  if (notregular(e.path)) {
    listline(skippednotregular(e.path).c_str(), clr(2));
    return true;
  }
  if (run.page) {
    std::string data;
    if (readdirbytes(e.path, &data) != 0 ||
        (!data.empty() && writeretry(run.handle, data.data(), unsigned(data.size())) != 0))
      return false;
    pagedir(*run.page, e, data);
  } else if (appendtohandle(e.path, run.handle, 1) != COPY_OK) {
    return false;
  }
  run.first = false;
  return true;
}

}  // namespace

void createfileslist() { createfileslist(false); }

void createfileslist(bool withpage) {
  std::vector<int> confs = mainconfig.conftable ? selectedconfs(defaults.work.listconfs, mainconfig.numconf)
                                                : std::vector<int>{};
  locate.listcount = 0;
  locate.aborted = false;
  if (confs.empty()) {
    noworkmessage();
    if (unattended()) filer.exitcode = 1;
    return;
  }
  if (!unattended() && !confirmed()) return;
  if (!unattended()) withpage = pagewanted();

  clearscreenattr(clr(0));
  screenframe("Create list of files", "");
  ListRun run;
  run.work = workname(FILESLISTNAME);
  run.listkey = pathkey(FILESLISTNAME);
  run.workkey = pathkey(run.work.c_str());
  trackworkfile(run.work.c_str());
  // The work file is held from here to its rename: a second run making the
  // list meets a sharing violation instead of writing into this one's.
  run.handle = createretry(run.work.c_str(), OPEN_WRITE | SH_DENYALL, 0);
  if (run.handle < 0) {
    untrackworkfile(run.work.c_str());
    listline("QVXFILES.LST is being made by another run or cannot be made: left as it was", clr(2));
    if (unattended()) filer.exitcode = 1;
    return;
  }
  PageRun page;
  if (withpage) {
    page.work = PAGEWORKNAME;
    trackworkfile(page.work.c_str());
    page.handle = createretry(page.work.c_str(), OPEN_WRITE | SH_DENYALL, 0);
    if (page.handle < 0) {
      untrackworkfile(page.work.c_str());
      page.failed = true;
    } else {
      run.page = &page;
      // The defaults record is packed: its colours are copied out aligned.
      uint16_t colors[NUMCOLORROLES];
      std::memcpy(colors, defaults.work.dircolors, sizeof colors);
      page.page.begin(mainconfig.boardname, colors);
    }
  }

  for (int c : confs) {
    if (locate.aborted || run.failed) break;
    listline(mainconfig.conftable[c].confname, clr(10));
    page.conf = c;
    int count = size_t(c) < filer.dircount.size() ? filer.dircount[size_t(c)] : 0;
    int last = count + (mainconfig.conftable[c].privuploads ? 0 : 1);
    for (int d = 1; d <= last; d++) {
      if (escpressed()) locate.aborted = true;
      if (locate.aborted || retry.retryabort) break;
      DirEntry e;
      if (getdirentry(c, d, &e) != 0 || static_cast<unsigned char>(e.path[0]) <= ' ') continue;
      if (!takedir(run, e)) {
        run.failed = true;
        break;
      }
    }
  }
  bool stopped = locate.aborted || run.failed || retry.retryabort;
  if (!stopped && !run.first && dos::commit(run.handle) != 0) {
    doserror();
    run.failed = stopped = true;
  }
  if (dosclose(run.handle) != 0 && !stopped) run.failed = stopped = true;
  const char* outcome = nullptr;
  if (stopped) {
    dos::remove(run.work.c_str());
    outcome = run.failed ? "Copy failed: QVXFILES.LST left as it was"
                         : "Stopped: QVXFILES.LST left as it was";
  } else if (run.first) {
    dos::remove(run.work.c_str());
    outcome = "No DIR file found: QVXFILES.LST left as it was";
  } else if (replacefile(run.work.c_str(), FILESLISTNAME) != 0) {
    dos::remove(run.work.c_str());
    stopped = true;
    outcome = "QVXFILES.LST could not be replaced: left as it was";
  } else {
    outcome = "QVXFILES.LST created";
  }
  untrackworkfile(run.work.c_str());
  locate.aborted = false;
  listline(outcome, clr(stopped ? 2 : 13));
  if (withpage) finishpage(page, stopped || run.first);
  if (stopped && unattended()) filer.exitcode = 1;
  std::string host = dos::hostpath(FILESLISTNAME);
  if (!host.empty()) listline(("  host: " + host).c_str(), clr(13));
  // The outcome stays until a key, after a stop by Esc too.
  if (!unattended()) {
    locate.listcount = 99;
    listline("", 0);
  }
}
