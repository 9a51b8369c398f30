// The printer output: opening the destination on first use, pages with
// their heading, and the destination dialogue.
#include "lib/printer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "lib/colors.h"
#include "lib/field.h"
#include "lib/fileio.h"
#include "lib/notice.h"
#include "lib/screen.h"
#include "platform/clock.h"
#include "platform/dosfs.h"
#include "platform/printdest.h"
#include "platform/terminal.h"

// The one state all functions here share: isopen decides whether printeropen opens anything, and
// kind decides how pending text leaves.
PrinterState printer;

namespace {

// A file's output is written in pieces of this size between flushes.
constexpr size_t FILECHUNK = 16384;

// Writes pending to the file handle in pieces of at most 32768 bytes (40000 bytes go as 32768 then
// 7232); pending is emptied whether or not the writes succeed, so a failure returns -1 with the
// text gone.
int writefile() {
  const std::string& p = printer.pending;
  for (size_t done = 0; done < p.size();) {
    unsigned part = static_cast<unsigned>(std::min<size_t>(p.size() - done, 32768));
    if (writeretry(printer.handle, p.data() + done, part) != 0) {
      printer.pending.clear();
      return -1;
    }
    done += part;
  }
  printer.pending.clear();
  return 0;
}

// A device or NUL needs no handle and counts as open at once; a file gets a handle positioned at
// its end, so earlier content stays ahead of the new output.
int opendestination() {
  printer.kind = printerkind(printer.destination);
  printer.pending.clear();
  if (printer.kind != PK_FILE) {
    printer.isopen = 1;
    return 0;
  }
  // Created when missing (never truncated), then opened for appending with
  // no sharing restriction.
  bool host = hostdestination(printer.destination);
  if (retryingdos(printer.destination, "Opening",
                  [&] { return dos::createnew(printer.destination, printer.owneronly, host); }) != 0)
    return -1;
  int h = -1;
  if (host) {
    if (retryingdos(printer.destination, "Opening", [&] {
          h = dos::openhostpath(printer.destination, OPEN_WRITE | SH_DENYNONE);
          return h < 0 ? -1 : 0;
        }) != 0)
      return -1;
  } else {
    h = openretry(printer.destination, OPEN_WRITE | SH_DENYNONE);
  }
  if (h < 0) return -1;
  // Origin 2 seeks to the end; on failure the handle is closed here, since isopen is still 0 and
  // nothing else would close it.
  if (dosseek(h, 0, 2) < 0) {
    dosclose(h);
    return -1;
  }
  printer.handle = h;
  printer.isopen = 1;
  return 0;
}

// The print command failed or is not there: say what sets it up.
void printhint() {
  std::string command = proc::printcommand();
  // The command is kept to 40 characters: 37 of it plus three dots.
  if (command.size() > 40) command = command.substr(0, 37) + "...";
  std::string cmd = "The print command \"" + command + "\" did not take the job";
  notice(Notice::error, {{14, cmd.c_str(), clr(2)},
                         {16, "Set QVX_PRINTER to the command that prints, or print to a file:", clr(10)},
                         {18, "a name such as LISTING.TXT, or a host path such as /tmp/listing.txt", clr(10)}});
}

void nodestination() {
  const char* text = "No printer destination defined: use Define Printer Port";
  if (!term::present()) batcherror(text);
  printxy(3, 23, text, clr(14));
}

}  // namespace

bool hostdestination(const char* destination) { return destination[0] == '/'; }

std::string printerplace() {
  switch (printerkind(printer.destination)) {
    case PK_NUL: return "NUL (discarded)";
    case PK_DEVICE: {
      std::string device = printer.destination;
      for (char& c : device) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      std::string command = proc::printcommand();
      if (command.size() > 40) command = command.substr(0, 37) + "...";
      return device + " through the print command \"" + command + "\"";
    }
    default: break;
  }
  std::string host = hostdestination(printer.destination) ? printer.destination : dos::hostpath(printer.destination);
  // A path over 74 characters keeps its last 71 behind three dots, 74 in all, so the file name
  // stays visible.
  return host.size() > 74 ? "..." + host.substr(host.size() - 71) : host;
}

int printerkind(const char* destination) {
  char d[8];
  size_t n = 0;
  // At most six characters are copied; reaching six means longer than the longest device form
  // "LPT1:", so "LPT1.TXT" and "LPT1::" are files without any comparison.
  for (; destination[n] && n < 6; n++) d[n] = static_cast<char>(std::toupper(static_cast<unsigned char>(destination[n])));
  if (n > 5) return PK_FILE;
  d[n] = 0;
  // Only one trailing colon is dropped: "prn:" is compared as "PRN".
  if (n > 0 && d[n - 1] == ':') d[--n] = 0;
  if (std::strcmp(d, "PRN") == 0 || std::strcmp(d, "LPT1") == 0 || std::strcmp(d, "LPT2") == 0 ||
      std::strcmp(d, "LPT3") == 0)
    return PK_DEVICE;
  if (std::strcmp(d, "NUL") == 0) return PK_NUL;
  return PK_FILE;
}

void cleandestination(char* destination) {
  size_t n = std::strlen(destination);
  while (n > 0 && destination[n - 1] == ' ') destination[--n] = 0;
  if (n > 0 && destination[n - 1] == ':') destination[--n] = 0;
}

int printeropen() {
  if (printer.isopen) return 0;
  cleandestination(printer.destination);
  // Asking happens only when someone can answer and a define routine is set; success needs define
  // to return 0 and also leave the output open.
  if (!printer.destination[0]) {
    if (unattended() || !printer.define) {
      nodestination();
      return -1;
    }
    if (printer.define() != 0) return -1;
    return printer.isopen ? 0 : -1;
  }
  return opendestination();
}

int printtext(const char* text) {
  if (printeropen() != 0) return -1;
  if (printer.kind == PK_NUL) return 0;
  printer.pending += text;
  // Files are written once 16384 bytes gather; devices keep everything for printflush to send as
  // one job.
  if (printer.kind == PK_FILE && printer.pending.size() >= FILECHUNK) return writefile();
  return 0;
}

int pageheader(int first) {
  if (first) {
    printer.page = 1;
  } else {
    if (printtext("\f\r\n") != 0) return -1;
    printer.page++;
  }
  printer.headerdue = 0;
  clk::DateTime t = clk::now();
  char date[16];
  // Each part is reduced to two digits, so the date takes eight characters, as 12-12-26.
  std::snprintf(date, sizeof date, "%02d-%02d-%02d", t.month % 100, t.day % 100, t.year % 100);
  int l = static_cast<int>(std::strlen(printer.title));
  // The title field after the date spans 61 columns: an 18-character title gets 22 blanks before
  // and 21 after, 22 + 18 + 21 = 61, so "Page:" starts in column 69.
  int before = 31 - l / 2, after = 30 - l + l / 2;
  char line[160];
  std::snprintf(line, sizeof line, "%s%*s%s%*sPage:%5d\r\n\r\n\r\n", date, before < 0 ? 0 : before, "",
                printer.title, after < 0 ? 0 : after, "", printer.page);
  if (printtext(line) != 0) return -1;
  printer.linecount = 3;
  return 0;
}

int printline(const char* text, int paging) {
  if (paging && printer.headerdue && pageheader(0) != 0) return -1;
  if (printtext(text) != 0) return -1;
  printer.linecount++;
  // From 3, the 55th body line brings the count to 58, over 57, so the 56th line starts page 2
  // with a form feed.
  if (paging && printer.linecount > PAGELINES) printer.headerdue = 1;
  return 0;
}

int printflush() {
  if (!printer.isopen) return 0;
  switch (printer.kind) {
    case PK_NUL: return 0;
    case PK_FILE: return writefile();
    default: break;
  }
  // A device gets all pending text as one print job; pending is emptied even when the job fails,
  // and the setup hint is shown then.
  int r = retryingdos(printer.destination, "Writing",
                      [&] { return proc::printjob(printer.pending.data(), printer.pending.size()); });
  printer.pending.clear();
  if (r != 0) printhint();
  return r;
}

int printclose() {
  if (!printer.isopen) return 0;
  int result = printer.pending.empty() ? 0 : printflush();
  if (printer.handle > 0) dosclose(printer.handle);
  printer.handle = -1;
  printer.isopen = 0;
  printer.headerdue = 0;
  return result;
}

int defineprinter(Settings* settings, const char* settingspath, int uppercase, int helppage) {
  // Any open output is closed so the new destination opens fresh; old keeps the current name for
  // ESC.
  printclose();
  char old[36];
  std::snprintf(old, sizeof old, "%s", printer.destination);
  uint8_t saved[4000];
  savescreen(saved);
  for (;;) {
    openwindow(3, 16, 76, 22, clr(0), 1);
    printcenter(18, "Enter the name of a file or print device to send output to:", clr(13));
    char result[36] = "";
    // The first key replaces the text, also when it is asked again after a
    // name that did not open; a host path keeps its case.
    askfield(5, 20, 35, "e.g. FILENAME.TXT or LPT1 or PRN", printer.destination, result, cs_any, 0, 1, helppage);
    if (fieldexit == FE_ESC) {
      // ESC restores the old name but leaves the output closed; the next print reopens it through
      // printeropen.
      std::snprintf(printer.destination, sizeof printer.destination, "%s", old);
      restorescreen(saved);
      return -1;
    }
    cleandestination(result);
    if (uppercase && !hostdestination(result))
      for (char* c = result; *c; c++) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    // The typed name goes into printer.destination before opening, so a name that fails is the one
    // offered on the next prompt.
    std::snprintf(printer.destination, sizeof printer.destination, "%s", result);
    if (!result[0]) {
      beep();
      continue;
    }
    if (opendestination() == 0) break;
  }
  std::snprintf(settings->printer, sizeof settings->printer, "%s", printer.destination);
  clearwindow(4, 20, 75, 20, clr(0));
  uint8_t yes = 1;
  // The save question starts at yes; ESC there skips saving and returns 1.
  inputnum(22, 20, 1, "Save printer definition to disk", &yes, IN_FLAG, helppage);
  int escaped = fieldexit == FE_ESC;
  if (!escaped && yes) savesettings(settings, settingspath);
  restorescreen(saved);
  return escaped ? 1 : 0;
}
