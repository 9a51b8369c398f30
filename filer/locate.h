/// Finding files and text: inside the DIR file being edited (Alt-L, Alt-Z,
/// Alt-A), across every DIR file of the board and across every download path,
/// and the scrolling result window `listline` that pauses every 20 lines.
#pragma once
#include <cstdint>

// Search state kept for the whole run, so each search offers the last entry.
struct LocateState {
  char searchspec[27] = "";
  char searchtext[27] = "";
  uint8_t lastsearch = 0;  // 0 file specification, 1 text
  uint16_t listcount = 0;  // lines shown by listline since the last pause
  bool aborted = false;    // Esc at a pause or while a search reads
  bool searching = false;  // a board-wide search: it pauses even in non-stop mode
};
extern LocateState locate;

// In the listing of the line store, from the line after top + row; on a
// match the line becomes the top line with row 0. Returns 1 when found.
int findspecinlisting(int ask, int* top, int* row);
int findtextinlisting(int ask, int* top, int* row);
// Alt-A: the search lastsearch names, without asking.
int repeatsearch(int* top, int* row);

// The candidate name of a specification search and the text of a text search.
bool specmatches(const char* spec, const char* candidate);
bool textmatches(const char* uppertext, const char* line);

void listline(const char* text, int attr);
void locateindirs(int textvariant);
void locateondisk();
