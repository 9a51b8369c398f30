// The system checks.
#include "diag/syschecks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "config/mainconfig.h"
#include "diag/diagstate.h"
#include "diag/modemtest.h"
#include "diag/report.h"
#include "diag/sharetest.h"
#include "lib/screen.h"
#include "platform/dosfs.h"
#include "platform/machine.h"
#include "platform/signalhold.h"
#include "platform/terminal.h"

namespace {

// Both branches open with the same heading and current path; when the free-space query fails, one
// line replaces the figures.
void diskcheck() {
  dos::DiskFree d = {};
  if (dos::diskfree(0, &d) != 0) {
    rprintf("Disk Drive Analysis:\r\nCurrent Path    = %s\r\nThe free space of this drive cannot be read\r\n\r\n",
            diag.currentpath.c_str());
    return;
  }
  // 64-bit figures: a Linux disk holds far more than 16-bit clusters count.
  uint64_t cluster = uint64_t(d.bytes_per_sector) * d.sectors_per_cluster;
  // The totals are formatted from 64-bit products: 512 bytes per sector and 8 sectors per cluster
  // give 4096, and 2,000,000 clusters give 8,192,000,000 bytes, more than a 32-bit unsigned holds.
  // The %6u width is only a minimum, so larger counts still print in full.
  rprintf("Disk Drive Analysis:\r\nCurrent Path    = %s\r\nBytes/Sector    = %u\r\nSectors/Cluster = %u\r\n"
          "Total Clusters  = %6u  (Total Disk Space = %9llu)\r\n"
          "Avail. Clusters = %6u  (Free  Disk Space = %9llu)\r\n\r\n",
          diag.currentpath.c_str(), unsigned(d.bytes_per_sector), unsigned(d.sectors_per_cluster),
          unsigned(d.clusters_total), static_cast<unsigned long long>(cluster * d.clusters_total),
          unsigned(d.clusters_free), static_cast<unsigned long long>(cluster * d.clusters_free));
}

// The terminal takes the place of the video adapter.
void screencheck() {
  const char* type = std::getenv("TERM");
  rputs("Screen Information:\r\n");
  // An unset TERM and an empty one both print NONE.
  rprintf("Terminal Type (TERM) = %s\r\n", type && *type ? type : "NONE");
  if (term::present())
    rprintf("Terminal Rows        = %d\r\nMode (Color or B&W)  = %s\r\n\r\n", term::terminalrows(),
            video.colordisplay ? "COLOR" : "B&W");
  else
    rputs("Terminal             = none (report written unattended)\r\n\r\n");
}

void environmentcheck() {
  auto value = [](const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "NONE";
  };
  // Unlike TERM, a variable that is set but empty prints as an empty value here, not NONE.
  rprintf("Environment:\r\nCOMSPEC= %s\r\nPATH   = %s\r\nQVX    = %s\r\n", value("COMSPEC"), value("PATH"), value("QVX"));
  // BOX and CLOCK get a line only when they are set, even to an empty value.
  if (const char* box = std::getenv("BOX")) rprintf("BOX    = %s\r\n", box);
  if (const char* clock = std::getenv("CLOCK")) rprintf("CLOCK  = %s\r\n", clock);
  rputs("\r\n");
}

void processorcheck() {
  std::string model = machine::cpumodel();
  std::string cpu = machine::cpumachine();
  if (!model.empty()) cpu += " (" + model + ")";
  // "unknown (error)" appears only when both the machine and the model are empty; a model alone
  // gives " (model)".
  if (cpu.empty()) cpu = "unknown (error)";
  rprintf("CPU Type: %s\r\n\r\n", cpu.c_str());
}

void doscheck() {
  // Writes are checked by the file layer's flush to disk, not by a verify flag.
  rputs("DOS verify is OFF\r\n");
  rprintf("DOS version number is %d.%d\r\n", machine::DOSMAJOR, machine::DOSMINOR);
  rprintf("Operating system is %s %s\r\n\r\n", machine::kernelname().c_str(), machine::kernelrelease().c_str());
}

void sharingcheck() {
  rprintf("DOS's SHARE command is%sloaded\r\n", diag.sharesignature ? " " : " NOT ");
  // The "However" line appears only when the signature is missing but the start-up lock test
  // worked.
  if (!diag.sharesignature && diag.sharing)
    rputs("However, a preliminary test of SHARE functions indicates that it is functioning\r\n");
  // Neither variant ends with CRLF; the line below closes the sentence and adds the blank line.
  if (mainconfig.network)
    rputs(diag.sharing ? "and Quorvex is set to make network calls" : "but is REQUIRED for Quorvex to make network calls");
  else
    rprintf("%s is not needed for current Quorvex configuration", diag.sharing ? "but" : "and");
  rputs("\r\n\r\n");
  // The detailed test runs only when the start-up detection found locking to work.
  if (diag.sharing) sharingtest();
}

}  // namespace

void openfiletest() {
  std::vector<int> handles;
  std::vector<std::string> names;
  bool ok = false;
  {
    proc::SignalHold hold;
    for (int k = 0;; k++) {
      char name[16];
      std::snprintf(name, sizeof name, "$$%d$$", k);
      int h = dos::create(name, 0);
      if (h < 0) {
        // Success needs at least one created file and error code 4 from the failing create; any
        // other error, or no file at all, counts as failure.
        ok = !handles.empty() && dos::lasterror().code == 4;
        break;
      }
      handles.push_back(h);
      names.push_back(name);
    }
    // Files are closed and removed in reverse order inside the hold, before anything is written to
    // the report.
    for (size_t i = handles.size(); i-- > 0;) {
      dos::close(handles[i]);
      dos::remove(names[i].c_str());
    }
  }
  if (!ok) {
    rputs("Error creating files for OPEN-FILE test\r\n\r\n");
    return;
  }
  // The counts assume consecutive handle numbers. With a limit of 20 and handles 5 to 19, k is 15
  // and h is 19, giving 5 open and a maximum of 20.
  int k = int(handles.size());
  int h = handles.back();
  rprintf("Files:\r\nCurrent number of files open = %d\r\nMaximum number of open files (this process) = %d\r\n",
          h - k + 1, h + 1);
  // A last handle below 19 means fewer than 20 files; a limit of 15 gives h = 14, which adds the
  // recommendation.
  if (h < 19)
    rputs("It is recommended that you set FILES=20 for a stanalone system=\r\n"
          "or FILES=32 if you are running a network or multi-tasker\r\n");
  rputs("\r\n");
}

void systemchecks() {
  rheading("Analysis Section");
  diskcheck();
  screencheck();
  environmentcheck();
  processorcheck();
  doscheck();
  sharingcheck();
  // The node-number error goes between the sharing lines and the modem test.
  if (mainconfig.network && mainconfig.nodenumber == 0)
    rputs("Error:  Quorvex is set up as a network but the Node Number is set to 0\r\n\r\n");
  modemtest();
  openfiletest();
}
