/// Help screens: the paged help viewer behind F1, and the layout of the
/// indexed help file it reads (index of 6-byte entries, 41-byte titles,
/// 796-byte pages). The help compiler writes the same layout.
#pragma once
#include <cstdint>
#include <vector>

// File layout, little-endian. Page n (1-based) has its index entry at
// 6 * (n - 1): title offset (16 bits), page offset (32 bits).
constexpr int HELP_INDEXSIZE = 6;
constexpr int HELP_TITLESIZE = 41;   // 40 characters and a NUL
constexpr int HELP_TITLEMAX = 40;
constexpr int HELP_HEADERSIZE = 4;   // kind, page in topic, pages in topic, lines
constexpr int HELP_TEXTSIZE = 792;   // heading and body lines, each NUL-terminated
constexpr int HELP_PAGESIZE = HELP_HEADERSIZE + HELP_TEXTSIZE;
constexpr int HELP_MAXLINES = 10;
constexpr int HELP_LINEWIDTH = 65;   // heading and body lines are shown 65 wide
constexpr int HELP_SIGSIZE = 10;

// Page kinds: first of several, in between, last of several, single page.
constexpr uint8_t HELP_FIRST = 'F';
constexpr uint8_t HELP_MIDDLE = 'E';
constexpr uint8_t HELP_LAST = 'B';
constexpr uint8_t HELP_SINGLE = 'N';

struct HelpIndexEntry {
  uint16_t titleoffset;
  uint32_t pageoffset;
};

struct HelpPage {
  uint8_t kind;
  uint8_t pagenum;    // page within the topic, from 1
  uint8_t pagecount;  // pages of the topic
  uint8_t linecount;  // body lines, at most 10
  char text[HELP_TEXTSIZE];
};

inline void packhelpindex(const HelpIndexEntry& e, uint8_t* out6) {
  out6[0] = uint8_t(e.titleoffset);
  out6[1] = uint8_t(e.titleoffset >> 8);
  for (int i = 0; i < 4; i++) out6[2 + i] = uint8_t(e.pageoffset >> (8 * i));
}

inline HelpIndexEntry unpackhelpindex(const uint8_t* in6) {
  HelpIndexEntry e;
  e.titleoffset = uint16_t(in6[0] | in6[1] << 8);
  e.pageoffset = uint32_t(in6[2]) | uint32_t(in6[3]) << 8 | uint32_t(in6[4]) << 16 |
                 uint32_t(in6[5]) << 24;
  return e;
}

// Help state: the open help file (0 or less: help is off) and the page that
// F1 inside help leads to, set by the program.
struct HelpState {
  int handle = 0;  // HELP_INMEMORY: read whole from beside the program
  std::vector<uint8_t> image;
  int generalhelp = 0;
  int pages = 0;  // pages in the index (the titles begin where it ends)
};
extern HelpState helpstate;

// A help file beside the program in a folder no drive maps cannot be opened
// as a DOS file: it is read whole at start-up and served from memory.
constexpr int HELP_INMEMORY = 0x7FFF;

// Opens app.helpfile (a bare name not found where it is given is then looked
// for beside the running program) and checks its first 10 bytes against app.helpsignature;
// 0 when help is available, -1 when it is off (the wrong version is shown
// for three seconds). libinit calls it; closing is registered for exit.
int helpopen();
void helpclose();

// Shows page n and lets the user browse; page 0 or help off does nothing.
void help(int page);

// The viewer's two halves: drawing a page into the help window, and the
// page shown after a key on page n of the given kind (-1: ESC closes help;
// a move the page does not allow beeps and stays).
void drawhelppage(const char* title, const HelpPage& page);
int helpnext(int n, uint8_t kind, int key, int ext);

// Reads page n into title (41 bytes) and page; -1 when the file holds no
// such page. Unread parts stay zero.
int readhelppage(int page, char* title41, HelpPage* out);

// Static copies: text padded with blanks to width; text centred in width
// fill characters (a text of at least the width comes back unchanged).
char* padtext(const char* text, int width);
char* centertext(const char* text, int width, int fill);
