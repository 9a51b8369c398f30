// The report output and its line formats.
#include "diag/report.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "lib/colors.h"
#include "lib/notice.h"
#include "lib/printer.h"
#include "lib/screen.h"

ReportOut report;

namespace {

void resetreport() {
  report.file = BufFile{};
  report.memory = nullptr;
  report.destination[0] = 0;
  report.device = false;
  report.open = false;
  report.failed = false;
  report.endmark = false;
}

// Whether the file ends with the DOS end mark 1Ah.
bool endswithmark(const char* path) {
  int h = dosopen(path, OPEN_READ | SH_DENYNONE);
  if (h < 0) return false;
  uint8_t last = 0;
  bool mark = dosseek(h, -1, 2) >= 0 && dosread(h, &last, 1) == 1 && last == 0x1A;
  dosclose(h);
  return mark;
}

}  // namespace

int reportopen(const char* destination) {
  resetreport();
  std::snprintf(report.destination, sizeof report.destination, "%s", destination);
  cleandestination(report.destination);
  if (printerkind(report.destination) != PK_FILE || hostdestination(report.destination)) {
    // Printers, NUL and host paths (taken as typed) go through the suite's
    // printer output.
    printclose();
    std::snprintf(printer.destination, sizeof printer.destination, "%s", report.destination);
    if (printeropen() != 0) return -1;
    report.device = true;
    report.open = true;
    return 0;
  }
  // Read access too: the report goes in before a text file's end mark
  // (where a DOS viewer stops reading), and the mark is put back after it.
  report.endmark = endswithmark(destination);
  if (bopen(destination, OPEN_RDWR | OPEN_APPEND | SH_DENYNONE, &report.file) != 0 &&
      (fileerror.errcode != 5 || bopen(destination, OPEN_WRITE | OPEN_APPEND | SH_DENYNONE, &report.file) != 0))
    return -1;
  report.open = true;
  return 0;
}

void reportcapture(std::string* sink) {
  resetreport();
  report.memory = sink;
  report.open = true;
}

int reportclose() {
  if (!report.open) return 0;
  int rc = 0;
  if (report.device) {
    if (printclose() != 0) rc = -1;
  } else if (report.file.handle > 0) {
    if (report.endmark && bwriteblock("\x1A", 1, &report.file) != 0) rc = -1;
    if (bclose(&report.file) != 0) rc = -1;
  }
  if (report.failed) rc = -1;
  bool failed = rc != 0;
  resetreport();
  report.failed = failed;
  return rc;
}

void rput(const char* text, size_t length) {
  if (!report.open || length == 0) return;
  if (report.memory) {
    report.memory->append(text, length);
    return;
  }
  if (report.failed) return;
  if (report.device) {
    if (printtext(std::string(text, length).c_str()) != 0) report.failed = true;
    return;
  }
  if (bwriteblock(text, unsigned(length), &report.file) != 0) report.failed = true;
}

void rputs(const char* text) { rput(text, std::strlen(text)); }

void rprintf(const char* format, ...) {
  char small[512];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (n < 0) return;
  // What is formatted comes from the board's files (names, paths): their
  // control bytes must not reach the report.
  if (size_t(n) < sizeof small) {
    rputclean(small, size_t(n));
    return;
  }
  std::vector<char> big(size_t(n) + 1);
  va_start(args, format);
  std::vsnprintf(big.data(), big.size(), format, args);
  va_end(args);
  rputclean(big.data(), size_t(n));
}

void rheading(const char* title) {
  std::string dashes(std::strlen(title) + 1, '-');
  rprintf("\r\n%s:\r\n%s\r\n", title, dashes.c_str());
}

void rputclean(const char* text, size_t length) {
  char chunk[256];
  size_t n = 0;
  for (size_t i = 0; i < length; i++) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    chunk[n++] = (c < 32 && c != '\t' && c != '\r' && c != '\n') || c == 127 ? '.' : char(c);
    if (n == sizeof chunk) {
      rput(chunk, n);
      n = 0;
    }
  }
  rput(chunk, n);
}

void showprogress(int col, const char* text) {
  // What stands before the column ("Printing...") stays.
  clearwindow(col, 20, 77, 20, clr(0));
  printxy(col, 20, text, clr(13));
}
