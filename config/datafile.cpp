// Reading "quorvex.dat" and the conference data file.
#include "config/datafile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "config/listfileio.h"
#include "lib/colors.h"
#include "lib/fatal.h"
#include "lib/field.h"
#include "lib/fileutil.h"
#include "lib/notice.h"
#include "lib/screen.h"
#include "platform/terminal.h"

namespace {

// Ends the program with a message on a cleared screen, the terminal given back.
[[noreturn]] void stopwith(const char* text) {
  clearscreen();
  setcursor(0, 0);
  term::render();
  term::close();
  fputs(text, stdout);
  fflush(stdout);
  exit(1);
}

int askwithfield(char* name) {
  // An unattended run (a batch file from a scheduler) has nobody to type a
  // name: it says what is missing and goes on as ESC would.
  if (unattended()) {
    batcherrorf("Unable to open the Conference Data File %s", name);
    return FE_ESC;
  }
  char result[32] = {};
  askfield(15, 20, 31, "New path\\filename", name, result, cs_filename, 1, 0, 126);
  if (fieldexit != FE_ESC) copyfield(name, 32, result);
  return fieldexit;
}

// Opens the conference data file, asking for another name while it fails.
// 0, or -1 when the sysop gave up with ESC.
int openconferences(MainConfig* config, BufFile* file) {
  // An empty name opens nothing (it would name the current folder and give
  // an "Access denied" box first): the sysop is asked for one at once.
  auto named = [config] { return config->confdatafile[strspn(config->confdatafile, " ")] != 0; };
  while (!named() || bopen(config->confdatafile, OPEN_READ | SH_DENYNONE, file) != 0) {
    beep();
    openwindow(4, 14, 75, 22, clr(0), 1);
    printcenter(16, "Unable to open the Conference Data File", clr(2));
    printcenter(18, "Press ESC to continue or enter a new filename and path below", clr(13));
    int exit = askconffile(config->confdatafile);
    clearwindow(4, 14, 75, 22, 0);
    if (exit == FE_ESC) return -1;
    trimtrail(config->confdatafile, ' ');
  }
  return 0;
}

}  // namespace

int (*askconffile)(char* name) = askwithfield;

int readconfigline(BufFile* file, std::string* line) {
  if (readwholeline(file, line) != 0) {
    line->clear();
    return -1;
  }
  return 0;
}

void read140file(BufFile* file, MainConfig* config) {
  const ConfigField* fields = mainconfigfields();
  std::string line;
  for (int i = 1; i < MAINCONFIGLINES; i++) {
    readconfigline(file, &line);
    parsefield(fields[i], config, line.c_str());
    fixconfigline(i + 1, config);
  }
}

namespace {

// The conference table; -2 with the reason when the file cannot be used.
int loadconferences(MainConfig* config, std::string* why) {
  free(config->conftable);
  config->conftable = static_cast<ConferenceEntry*>(calloc(config->numconf + 1u, sizeof(ConferenceEntry)));
  if (!config->conftable) fatalerror(230, "datafile", "insufficient memory for conferences", "read140file");

  BufFile file = {};
  if (openconferences(config, &file) != 0) {
    config->numconf = 0;
    return 0;
  }
  const ConfigField* fields = conferencefields();
  std::string line;
  int blocks = 0;
  for (int c = 0; c <= config->numconf; c++) {
    if (readconfigline(&file, &line) != 0) break;
    ConferenceEntry* e = &config->conftable[c];
    parsefield(fields[0], e, line.c_str());
    if (c == 0 && strcmp(e->confname, MAINBOARDNAME) != 0) {
      if (e->confname[0] != 0) {
        bclose(&file);
        config->numconf = 0;
        *why = "QUORVEX.DAT is formatted for v14.0 however CNAMES is not!\nAborting...\n";
        return -2;
      }
      copyfield(e->confname, sizeof e->confname, MAINBOARDNAME);
    }
    for (int i = 1; i < CONFBLOCKLINES; i++) {
      readconfigline(&file, &line);
      parsefield(fields[i], e, line.c_str());
    }
    blocks++;
  }
  config->numconf = static_cast<uint8_t>(blocks > 0 ? blocks - 1 : 0);
  bclose(&file);
  return 0;
}

}  // namespace

void readconferences(MainConfig* config) {
  std::string why;
  if (loadconferences(config, &why) != 0) stopwith(why.c_str());
}

int readconfig(const char* version, int mode) {
  std::string why;
  int rc = loadconfig(version, mode, &why);
  if (rc == -3) fatalerror(319, "datafile", "unable to open", "quorvex.dat");
  if (rc == -2) stopwith(why.c_str());
  return rc;
}

int loadconfig(const char* version, int mode, std::string* why) {
  MainConfig* config = &mainconfig;
  freeconfig();
  BufFile file = {};
  if (bopen("quorvex.dat", OPEN_READ | SH_DENYNONE, &file) != 0) return fileerror.errcode == 2 ? -1 : -3;
  std::string line;
  readconfigline(&file, &line);
  parsefield(mainconfigfields()[0], config, line.c_str());
  if (!strstr(config->versionline, version)) {
    bclose(&file);
    *why = std::string("Quorvex Data : ") + config->versionline + "\nSearching for: " + version +
           "\nRun QvxSetup to convert.\n";
    return -2;
  }
  read140file(&file, config);
  bclose(&file);
  if (mode != CONFIG_MAINONLY && loadconferences(config, why) != 0) return -2;
  deriveusersnames(config);
  return 0;
}

void freeconfig() {
  free(mainconfig.conftable);
  memset(&mainconfig, 0, sizeof mainconfig);
}
