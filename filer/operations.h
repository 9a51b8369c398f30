/// The filer's operations as the menus and the edit cycle call them, each
/// implemented in the file named beside it.
#pragma once
#include <cstdint>

struct DirEntry;
struct DirLine;

// dirfile.cpp: read a DIR file into the line store.
int readdirfile(const char* path, int conf, int dir, int indicator);
// When the line store refused a record for want of memory and of a work
// file: says so, naming the DIR file (or folder) it was filled from.
void storefailed(const char* path);
// Physical lines in a DIR file (0 when it cannot be opened).
uint32_t dirfilelines(const char* path);

// activity.cpp: the growing row of glyphs during long operations.
void activitystart(char glyph, int showmemory, int period);
void activitystep();
void activityrestart(char glyph, int showmemory, int period);
void activityglyph(char glyph);

// direditor.cpp
int verifydirfiles(char mode, const char* subdir, const char* dlpathlist);
int addunlisted(const char* subdir, int conf, int dir);
int editdirfile(const char* description, const char* subdir, const char* dlpathlist, int conf, int dir);
int searchdlpaths(const char* filename);

// dirlst_editor.cpp
void editdirlst(int conf, int ask);

// locate.cpp
void listline(const char* text, int attr);
void locateindirs(int textvariant);
void locateondisk();

// process.cpp (mode 0 normal, 1 off-line)
enum { PROCESS_NORMAL = 0, PROCESS_OFFLINE = 1 };
int processmarked(const DirEntry& entry, const char* dlpathlist, int conf, int dir, int mode);
void undochanges();
int restorechanges();
void logline(const char* text, int attr);
void setloglinecount(int count);
int backupdirfile(const char* path, int sort, const char* description);
extern char dupchoice;  // the duplicate-check answer of the last processing run

// sortcolor.cpp
int changedpass();
void sortcolorizeall(int sort);
int inmemorysort();
int writedirfile(const char* path, int color);

// dupes.cpp
void checkdupes();

// defaults.cpp
int loaddefaults();
void editdefaults(int page);
void choosecolors();
void rampath(char* path);

// freespace.cpp: checkfreespace asks for a drive and shows its space;
// freespace is the editor's Alt-F entry to it.
void checkfreespace();
void freespace();
// Total and available bytes of a drive (letter A-Z); -1 for no such drive.
int drivespace(int letter, uint64_t* total, uint64_t* avail);

// fileslist.cpp, scanfiles.cpp
void createfileslist();
void scanfiles();
