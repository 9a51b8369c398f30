// The colour chooser: a sample DIR file painted in the colorizer's colours,
// a cursor to pick a region and a palette to give its role a new colour.
#include "filer/colorchooser.h"

#include <iterator>

#include "filer/defaults.h"
#include "lib/colorpick.h"
#include "lib/colors.h"
#include "lib/field.h"
#include "lib/screen.h"

// Shared with editsample: fillrolemap writes rolemap here and the editor reads it to know which
// colour role the cell under the cursor shows.
ChooserState chooser;

// Rectangles are inclusive left, top, right, bottom screen cells. Rows 11 and 12 of the date
// column get their own roles so DELETED and OFF-LINE show their colours, and row 20 repeats the
// entry columns for the last file line.
const ColorRect colorregions[NUMCOLORREGIONS] = {
    {1, 1, 78, 4, CR_HEADING},   {1, 5, 12, 14, CR_NAME},      {14, 5, 21, 14, CR_SIZE},
    {24, 5, 31, 10, CR_DATE},    {34, 5, 78, 14, CR_DESCRIPTION}, {24, 11, 31, 11, CR_DELETED},
    {24, 12, 31, 12, CR_OFFLINE}, {24, 13, 31, 14, CR_DATE},   {1, 15, 78, 15, CR_SECONDARY},
    {1, 16, 78, 19, CR_TEXT},    {1, 20, 12, 20, CR_NAME},     {14, 20, 21, 20, CR_SIZE},
    {24, 20, 31, 20, CR_DATE},   {34, 20, 78, 20, CR_DESCRIPTION}, {1, 21, 78, 23, CR_SECONDARY},
};

namespace {

// Each row is placed at its column and row so that its columns fall inside the matching
// colorregions rectangles.
const ScreenText SAMPLE[] = {
    {1, 1, "Sample DIR File illustrating color selections", 0},
    {1, 3, "Filename       Size      Date    Description of File Contents", 0},
    {1, 4, "============ ========  ========  =============================================", 0},
    {1, 5, "ARC2.ARC        34816  03-12-88  OS/2 FILE ARCHIVE UTILITY - .EXE FILE ONLY", 0},
    {1, 6, "CLE.ARC         40173  11-15-87  Command line editor for DOS & OS/2", 0},
    {1, 7, "DEOS2.ARC       22272  03-22-88  Dos-edit for OS/2 prot. mode", 0},
    {1, 8, "ENC.ARC         23168  07-13-88  OS/2 - DOS ENCRYPTION UTILITY", 0},
    {1, 9, "FINDSTR2.ARC    29696  03-12-88  OS/2 FIND STRING UTILITY - .EXE FILE ONLY", 0},
    {1, 10, "FSB.ARC         29696  07-23-88  OS/2 File System Browser", 0},
    {1, 11, "HEXDISP.ARC     30220  DELETED   Duplicate file - deleted", 0},
    {1, 12, "LF37-OS2.ARC    28672  OFF-LINE  Moved off-line - ask sysop to download", 0},
    {1, 13, "LOGICOMM.ARC    48128  07-23-88  OS/2 communications program", 0},
    {1, 14, "LS_OS2.ARC      21504  06-04-88  Unix-like dir lister, OS/2 protected mode !!", 0},
    {2, 15, "| secondary text attached to the LS_OS2.ARC file", 0},
    {1, 17, "A text line in the middle of the DIR file (possibly used for sub-titles)", 0},
    {1, 18, "------------------------------------------------------------------------", 0},
    {1, 20, "OS2.ARC          1280  06-15-88  Some small useful os/2 utils, pid, killproc", 0},
    {2, 21, "| 1st line of secondary text attached to the OS2.ARC file", 0},
    {2, 22, "| 2nd line of secondary text attached to the OS2.ARC file", 0},
    {2, 23, "| 3rd line of secondary text attached to the OS2.ARC file", 0},
};

// Called back by editsample with the role under the cursor. pickcolor opens on the current working
// colour; a negative result, as from Esc, keeps it. The repaint happens either way, so the screen
// matches the working defaults.
void palette(int role) {
  int chosen = pickcolor(defaults.work.dircolors[role], 8, false, 0);
  if (chosen >= 0) defaults.work.dircolors[role] = uint16_t(chosen);
  paintregions();
}

}  // namespace

void fillrolemap() { maproles(colorregions, NUMCOLORREGIONS, chooser.rolemap); }

void paintregions() {
  for (const ColorRect& r : colorregions)
    colorwindow(r.left, r.top, r.right, r.bottom, defaults.work.dircolors[r.role]);
}

// The sample, the role map and the paint must all be in place before editsample, which reads
// rolemap for every cursor move.
void choosecolors() {
  clearwindow(1, 1, 78, 23, 0);
  putsampletext(SAMPLE, int(std::size(SAMPLE)));
  fillrolemap();
  paintregions();
  editsample(chooser.rolemap, palette, 65);
  // Whatever the answer, the chooser ends; unsaved colours stay in use.
  leavedefaults();
  // leavedefaults sets FE_ESC on Yes or Abort; clearing it keeps that exit from reaching whatever
  // screen runs next.
  fieldexit = FE_NONE;
}
