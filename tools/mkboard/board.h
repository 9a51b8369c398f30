/// The sample board generator: a complete, realistic board under one host
/// folder that becomes drive C:, with the board's home in C:\QVX. Everything
/// the four programs read is written, from the same field tables and record
/// layouts the programs read with, and the same options and seed always give
/// the same board byte for byte.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "config/conference.h"
#include "config/listfiles.h"
#include "config/mainconfig.h"
#include "tools/mkboard/dosdate.h"

struct BoardOptions {
  std::string root;           // host folder that becomes drive C:
  int conferences = 3;        // besides the main board, 0-40
  int dirs = 4;               // DIRs per conference
  int entries = 30;           // file entries per DIR
  int users = 200;
  int nodes = 8;
  uint64_t seed = 1;
  Ymd today = {2026, 12, 12}; // the board's "today" (qvx-mkboard: the real date unless given)
  int diskfiles = -1;         // entries per DIR that get a file on disk; -1 all
  bool ziptool = true;        // use the system's zip program when it is there
};

// What was written, for the summary and for reading it back in tests.
struct BoardSummary {
  MainConfig config;                          // as written (conftable unset)
  std::vector<ConferenceEntry> conferences;   // main board first
  std::vector<std::vector<DirListRecord>> dirlists;
  std::vector<std::vector<std::string>> dlpaths;
  std::vector<std::vector<BltListRecord>> bulletins;
  std::vector<std::vector<ScriptListRecord>> scripts;
  std::vector<std::vector<std::string>> doors;
  long entries = 0;        // file entries in all DIR files
  long diskfiles = 0;      // files written into download directories
  long archives = 0;       // of them real ZIP and ARC archives
  long zipsbytool = 0;     // ZIP archives made by the system's zip program
  long users = 0;
  long indexed = 0;        // users reachable through the name indexes
  int nodes = 0;
};

// DOS path on the board's C: drive to the host path under root.
std::string hostpath(const std::string& root, const std::string& dospath);

// Writes the board. 0, or -1 with a message in error.
int makeboard(const BoardOptions& options, BoardSummary* summary, std::string* error);
