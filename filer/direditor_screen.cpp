// The DIR file editor's screen and key loop: fifteen lines of the store, one
// field edited in place at a time, and the keys of the help rows.
#include <cstdio>
#include <cstring>

#include "config/datafile.h"
#include "filer/dircount.h"
#include "filer/direditor.h"
#include "filer/direntry.h"
#include "filer/dirline.h"
#include "filer/dirlst_editor.h"
#include "filer/filer.h"
#include "filer/freespace.h"
#include "filer/locate.h"
#include "filer/sortorder.h"
#include "filer/viewarchive.h"
#include "lib/colors.h"
#include "lib/field.h"
#include "lib/fileutil.h"
#include "lib/keyboard.h"
#include "lib/listmove.h"
#include "lib/notice.h"
#include "lib/scale.h"
#include "lib/screen.h"
#include "lib/virtual.h"
#include "platform/keys.h"

namespace {

// Screen row of the first listing line. The listing fills FIRSTROW to FIRSTROW+EDITORROWS-1,
// between the rules that drawfixed puts on rows 4 and 20.
constexpr int FIRSTROW = 5;
// Columns of a listing row and width of the text-line field. A stored line longer than this keeps
// its tail through edittextline.
constexpr int TEXTWIDTH = 78;

// Allowed characters of the entry fields.
const CharSet cs_conf[] = {4, 0, '0', '9', 'X'};
// In each set the first number counts the entries after it: 3 here, 4 in cs_conf, 20 in cs_name,
// 19 in cs_date.
const CharSet cs_digits[] = {3, 0, '0', '9'};
const CharSet cs_name[] = {20, 0, '0', '9', 0, 0x40, 0x5B, '!', '#', '$', '%', '(', ')', '-', '.',
                           ']', '{', '}', '~', '^', '_'};
// Besides digits and separators, its letters cover the words DELETED and OFF-LINE that DIR lines
// hold in place of a date.
const CharSet cs_date[] = {19, 0, '0', '9', '-', '/', ' ', 'O', 'F', 'L', 'I', 'N', 'E', 'A', 'R',
                           'C', 'H', 'V', 'D', 'T'};

// Pairs a key with the code the loop in editdirfile then finds in fieldexit. Every pair is
// registered with setexitkey before the first field opens and cleared when the editor ends.
struct EditorKey {
  int scancode;
  int code;
};
// Numbers without a K_ name are scan codes, each marked with its Alt key. There are 17 pairs, the
// count the cleanup at the end of editdirfile clears.
const EditorKey editorkeys[] = {
    {keys::K_F2, EK_INFO},     {keys::K_F3, EK_UPPER},    {keys::K_F4, EK_LOWER},
    {keys::K_F5, EK_TOTEXT},   {keys::K_F6, EK_TOFILE},   {keys::K_F7, EK_REMOVE},
    {keys::K_F8, EK_COPY},     {keys::K_F9, EK_DELETE},   {30, EK_AGAIN},  // Alt-A
    {32, EK_DELLINE},  // Alt-D
    {33, EK_SPACE},    // Alt-F
    {23, EK_INSLINE},  // Alt-I
    {38, EK_LOCFILE},  // Alt-L
    {25, EK_PROCESS},  // Alt-P
    {31, EK_SORT},     // Alt-S
    {47, EK_VIEW},     // Alt-V
    {44, EK_LOCTEXT},  // Alt-Z
};

// Drawn unchanged on rows 21 to 23, below the lower rule.
const char* const KEYHELP[3] = {
    " F2=Info         F7=Remove(0)  ESC=Exit     Alt-L=Loc File  Alt-V=View File   ",
    " F3/F4=Up/Lower  F8=Copy Only  Alt-F=Space  Alt-Z=Loc Text  Alt-I=Insert Line ",
    " F5/F6=Text/File F9=Delete     F10=Undo     Alt-A=Again     Alt-D=Delete Line ",
};

// State of one editdirfile call, reset at its start. modified decides whether ESC asks before
// leaving.
struct EditorScreen {
  const char* description = "";
  bool modified = false;
};
EditorScreen screen;

// Character for column 1 of an entry row. Any other mark value shows a blank.
char markchar(uint16_t mark) {
  switch (mark) {
    case MARK_DELETE: return 'D';
    case MARK_COPY: return 'C';
    case MARK_REMOVE: return 'Z';
    default: return ' ';
  }
}

// Character for column 2 of an entry row. Any other status value shows a blank.
char statuschar(uint16_t status) {
  switch (status) {
    case DISK_UNLISTED: return 'D';
    case DISK_MISSING: return 'L';
    default: return ' ';
  }
}

// A rule across columns 1 to 78, made of TEXTWIDTH copies of one character.
void hline(int row) {
  char line[TEXTWIDTH + 1];
  memset(line, 0xC4, TEXTWIDTH);
  line[TEXTWIDTH] = 0;
  printxy(1, row, line, clr(0));
}

// Everything that stays put while lines are edited. redrawall repaints it in full after another
// screen has covered it.
void drawfixed() {
  clearscreenattr(clr(0));
  screenframe("Edit DIR File", "");
  printxy(2, 3, "Cnf Dir  File Name      Date    Description", clr(10));
  char desc[TEXTWIDTH + 1];
  // snprintf cuts a description longer than 78 characters, so the column computed below never
  // falls under 1.
  snprintf(desc, sizeof desc, "%s", screen.description);
  int len = int(strlen(desc));
  // Right-aligned to end in column 78. Example: "Games and such" has 14 characters, so it starts
  // at 79 - 14 = 65.
  if (len > 0) printxy(79 - len, 3, desc, clr(2));
  hline(4);
  hline(20);
  for (int k = 0; k < 3; k++) printxy(1, 21 + k, KEYHELP[k], clr(14));
}

// Shows the entry's size inside the lower rule from column 18. For other lines it redraws that
// stretch of rule so an earlier size does not linger.
void showsize(const DirLine& rec) {
  if (rec.kind == LINE_FILE) {
    char text[24];
    // %8lld is only a minimum width. 1200 shows as "size:    1200", while 3000000000 takes all ten
    // of its digits.
    snprintf(text, sizeof text, "\xB4size:%8lld\xC3", static_cast<long long>(rec.file.size));
    printxy(18, 20, text, clr(0));
  } else {
    // Fifteen rule cells cover the space the size text normally takes.
    char line[16];
    memset(line, 0xC4, 15);
    line[15] = 0;
    printxy(18, 20, line, clr(0));
  }
}

// Repaints the mark and status columns in their own color over what showrow drew.
void showmarks(const DirLine& rec, int row) {
  char text[3] = {markchar(rec.file.mark), statuschar(rec.file.diskstatus), 0};
  printxy(1, row, text, clr(20));
}

// Text and secondary lines use color 13. Entries use color 11 and then get their mark columns
// recolored.
void showrow(const DirLine& rec, int row) {
  char text[81];
  editorlinetext(rec, text);
  printxy(1, row, text, clr(rec.kind == LINE_FILE ? 11 : 13));
  if (rec.kind == LINE_FILE) showmarks(rec, row);
}

// Secondary and plain lines keep their text in different members. copystring bounds the copy to
// DIRLINE_TEXTSIZE.
void settext(DirLine& rec, const char* text) {
  char* dest = rec.kind == LINE_SECONDARY ? rec.secondary.text : rec.plain.text;
  copystring(dest, DIRLINE_TEXTSIZE, text);
}

const char* textof(const DirLine& rec) {
  return rec.kind == LINE_SECONDARY ? rec.secondary.text : rec.plain.text;
}

// One field edited in place; the field's text (width characters) comes
// back in result.
int runfield(int col, int row, int width, const char* initial, char* result,
             const CharSet* allowed, int upper, int helppage) {
  // No prompt text is passed. The field starts from initial and may be left by any registered exit
  // key, which the caller reads from fieldexit.
  return askfield(col, row, width, nullptr, initial, result, allowed, upper, 1, helppage);
}

void widenbar(uint32_t index) {
  uint16_t i = index > 0xFFFE ? uint16_t(0xFFFE) : uint16_t(index);
  if (direditor.barfirst == 0xFFFF || i < direditor.barfirst) direditor.barfirst = i;
  if (i > direditor.barlast) direditor.barlast = i;
}

// A text or secondary line; returns whether its text changed.
bool edittextline(DirLine& rec, uint32_t index, int row) {
  showsize(rec);
  // The old text is kept whole because the field hands back only its first 78 characters.
  char old[DIRLINE_TEXTSIZE];
  snprintf(old, sizeof old, "%s", textof(rec));
  char result[TEXTWIDTH + 1];
  runfield(1, row, TEXTWIDTH, old, result, cs_any, 0, 351);
  // The part of a long line beyond the field stays as it was.
  char text[DIRLINE_TEXTSIZE + TEXTWIDTH];
  // Example: a 101-character line comes back as the 78 edited characters followed by the old
  // characters 79 to 101.
  snprintf(text, sizeof text, "%s%s", result, strlen(old) > TEXTWIDTH ? old + TEXTWIDTH : "");
  // Trailing blanks are cut even when nothing was typed. A line stored with trailing blanks
  // therefore counts as changed once the cursor has been in it.
  trimtrail(text, ' ');
  // The joined text is bounded to DIRLINE_PIECE before the comparison.
  text[DIRLINE_PIECE] = 0;
  if (strcmp(text, old) == 0) return false;
  // Only a bar that the old text lacked widens the range. Adding one more bar to a line that
  // already has one leaves the range alone.
  if (strchr(text, '|') && !strchr(old, '|')) widenbar(index);
  settext(rec, text);
  return true;
}

// Column 3, two characters. A number is checked by checkconf and asked again while it is refused;
// 'X' moves the entry off line.
bool editconf(DirFileEntry& f, int row) {
  char shown[8], result[8];
  // The off-line conference shows as X.
  if (f.conf == OFFLINE_CONF)
    snprintf(shown, sizeof shown, "X");
  else
    snprintf(shown, sizeof shown, "%2d", f.conf);
  for (;;) {
    runfield(3, row, 2, shown, result, cs_conf, 1, 346);
    // Leading blanks are skipped before the test for X, because the value is shown right-aligned,
    // as " 1".
    char* p = result;
    while (*p == ' ') p++;
    if (*p == 'X') {
      // Going off line also forces DIR 0, so the entry counts as changed if either value differs.
      bool changed = f.conf != OFFLINE_CONF || f.dir != 0;
      f.conf = OFFLINE_CONF;
      f.dir = 0;
      // "X    0" fills both the conference and the DIR columns.
      printxy(3, row, "X    0", clr(11));
      return changed;
    }
    // The typed number is shown before it is checked, so a refused number stays visible while
    // checkconf reports it.
    int n = int(decimalvalue(result));
    char text[8];
    snprintf(text, sizeof text, "%2d", n);
    printxy(3, row, text, clr(11));
    // On refusal the field opens again, starting from the original value still in shown.
    if (checkconf(n) != 0) continue;
    bool changed = f.conf != n;
    f.conf = uint8_t(n);
    return changed;
  }
}

// Column 6, three digits. The number is checked by checkdir against the entry's conference, which
// editconf may already have changed.
bool editdir(DirFileEntry& f, int row) {
  char shown[8], result[8];
  snprintf(shown, sizeof shown, "%3d", f.dir);
  for (;;) {
    runfield(6, row, 3, shown, result, cs_digits, 0, 347);
    int n = int(decimalvalue(result));
    char text[8];
    snprintf(text, sizeof text, "%3d", n);
    printxy(6, row, text, clr(11));
    if (checkdir(f.conf, n) != 0) continue;
    bool changed = f.dir != n;
    f.dir = uint16_t(n);
    return changed;
  }
}

// Column 10, twelve characters, upper-cased as typed. An empty result beeps and asks again.
bool editname(DirFileEntry& f, int row) {
  char result[16];
  for (;;) {
    runfield(10, row, 12, f.name, result, cs_name, 1, 348);
    trimtrail(result, ' ');
    // A blank at the start or no name at all would turn the entry into a
    // text line when the file is read again.
    trimlead(result, ' ');
    if (result[0]) break;
    beep();
  }
  char text[16];
  // Padded to 12 so a shorter name wipes the old one off the screen.
  snprintf(text, sizeof text, "%-12s", result);
  printxy(10, row, text, clr(11));
  if (strcmp(result, f.name) == 0) return false;
  // %.12s holds the stored name to 12 characters.
  snprintf(f.name, sizeof f.name, "%.12s", result);
  return true;
}

// Column 24, eight characters. parsedirdate returns 0 for a date it cannot read, which beeps and
// asks again.
bool editdate(DirFileEntry& f, int row) {
  char shown[9], result[12];
  formatdirdate(f.date, shown);
  uint16_t date;
  for (;;) {
    runfield(24, row, 8, shown, result, cs_date, 1, 349);
    date = parsedirdate(result);
    if (date != 0) break;
    beep();
  }
  if (date == f.date) return false;
  f.date = date;
  // Redrawn in the form formatdirdate gives: "1-2-90" typed shows as "01-02-90".
  formatdirdate(f.date, shown);
  printxy(24, row, shown, clr(11));
  return true;
}

// Column 34, 45 characters of any text. Trailing blanks are cut before comparing, so padding alone
// is no change.
bool editdescription(DirFileEntry& f, int row) {
  char result[48];
  runfield(34, row, 45, f.description, result, cs_any, 0, 350);
  trimtrail(result, ' ');
  if (strcmp(result, f.description) == 0) return false;
  snprintf(f.description, sizeof f.description, "%.45s", result);
  return true;
}

// direditor.field picks the column: 0 conference, 1 DIR, 2 name, 3 date, and any higher value the
// description.
bool editfileentry(DirLine& rec, int row) {
  showsize(rec);
  showmarks(rec, row);
  DirFileEntry& f = rec.file;
  switch (direditor.field) {
    case 0: return editconf(f, row);
    case 1: return editdir(f, row);
    case 2: return editname(f, row);
    case 3: return editdate(f, row);
    default: return editdescription(f, row);
  }
}

// Changes only ASCII letters, by 32. On an entry only the name (field 2) or the description (field
// 4) is changed; in the other fields the key changes nothing.
void casechange(DirLine& rec, bool upper) {
  auto apply = [upper](char* s) {
    for (; *s; s++) {
      if (upper && *s >= 'a' && *s <= 'z') *s = char(*s - 32);
      if (!upper && *s >= 'A' && *s <= 'Z') *s = char(*s + 32);
    }
  };
  if (rec.kind != LINE_FILE)
    apply(rec.kind == LINE_SECONDARY ? rec.secondary.text : rec.plain.text);
  else if (direditor.field == 2)
    apply(rec.file.name);
  else if (direditor.field == 4)
    apply(rec.file.description);
}

// ESC with changes: 'Y' save, 'N' go on editing, 'A' leave without saving.
char askexit() {
  static const CharSet yna[] = {3, 'Y', 'N', 'A'};
  char answer = ask({{18, "Exit DIR File Editor", clr(2)}}, 20,
                    "Save the changes made (Yes; No-resume edit; Abort-exit, no save)", 'Y', yna);
  // Zero, which the test for ESC in the question shows, counts as 'N', so editing goes on.
  return answer ? answer : 'N';
}

void moveup() {
  if (direditor.row > 0)
    direditor.row--;
  else if (direditor.top > 0)
    direditor.top--;
}

// Has no end check. Its one caller uses it only after insertline has added a line, so the line
// below exists.
void movedown() {
  if (direditor.row < EDITORROWS - 1)
    direditor.row++;
  else
    direditor.top++;
}

// Full repaint, used after another screen has covered the editor.
void redrawall() {
  drawfixed();
  showlines(uint32_t(direditor.top));
  setcursorshape(1);
  drawkeystatus();
}

}  // namespace

// Fills dest81 (81 bytes) with the 78-column row shown for a line. An entry row is: mark, status,
// conference in 2, blank, DIR in 3, blank, name in 12, two blanks, date in 8, two blanks,
// description in 45. That adds up to 78. The conference and DIR are taken modulo 100 and 1000, so
// no value widens its column.
char* editorlinetext(const DirLine& line, char* dest81) {
  if (line.kind != LINE_FILE) {
    // A text line is padded or cut to exactly 78 columns.
    snprintf(dest81, 81, "%-*.*s", TEXTWIDTH, TEXTWIDTH, textof(line));
    return dest81;
  }
  const DirFileEntry& f = line.file;
  char conf[4], date[9];
  if (f.conf == OFFLINE_CONF)
    snprintf(conf, sizeof conf, "X ");
  else
    snprintf(conf, sizeof conf, "%2d", f.conf % 100);
  formatdirdate(f.date, date);
  snprintf(dest81, 81, "%c%c%s %3d %-12.12s  %-8s  %-45.45s", markchar(f.mark),
           statuschar(f.diskstatus), conf, f.dir % 1000, f.name, date, f.description);
  return dest81;
}

// Draws up to EDITORROWS lines, starting at index top. Rows past the end, or rows whose read
// fails, stay blank after the clear.
void showlines(uint32_t top) {
  clearwindow(1, FIRSTROW, TEXTWIDTH, FIRSTROW + EDITORROWS - 1, clr(0));
  DirLine rec;
  for (uint32_t k = 0; k < EDITORROWS && top + k < filer.linecount; k++)
    if (vread(top + k, &rec) == 0) showrow(rec, FIRSTROW + int(k));
}

// Runs the editor over the lines already in the virtual store. It returns 1 to save or process and
// 0 to leave without saving. conf and dir go to the DIR.LST editor and to lines that F6 turns into
// entries.
int editdirfile(const char* description, const char* subdir, const char* dlpathlist, int conf,
                int dir) {
  (void)subdir;
  (void)dlpathlist;
  // An empty store gets one empty text line so the cursor always has a line. If that line cannot
  // be stored, the editor returns 0 at once.
  if (filer.linecount == 0) {
    DirLine empty;
    memset(&empty, 0, sizeof empty);
    empty.kind = LINE_TEXT;
    if (vstore(0, &empty) != 0) return 0;
    filer.linecount = 1;
  }
  screen = EditorScreen{};
  screen.description = description ? description : "";
  // Starts with an empty bar range, so widenbar sees only lines that gain bars in this session.
  direditor.barfirst = 0xFFFF;
  direditor.barlast = 0;
  direditor.top = direditor.row = direditor.field = 0;
  // The keys are registered before the first field is opened.
  for (const EditorKey& k : editorkeys) setexitkey(k.scancode, k.code);
  redrawall();

  int result = -1;
  // Each pass opens one field of the current line. The key that ended the field, found in
  // fieldexit, decides what happens next. result stays -1 until a way out is chosen.
  while (result < 0) {
    uint32_t i = uint32_t(direditor.top + direditor.row);
    int row = FIRSTROW + direditor.row;
    DirLine rec;
    // A line that cannot be read is edited as an empty text line.
    if (vread(i, &rec) != 0) {
      memset(&rec, 0, sizeof rec);
      rec.kind = LINE_TEXT;
    }
    showscale(long(i), long(filer.linecount) - 1);
    // Cut to the title row: counts beyond five digits must not run into the frame.
    char pos[20];
    snprintf(pos, sizeof pos, "Line %5u of %5u", unsigned(i + 1), unsigned(filer.linecount));
    printxy(60, 1, pos, clr(2));

    // A change is written to the store at once, before the exit key is handled. Every later step
    // therefore works on the edited line.
    bool changed = rec.kind == LINE_FILE ? editfileentry(rec, row) : edittextline(rec, i, row);
    if (changed) {
      vwrite(i, &rec);
      screen.modified = true;
    }

    bool redisplay = false;
    // Entries have fields 0 to 4; other lines have only field 0. listmove uses this to decide
    // where ENTER and TAB go.
    int lastfield = rec.kind == LINE_FILE ? 4 : 0;
    switch (fieldexit) {
      case FE_ESC:
        // Without changes, ESC leaves with 0. With changes, 'Y' saves (1) and 'A' leaves without
        // saving (0). Any other answer keeps result at -1, so the loop resumes.
        if (!screen.modified) {
          result = 0;
        } else {
          char answer = askexit();
          if (answer == 'Y') result = 1;
          if (answer == 'A') result = 0;
        }
        break;
      case EK_INFO:
        // The DIR.LST editor takes the whole screen. Afterwards the counts are refreshed and the
        // editor is redrawn.
        editdirlst(conf, 1);
        countalldirs();
        redrawall();
        break;
      case EK_UPPER:
      case EK_LOWER:
        // The line is written and marked modified even if no letter changed.
        casechange(rec, fieldexit == EK_UPPER);
        vwrite(i, &rec);
        showrow(rec, row);
        screen.modified = true;
        break;
      case EK_TOTEXT:
        filetotext(i);
        redisplay = true;
        screen.modified = true;
        break;
      case EK_TOFILE:
        texttofile(i, conf, dir);
        redisplay = true;
        screen.modified = true;
        break;
      // These keys need an entry; on any other line they beep.
      case EK_REMOVE:
      case EK_COPY:
      case EK_DELETE:
        if (rec.kind != LINE_FILE) {
          beep();
          break;
        }
        if (fieldexit == EK_REMOVE) {
          // F7 toggles the remove mark. Setting it puts DATE_DELETED in the date; clearing it
          // restores origdate. Example: "F7 F8" ends with the copy mark but the date still
          // DELETED, because the copy mark leaves the date alone.
          if (rec.file.mark == MARK_REMOVE) {
            rec.file.mark = MARK_NONE;
            rec.file.date = rec.file.origdate;
          } else {
            rec.file.mark = MARK_REMOVE;
            rec.file.date = DATE_DELETED;
          }
        } else {
          // F8 and F9 toggle their own mark and replace any other mark.
          uint16_t mark = fieldexit == EK_COPY ? MARK_COPY : MARK_DELETE;
          rec.file.mark = rec.file.mark == mark ? uint16_t(MARK_NONE) : mark;
        }
        vwrite(i, &rec);
        showrow(rec, row);
        screen.modified = true;
        break;
      case EK_AGAIN:
        redisplay = repeatsearch(&direditor.top, &direditor.row) != 0;
        break;
      case EK_DELLINE:
        // The last remaining line is never deleted.
        if (filer.linecount <= 1) {
          beep();
          break;
        }
        deleteline(i);
        // When the deleted line was the last one, i now lies past the end, so the cursor moves up.
        if (i > filer.linecount - 1) moveup();
        redisplay = true;
        screen.modified = true;
        break;
      case EK_SPACE:
        freespace();
        break;
      case EK_INSLINE: {
        uint32_t before = filer.linecount;
        insertline(i);
        // The cursor follows the new line only when insertline really added one.
        if (filer.linecount > before) {
          movedown();
          screen.modified = true;
        }
        redisplay = true;
        break;
      }
      case EK_LOCFILE:
        redisplay = findspecinlisting(1, &direditor.top, &direditor.row) != 0;
        break;
      case EK_PROCESS:
        result = 1;
        break;
      case EK_SORT:
        if (inmemorysort() == -1) {
          // The new order lives in the store only: leaving without saving
          // it must ask, as for any other change.
          screen.modified = true;
          // The sort has written over the listing rows; draw the whole screen.
          direditor.top = direditor.row = 0;
          redrawall();
        }
        break;
      case EK_VIEW:
        viewentry(rec, subdir, dlpathlist);
        break;
      case EK_LOCTEXT:
        redisplay = findtextinlisting(1, &direditor.top, &direditor.row) != 0;
        break;
      default:
        redisplay = listmove(&direditor.row, &direditor.top, &direditor.field,
                             int(filer.linecount), lastfield, EDITORROWS) != 0;
        break;
    }
    // Nothing is redrawn once a way out has been chosen.
    if (result < 0 && redisplay) showlines(uint32_t(direditor.top));
  }
  // Clears the first 17 slots, as many as editorkeys has, so the editor's keys no longer end
  // fields after it returns.
  for (int k = 0; k < 17 && k < NUMEXITKEYS; k++) exitkeys[k] = ExitKey{0, 0};
  return result;
}
