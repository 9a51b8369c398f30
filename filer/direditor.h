/// The DIR file editor: the full-screen editor of one DIR file held in the
/// line store, and the two steps of the edit cycle that prepare what it
/// shows (entries whose file is missing, files on disk that are not listed).
#pragma once
#include <cstdint>

struct DirLine;

// Rows of the listing window and the editor's exit-key codes.
constexpr int EDITORROWS = 15;
enum : int {
  EK_INFO = 10, EK_UPPER = 11, EK_LOWER = 12, EK_TOTEXT = 13, EK_TOFILE = 14,
  EK_REMOVE = 15, EK_COPY = 16, EK_DELETE = 17, EK_AGAIN = 18, EK_DELLINE = 19,
  EK_SPACE = 20, EK_INSLINE = 21, EK_LOCFILE = 22, EK_PROCESS = 23, EK_SORT = 24,
  EK_VIEW = 25, EK_LOCTEXT = 26,
};

// What the editor leaves for processing, and the search of the download paths.
struct DirEditorState {
  // Line range into whose text a "|" was newly typed; barfirst FFFFh: none.
  uint16_t barfirst = 0xFFFF;
  uint16_t barlast = 0;
  // Full path of the file searchdlpaths found last.
  char foundpath[1024] = "";
  // The top line and cursor row of the running editor.
  int top = 0;
  int row = 0;
  int field = 0;
};
extern DirEditorState direditor;

// Whether a file entry with exactly this current name is in the store.
bool findlisted(const char* filename);

// The editor's own steps.
void insertline(uint32_t index);
void deleteline(uint32_t index);
void texttofile(uint32_t index, int conf, int dir);
void filetotext(uint32_t index);
int checkconf(int number);
int checkdir(int conf, int number);
void showlines(uint32_t top);

// One listed line as the editor shows it (80 characters and a NUL).
char* editorlinetext(const DirLine& line, char* dest81);

int verifydirfiles(char mode, const char* subdir, const char* dlpathlist);
int addunlisted(const char* subdir, int conf, int dir);
int searchdlpaths(const char* filename);
// The editor screen.
int editdirfile(const char* description, const char* subdir, const char* dlpathlist, int conf, int dir);
