// The change list "changed.lst", its backups and undo, and the message log.
#include "filer/changelist.h"

ChangeListState changelist;
LogState processlog;

int openchangelist() { return -1; }
void closechangelist() {}
int addchangeline(const char*) { return -1; }
int addnoundomark() { return -1; }
int addchangeddir(const char*, int, const char*) { return -1; }
bool changelisted(const char*) { return false; }
int readchangelines(std::vector<std::string>*) { return -1; }
int readchangeddirs(std::vector<ChangedDir>*, bool*) { return -1; }
bool parsechangeddir(const std::string&, ChangedDir*) { return false; }
std::string backupname(const char*, int) { return ""; }
std::vector<std::string> backupnames(const std::vector<ChangedDir>&) { return {}; }
void logline(const char*, int) {}
void setloglinecount(int count) { processlog.linecount = count; }
int backupdirfile(const char*, int, const char*) { return -1; }
int restorechanges() { return -1; }
void undochanges() {}
