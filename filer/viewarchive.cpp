// The archive viewers of the DIR file editor. The built-in listings show a
// page of 13 members at a time; an outside viewer gets the terminal and the
// file's full host path as one argument of its own, never through a shell.
#include "filer/viewarchive.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "filer/arclister.h"
#include "filer/defaults.h"
#include "filer/dirline.h"
#include "filer/process.h"
#include "filer/ziplister.h"
#include "lib/colors.h"
#include "lib/field.h"
#include "lib/fileio.h"
#include "lib/keyboard.h"
#include "lib/notice.h"
#include "lib/screen.h"
#include "platform/dosfs.h"
#include "platform/exec.h"

namespace {

const char* const MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Listing lines go on rows FIRSTROW up to PAUSEROW - 1, and row PAUSEROW holds the pause prompt;
// each line is cut to LINEWIDTH columns before it is drawn.
constexpr int FIRSTROW = 7, PAUSEROW = 20, LINEWIDTH = 76;

// A month outside 1..12 (a zero date, or 13 to 15 from the four-bit field) shows as Jan instead of
// reading past the table.
const char* monthname(unsigned month) { return MONTHS[month >= 1 && month <= 12 ? month - 1 : 0]; }

// Control bytes in a stored name would draw as something else.
std::string shownname(const std::string& stored, bool basename, size_t width) {
  std::string name = stored;
  if (basename) {
    // The search for the last '/' starts one byte before the end, so a trailing slash stays:
    // "DOCS/SUB/" shows as "SUB/" and "A/B.TXT" as "B.TXT".
    size_t cut = name.find_last_of('/', name.size() > 1 ? name.size() - 2 : 0);
    if (cut != std::string::npos) name.erase(0, cut + 1);
  }
  // Cut to the column width first (16 in ZIP lines, 12 in ARC lines), then each byte below a blank
  // or DEL becomes '?'.
  if (name.size() > width) name.resize(width);
  for (char& c : name)
    if (static_cast<unsigned char>(c) < ' ' || c == 0x7F) c = '?';
  return name;
}

// 1,234,567: the ARC listing's numbers. A number of a billion or more
// goes without commas: with them it would run into the column before.
std::string commas(uint64_t n) {
  std::string digits = std::to_string(n), out;
  if (digits.size() > 9) return digits;
  for (size_t i = 0; i < digits.size(); i++) {
    // A comma goes before each digit with a multiple of three digits after it: "1234567" (7
    // digits) takes one before i = 1 and one before i = 4, giving "1,234,567".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// Writes text into line so that it ends at column last (it may run left).
void putright(std::string& line, int last, const std::string& text) {
  // For example "1,234" with last 24 fills columns 20 to 24; columns left of 0 or past the end are
  // dropped, so the line never changes length.
  int first = last - int(text.size()) + 1;
  for (size_t i = 0; i < text.size(); i++) {
    int col = first + int(i);
    if (col >= 0 && col < int(line.size())) line[size_t(col)] = text[i];
  }
}

void putsf(std::string& line, long long sf) {
  // Columns 37 to 39 are blanked, the magnitude goes right-aligned ending at 39, and a negative
  // value gets '-' in column 37: -45 shows as "-45" and -5 as "- 5".
  line.replace(37, 3, "   ");
  putright(line, 39, std::to_string(sf < 0 ? -sf : sf));
  if (sf < 0) line[37] = '-';
}

// viewarchive resets this at each view; the member sink and the totals both check aborted so
// nothing more is drawn after Esc.
struct ViewState {
  int row = FIRSTROW;
  bool aborted = false;
};
ViewState view;

// Shows one listing line; false once Esc was pressed at a page pause.
bool viewline(const std::string& text) {
  if (view.aborted) return false;
  // On a full page it waits for a key: Esc (not an extended key) sets aborted, and from then on
  // every call returns false at once; any other key clears the page and restarts at FIRSTROW.
  if (view.row >= PAUSEROW) {
    printxy(2, PAUSEROW, "press any key to continue", clr(13));
    int ext = 0;
    int key = getkey(&ext, lib.clockon);
    if (key == 27 && !ext) {
      view.aborted = true;
      return false;
    }
    clearwindow(2, FIRSTROW, 72, PAUSEROW, clr(10));
    view.row = FIRSTROW;
  }
  std::string line = text.substr(0, LINEWIDTH);
  printxy(2, view.row, line.c_str(), clr(10));
  view.row++;
  return true;
}

// The outside viewer: its words, then the file.
void runviewer(const char* command, const std::string& found) {
  std::vector<std::string> words;
  // Words are split at blanks, and runs of blanks count as one; a word cannot itself contain a
  // blank.
  for (const char* p = command; *p;) {
    while (*p == ' ') p++;
    const char* end = p;
    while (*end && *end != ' ') end++;
    if (end > p) words.emplace_back(p, size_t(end - p));
    p = end;
  }
  if (words.empty()) return;
  std::string program = words.front();
  // A program named with a DOS path runs from where that path leads.
  if (program.find_first_of("\\:") != std::string::npos) program = dos::hostpath(program.c_str());
  std::vector<std::string> args(words.begin() + 1, words.end());
  // The found file is always the last argument, after the configured words, as a host path.
  args.push_back(dos::hostpath(found.c_str()));
  clearscreen();
  setcursor(0, 0);
  int status = proc::runprogram(program, args);
  char text[160];
  // Status 0 is a normal end, a negative status means the program could not be started, and a
  // positive one is its exit status; the program word is cut to 60 characters in the message.
  if (status == 0)
    std::snprintf(text, sizeof text, "View completed.  Press any key to continue...");
  else if (status < 0)
    std::snprintf(text, sizeof text, "The viewer %.60s could not be started.  Press any key to continue...",
                  words.front().c_str());
  else
    std::snprintf(text, sizeof text, "The viewer ended with exit status %d.  Press any key to continue...",
                  status);
  clearscreen();
  printxy(0, 1, text, clr(13));
  setcursor(0, 2);
  int ext = 0;
  getkey(&ext, 0);
}

}  // namespace

ArchiveSource filesource(int handle) {
  ArchiveSource s;
  int64_t length = dos::filelength(handle);
  s.size = length < 0 ? 0 : uint64_t(length);
  // Each read seeks to an absolute offset and then reads, giving -1 when the offset exceeds
  // INT64_MAX or the seek fails; the handle is captured by value, so it must stay open while the
  // source is in use.
  s.read = [handle](uint64_t offset, void* dest, size_t count) -> long {
    if (offset > uint64_t(INT64_MAX) || dosseek(handle, int64_t(offset), 0) < 0) return -1;
    return dosread(handle, dest, unsigned(count));
  };
  return s;
}

// Gives the difference as a percentage of size, rounded half up and negative when packing grew the
// file: size 200 and packed 150 give 25; size 100 and packed 130 give -30. A size of 0 gives 0,
// and the result is capped at 10^15.
long long savingfactor(uint64_t size, uint64_t packed) {
  if (size == 0) return 0;
  uint64_t diff = size > packed ? size - packed : packed - size;
  long double f = std::floor(static_cast<long double>(diff) * 100.0L / static_cast<long double>(size) + 0.5L);
  long long sf = f > 1e15L ? 1000000000000000LL : static_cast<long long>(f);
  return packed > size ? -sf : sf;
}

std::string ziplistline(const ArchiveMember& m) {
  long long sf = savingfactor(m.size, m.packed);
  // 100 only comes from a packed size of 0, and it shows as 0%; a negative factor prints as is,
  // such as -30%.
  if (sf >= 100) sf = 0;
  // A zero date shows as 01 Jan 80.
  unsigned day = 1, month = 1, year = 80, hour = 0, minute = 0;
  if (m.date != 0) {
    // DOS date packing: day in bits 0-4, month in bits 5-8, years since 1980 in bits 9-15, printed
    // with two digits (field 44 gives (44 + 80) % 100 = 24).
    day = m.date & 31u;
    month = (m.date >> 5) & 15u;
    year = ((m.date >> 9) + 80u) % 100u;
  }
  // DOS time packing: hour in the top five bits, minute in bits 5-10; seconds are not shown.
  hour = m.time >> 11;
  minute = (m.time >> 5) & 63u;
  char line[200];
  std::snprintf(line, sizeof line, "%-17s%8llu  %s   %2lld%%    %8llu  %02u %s %02u  %02u:%02u",
                shownname(m.name, true, 16).c_str(), static_cast<unsigned long long>(m.size),
                zipmethodname(m.method), sf, static_cast<unsigned long long>(m.packed), day, monthname(month), year,
                hour, minute);
  return line;
}

std::string arclistline(const ArchiveMember& m) {
  // The template fixes the columns: name from 0, length ending at 24, method at 27, SF at 37-39
  // with '%' at 40, packed size ending at 52, date at 55-63 and time at 66-70.
  std::string line = "                        0             xx%              dd mmm yy  hh:mm";
  std::string name = shownname(m.name, false, 12);
  line.replace(0, name.size(), name);
  putright(line, 24, commas(m.size));
  line.replace(27, 8, arcmethodname(m.method));
  // A member of size 0 shows 100% here, where a ZIP line would show 0%.
  long long sf = m.size == 0 ? 100 : savingfactor(m.size, m.packed);
  if (sf > 100) sf = 0;
  putsf(line, sf);
  putright(line, 52, commas(m.packed));
  char text[16];
  // With no date and no time, columns 55 to 70 are blank; with only the date missing, the time is
  // still shown.
  if (m.date == 0 && m.time == 0) {
    line.replace(55, 16, std::string(16, ' '));
    return line;
  }
  if (m.date == 0) {
    line.replace(55, 9, std::string(9, ' '));
  } else {
    std::snprintf(text, sizeof text, "%02u %s %02u", m.date & 31u, monthname((m.date >> 5) & 15u),
                  ((m.date >> 9) + 80u) % 100u);
    line.replace(55, 9, text);
  }
  std::snprintf(text, sizeof text, "%02u:%02u", (m.time >> 11) & 31u, (m.time >> 5) & 63u);
  line.replace(66, 5, text);
  return line;
}

std::vector<std::string> ziptotals(int count, uint64_t size, uint64_t packed) {
  long long sf = savingfactor(size, packed);
  if (sf >= 100) sf = 0;
  char line[200];
  std::snprintf(line, sizeof line, "Total %6d     %8llu             %2lld%%    %8llu", count,
                static_cast<unsigned long long>(size), sf, static_cast<unsigned long long>(packed));
  return {"------------   ----------            ----  ----------", line};
}

std::vector<std::string> arctotals(int count, uint64_t size, uint64_t packed) {
  std::string line = "                                        %            ";
  putright(line, 9, commas(uint64_t(count)));
  putright(line, 24, commas(size));
  // An archive whose members total 0 bytes shows 100%, as in arclistline.
  putsf(line, size == 0 ? 100 : savingfactor(size, packed));
  putright(line, 52, commas(packed));
  return {"----------     ----------            ----  ----------", line};
}

int viewerrow(const char* filename) {
  const char* base = filename;
  for (const char* p = filename; *p; p++)
    if (*p == '\\' || *p == '/' || *p == ':') base = p + 1;
  const char* dot = std::strrchr(base, '.');
  const char* ext = dot ? dot + 1 : nullptr;
  for (int i = 0; i < 6; i++) {
    const ViewerEntry& v = defaults.work.viewers[i];
    char rowext[5];
    std::snprintf(rowext, sizeof rowext, "%.4s", v.extension);
    if (!rowext[0]) continue;
    if (std::strcmp(rowext, "???") == 0 || (ext && strcasecmp(rowext, ext) == 0)) return i;
  }
  return -1;
}

void viewarchive(const char* path, int kind) {
  view = ViewState{};
  clearwindow(1, 3, 78, 3, clr(11));
  printxy(2, 3, path, clr(2));
  openwindow(0, 4, 79, 21, clr(11), 1);
  printxy(2, 5, "  Filename       Length     Method    SF    Size Now     Date     Time", clr(11));
  printxy(2, 6, "------------   ----------  --------  ----  ----------  ---------  -----", clr(11));

  // Opened deny-write, so the archive cannot be changed while it is listed.
  int handle = openretry(path, OPEN_READ | SH_DENYWRITE);
  if (handle < 0) {
    viewline("unable to open file");
  } else {
    int count = 0;
    uint64_t size = 0, packed = 0;
    auto sink = [&](const ArchiveMember& m) {
      // Once viewline refuses (Esc), the member is neither counted nor added to the sums, and the
      // sink returns false.
      if (!viewline(kind == VIEW_ZIP ? ziplistline(m) : arclistline(m))) return false;
      count++;
      size += m.size;
      packed += m.packed;
      return true;
    };
    ArchiveSource source = filesource(handle);
    const char* error = kind == VIEW_ZIP ? listzip(source, sink) : listarc(source, sink);
    dosclose(handle);
    if (error) viewline(error);
    // ZIP totals appear only after an error-free listing; ARC totals also appear after an error
    // when at least one member was listed.
    bool totals = kind == VIEW_ZIP ? !error : (!error || count > 0);
    if (totals && !view.aborted) {
      for (const std::string& t : kind == VIEW_ZIP ? ziptotals(count, size, packed) : arctotals(count, size, packed))
        viewline(t);
    }
  }
  // After Esc the closing pause is skipped.
  if (!view.aborted) {
    printxy(2, PAUSEROW, "press any key to continue", clr(13));
    int ext = 0;
    getkey(&ext, lib.clockon);
  }
}

void viewfile(const char* name, const char* subdir, const char* dlpathlist) {
  // A name from a listing is a name, never a path that leads elsewhere.
  if (!safefilename(name)) {
    beep();
    notice(Notice::error, {{16, name, clr(2)}, {18, "not a plain file name: not viewed", clr(2)}});
    return;
  }
  bool found = false;
  // With a subdirectory, the 'Y' search there comes first; if that fails, the user chooses between
  // returning and the 'A' search over the download path list. Without one, only the 'A' search is
  // made.
  if (subdir && subdir[0]) {
    found = locatefile('Y', subdir, dlpathlist, name) != 0;
    if (!found) {
      if (ask({{16, name, clr(2)}, {18, "file not found", clr(2)}}, 20, "Search directories in download path", 'Y',
              cs_yesno) != 'Y')
        return;
    }
  }
  if (!found) found = locatefile('A', subdir ? subdir : "", dlpathlist, name) != 0;
  if (!found) {
    notice(Notice::error, {{16, name, clr(2)}, {18, "file not found", clr(2)}});
    return;
  }
  std::string path = process.foundpath;
  int row = viewerrow(path.c_str());
  // With no viewer row for the extension, the call returns without touching the screen.
  if (row < 0) return;
  uint8_t saved[4000];
  // The screen and cursor are saved before either kind of viewer and put back after it.
  savescreen(saved);
  int col = cursorcol(), crow = cursorrow();
  const ViewerEntry& v = defaults.work.viewers[row];
  char command[32], ext[5];
  std::snprintf(command, sizeof command, "%.31s", v.command);
  std::snprintf(ext, sizeof ext, "%.4s", v.extension);
  if (std::strcmp(command, "INTERNAL") != 0) {
    runviewer(command, path);
  } else if (strcasecmp(ext, "ARC") == 0) {
    viewarchive(path.c_str(), VIEW_ARC);
  } else if (strcasecmp(ext, "ZIP") == 0) {
    viewarchive(path.c_str(), VIEW_ZIP);
  }
  restorescreen(saved);
  setcursor(col, crow);
}

void viewentry(const DirLine& line, const char* subdir, const char* dlpathlist) {
  // A file line is viewed by its own name and a secondary line by its parent's name; any other
  // line only beeps.
  if (line.kind == LINE_FILE) {
    viewfile(line.file.name, subdir, dlpathlist);
  } else if (line.kind == LINE_SECONDARY) {
    viewfile(line.secondary.parentname, subdir, dlpathlist);
  } else {
    beep();
  }
}
