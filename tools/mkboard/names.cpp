// Word lists and the small grammar that turns them into board texts.
#include "tools/mkboard/names.h"

#include <cstdio>
#include <vector>

namespace {

// The board's subjects; each DIR title names one.
enum Theme {
  T_UTIL, T_GAME, T_COMM, T_GRAPH, T_PROG, T_TEXT, T_DOOR, T_BUSINESS, T_EDU, T_MUSIC,
  T_VIRUS, T_ARCHIVE, T_EDITOR, T_PICTURE, T_HAM, T_SCIENCE, T_ANY,
};

struct Product {
  const char* stem;
  const char* what;
  Theme theme;
  FileKind kind;
  int language;  // sources
};

const Product products[] = {
    {"PKZ", "archive utility", T_ARCHIVE, K_PROGRAM, 0},
    {"LHA", "LZH archiver", T_ARCHIVE, K_PROGRAM, 0},
    {"ARCE", "ARC extractor", T_ARCHIVE, K_PROGRAM, 0},
    {"ZOO", "ZOO archiver", T_ARCHIVE, K_PROGRAM, 0},
    {"SHEZ", "archive shell", T_ARCHIVE, K_PROGRAM, 0},
    {"LIST", "file lister", T_UTIL, K_PROGRAM, 0},
    {"TREE", "directory tree", T_UTIL, K_PROGRAM, 0},
    {"DCOPY", "disk copier", T_UTIL, K_PROGRAM, 0},
    {"SORTF", "sort utility", T_UTIL, K_PROGRAM, 0},
    {"MOUSE", "mouse driver", T_UTIL, K_PROGRAM, 0},
    {"SCRN", "screen saver", T_UTIL, K_PROGRAM, 0},
    {"MENU", "menu system", T_UTIL, K_PROGRAM, 0},
    {"CALC", "pop-up calculator", T_UTIL, K_PROGRAM, 0},
    {"CRYPT", "encryption tool", T_UTIL, K_PROGRAM, 0},
    {"DSKOPT", "disk optimizer", T_UTIL, K_PROGRAM, 0},
    {"QMODEM", "terminal program", T_COMM, K_PROGRAM, 0},
    {"TELIX", "terminal program", T_COMM, K_PROGRAM, 0},
    {"PROCOMM", "terminal program", T_COMM, K_PROGRAM, 0},
    {"DSZ", "Zmodem protocol driver", T_COMM, K_PROGRAM, 0},
    {"FOSSIL", "FOSSIL driver", T_COMM, K_PROGRAM, 0},
    {"OLX", "offline mail reader", T_COMM, K_PROGRAM, 0},
    {"BLUEWV", "offline mail reader", T_COMM, K_PROGRAM, 0},
    {"QWKPK", "QWK packer", T_COMM, K_PROGRAM, 0},
    {"DIAL", "phone dialer", T_COMM, K_PROGRAM, 0},
    {"GIFV", "GIF viewer", T_GRAPH, K_PROGRAM, 0},
    {"VPIC", "picture viewer", T_GRAPH, K_PROGRAM, 0},
    {"CSHOW", "picture viewer", T_GRAPH, K_PROGRAM, 0},
    {"FRACT", "fractal generator", T_GRAPH, K_PROGRAM, 0},
    {"MANDEL", "Mandelbrot explorer", T_GRAPH, K_PROGRAM, 0},
    {"PAINT", "paint program", T_GRAPH, K_PROGRAM, 0},
    {"TPTOOL", "Turbo Pascal toolbox", T_PROG, K_SOURCE, 0},
    {"TPWIN", "Pascal windowing unit", T_PROG, K_SOURCE, 0},
    {"CLIB", "C function library", T_PROG, K_SOURCE, 1},
    {"CSER", "C serial port library", T_PROG, K_SOURCE, 1},
    {"ASMLIB", "assembler routines", T_PROG, K_SOURCE, 2},
    {"BASPRG", "BASIC programs", T_PROG, K_SOURCE, 3},
    {"DEBUGR", "debugger", T_PROG, K_PROGRAM, 0},
    {"MAKE", "make utility", T_PROG, K_PROGRAM, 0},
    {"HAYES", "Hayes AT command reference", T_TEXT, K_TEXT, 0},
    {"MODEMS", "Guide to buying a modem", T_TEXT, K_TEXT, 0},
    {"BBSLIST", "List of local boards", T_TEXT, K_TEXT, 0},
    {"AREACODE", "Area code list", T_TEXT, K_TEXT, 0},
    {"ANSI", "ANSI escape code reference", T_TEXT, K_TEXT, 0},
    {"DOSTIPS", "Tips for DOS users", T_TEXT, K_TEXT, 0},
    {"FIDOHIST", "History of FidoNet", T_TEXT, K_TEXT, 0},
    {"UPGRADE", "Upgrading to a 386", T_TEXT, K_TEXT, 0},
    {"RECIPES", "Collected recipes", T_TEXT, K_TEXT, 0},
    {"TETRIS", "falling blocks game", T_GAME, K_PROGRAM, 0},
    {"EMPIRE", "strategy game", T_GAME, K_PROGRAM, 0},
    {"CHESS", "chess game", T_GAME, K_PROGRAM, 0},
    {"GOLF", "golf game", T_GAME, K_PROGRAM, 0},
    {"SOLIT", "solitaire card game", T_GAME, K_PROGRAM, 0},
    {"KEEN", "platform game", T_GAME, K_PROGRAM, 0},
    {"WOLF", "3-D action game", T_GAME, K_PROGRAM, 0},
    {"ZORK", "text adventure", T_GAME, K_PROGRAM, 0},
    {"BLAK", "blackjack game", T_GAME, K_PROGRAM, 0},
    {"TW", "space trading door", T_DOOR, K_PROGRAM, 0},
    {"LORD", "fantasy door game", T_DOOR, K_PROGRAM, 0},
    {"BRE", "empire building door", T_DOOR, K_PROGRAM, 0},
    {"DOORKIT", "BBS door kit", T_DOOR, K_SOURCE, 0},
    {"ONELINE", "one-liner door", T_DOOR, K_PROGRAM, 0},
    {"LEDGER", "home ledger", T_BUSINESS, K_PROGRAM, 0},
    {"CHECKS", "checkbook manager", T_BUSINESS, K_PROGRAM, 0},
    {"BUDGET", "budget planner", T_BUSINESS, K_PROGRAM, 0},
    {"LABEL", "label printer", T_BUSINESS, K_PROGRAM, 0},
    {"INVOICE", "invoice writer", T_BUSINESS, K_PROGRAM, 0},
    {"TAXES", "Tax rules for small businesses", T_BUSINESS, K_TEXT, 0},
    {"MATHTUT", "math tutor", T_EDU, K_PROGRAM, 0},
    {"TYPING", "typing tutor", T_EDU, K_PROGRAM, 0},
    {"SPELLER", "spelling quiz", T_EDU, K_PROGRAM, 0},
    {"STATES", "US states quiz", T_EDU, K_PROGRAM, 0},
    {"GENESIS", "King James Bible, Genesis", T_EDU, K_TEXT, 0},
    {"MODPLAY", "MOD player", T_MUSIC, K_PROGRAM, 0},
    {"MIDISEQ", "MIDI sequencer", T_MUSIC, K_PROGRAM, 0},
    {"SBTOOLS", "Sound Blaster utilities", T_MUSIC, K_PROGRAM, 0},
    {"GUITAR", "Guitar chord charts", T_MUSIC, K_TEXT, 0},
    {"SCAN", "virus scanner", T_VIRUS, K_PROGRAM, 0},
    {"CLEAN", "virus remover", T_VIRUS, K_PROGRAM, 0},
    {"VSUM", "Virus summary list", T_VIRUS, K_TEXT, 0},
    {"QEDIT", "text editor", T_EDITOR, K_PROGRAM, 0},
    {"TED", "tiny text editor", T_EDITOR, K_PROGRAM, 0},
    {"SPELL", "spell checker", T_EDITOR, K_PROGRAM, 0},
    {"HEXED", "hex editor", T_EDITOR, K_PROGRAM, 0},
    {"HAMLOG", "ham radio logbook", T_HAM, K_PROGRAM, 0},
    {"MORSE", "Morse code trainer", T_HAM, K_PROGRAM, 0},
    {"HAMEXAM", "Ham radio exam questions", T_HAM, K_TEXT, 0},
    {"PLANETS", "planetarium", T_SCIENCE, K_PROGRAM, 0},
    {"CHEMTAB", "periodic table", T_SCIENCE, K_PROGRAM, 0},
    {"STATS", "statistics package", T_SCIENCE, K_PROGRAM, 0},
    {"ASTRO", "Astronomy calendar", T_SCIENCE, K_TEXT, 0},
};

// Pictures: a short stem for the file name and what the picture shows.
const char* const picturestems[][2] = {
    {"SHUTTLE", "Space shuttle launch"}, {"EARTH", "Earth from orbit"},   {"SHIP", "Sailing ship at sunset"},
    {"MANDEL", "Mandelbrot set"},        {"TIGER", "Tiger in the grass"}, {"LAKE", "Mountain lake"},
    {"PORSCHE", "Sports car"},           {"KITTEN", "Kitten portrait"},   {"WORLD", "World map"},
    {"JUPITER", "Jupiter and its moons"}, {"LIGHTHS", "Lighthouse"},      {"BALLOON", "Hot air balloons"},
    {"BRIDGE", "Covered bridge"},        {"LOCO", "Steam locomotive"},    {"EAGLE", "Eagle in flight"},
};

const char* const adjectives[] = {
    "Fast",  "Small",  "Powerful", "Handy",  "Complete", "Improved", "Shareware", "Public domain",
    "Easy",  "Full-featured", "Menu-driven", "Tiny", "Colourful", "New", "Updated", "Classic",
};

const char* const extras[] = {
    "for DOS", "for OS/2", "with source", "registered", "w/docs", "EGA/VGA", "needs 640K",
    "runs from floppy", "!!", "- great!", "by the author", "beta", "Windows 3.0", "latest",
    "by J\x81rgen M\x81ller",
};

const char* const programlines[] = {
    "Requires a hard disk and 512K of memory",
    "Uploaded by the author; registration $15",
    "Replaces the older version in DIR 2",
    "See the READ.ME inside for installation",
    "Runs on any PC, XT or AT compatible",
};

const char* const commlines[] = {
    "Works with all FOSSIL drivers",
    "Supports Hayes compatible modems to 9600 baud",
    "Uploaded by the author; registration $15",
};

const char* const sourcelines[] = {
    "Contains Turbo Pascal 5.5 source code",
    "Compiles with Turbo C 2.0 and Microsoft C 6",
    "Includes sample data files and a tutorial",
    "Free for non-commercial use",
};

const char* const textlines[] = {
    "Updated every month by the sysop",
    "Printed copies at the next user meeting",
    "Corrections welcome in the comments",
};

const char* const picturelines[] = {
    "Scanned at 300 dpi, no dithering",
    "Uploaded by the artist",
    "Looks best in 256 colours on VGA",
};

// Longer than a listing line holds: what some uploaders typed.
const char* const continuations[] = {
    ", also reads the older format and converts it",
    ", please read the enclosed documentation first",
    " - upload of the month, thanks to all who voted",
};

Theme themeof(const std::string& title) {
  static const struct {
    const char* title;
    Theme theme;
  } map[] = {
      {"General Utilities", T_UTIL}, {"Games", T_GAME},         {"Communications", T_COMM},
      {"Graphics", T_GRAPH},         {"Programming", T_PROG},   {"Text Files", T_TEXT},
      {"BBS Doors", T_DOOR},         {"Business", T_BUSINESS}, {"Education", T_EDU},
      {"Music and Sound", T_MUSIC},  {"Virus Protection", T_VIRUS}, {"Archivers", T_ARCHIVE},
      {"Editors", T_EDITOR},         {"Pictures", T_PICTURE},   {"Ham Radio", T_HAM},
      {"Science", T_SCIENCE},
  };
  for (const auto& m : map) {
    if (title == m.title) return m.theme;
  }
  return T_ANY;
}

// A name of at most 8 characters: the stem, cut to leave room for the tail.
std::string eightthree(const std::string& stem, const std::string& tail, const std::string& ext) {
  size_t room = 8 - (tail.size() < 8 ? tail.size() : 8);
  return stem.substr(0, room) + tail.substr(0, 8) + "." + ext;
}

template <int N>
std::vector<std::string> somelines(Prng& r, const char* const (&lines)[N]) {
  std::vector<std::string> out;
  if (r.chance(12)) {
    int n = r.range(1, 2);
    int first = r.range(0, N - 1);
    for (int k = 0; k < n; k++) out.push_back(lines[(first + k) % N]);
  }
  return out;
}

}  // namespace

BoardFile makeboardfile(Prng& r, const std::string& dirtitle, int year) {
  BoardFile f;
  Theme theme = themeof(dirtitle);
  const int nproducts = sizeof products / sizeof products[0];
  bool picture = theme == T_PICTURE ? r.chance(90) : theme == T_GRAPH ? r.chance(40) : r.chance(6);
  const Product* p = nullptr;
  if (!picture) {
    if (theme != T_ANY && theme != T_PICTURE && r.chance(80)) {
      // A product of this DIR's subject.
      static const std::vector<std::vector<const Product*>> bytheme = [] {
        std::vector<std::vector<const Product*>> t(T_ANY + 1);
        for (const Product& q : products) t[q.theme].push_back(&q);
        return t;
      }();
      const std::vector<const Product*>& mine = bytheme[theme];
      if (!mine.empty()) p = mine[static_cast<size_t>(r.range(0, static_cast<int>(mine.size()) - 1))];
    }
    if (!p) p = &products[r.next() % nproducts];
  }
  char yy[8];
  snprintf(yy, sizeof yy, "%02d", year % 100);
  if (picture) {
    const auto& pic = picturestems[r.next() % (sizeof picturestems / sizeof picturestems[0])];
    f.kind = K_PICTURE;
    f.stem = pic[0];
    f.what = pic[1];
    static const int modes[][3] = {{320, 200, 8}, {320, 200, 8}, {640, 350, 4}, {640, 480, 4}, {640, 480, 8}};
    if (r.chance(75)) {
      const int* m = modes[r.next() % 5];
      f.ext = "GIF";
      f.width = m[0];
      f.height = m[1];
      f.bits = m[2];
      f.name = eightthree(f.stem, std::to_string(r.range(1, 99)), f.ext);
      f.description = f.what + ", " + std::to_string(f.width) + "x" + std::to_string(f.height) + "x" +
                      std::to_string(1 << f.bits) + " GIF";
    } else {
      f.ext = r.chance(70) ? "ZIP" : "ARC";
      f.pictures = r.range(2, 6);
      f.width = 160;
      f.height = 100;
      f.bits = 4;
      f.name = eightthree(f.stem, yy, f.ext);
      f.description = std::to_string(f.pictures) + " GIF pictures: " + f.what;
    }
    f.secondaries = somelines(r, picturelines);
  } else {
    f.kind = p->kind;
    f.stem = p->stem;
    f.what = p->what;
    f.language = p->language;
    if (f.kind == K_TEXT) {
      int e = r.range(0, 99);
      f.ext = e < 60 ? "TXT" : e < 80 ? "DOC" : "ZIP";
      f.name = eightthree(f.stem, e < 60 ? std::string(yy) : "", f.ext);
      f.description = f.what + (e < 80 ? std::string(", ") + std::to_string(year) : " - text collection");
      f.secondaries = somelines(r, textlines);
    } else {
      char ver[16];
      int major = r.range(1, 6), minor = r.range(0, 9), patch = r.range(0, 9);
      snprintf(ver, sizeof ver, "%d.%d%d", major, minor, patch);
      f.version = ver;
      int e = r.range(0, 99);
      if (f.kind == K_SOURCE) f.ext = e < 70 ? "ZIP" : "ARC";
      else if (e < 50) f.ext = "ZIP";
      else if (e < 75) f.ext = "ARC";
      else if (e < 88) f.ext = "EXE";
      else if (e < 94 && (p->theme == T_UTIL || p->theme == T_ARCHIVE || p->theme == T_VIRUS)) f.ext = "COM";
      else if (e < 94) f.ext = "EXE";
      else f.ext = "DOC";  // the manual, uploaded on its own
      std::string digits = std::to_string(major) + std::to_string(minor);
      f.name = eightthree(f.stem, digits, f.ext);
      if (f.ext == "DOC") {
        f.kind = K_TEXT;
        f.description = "Manual for " + f.stem + " v" + f.version + " " + f.what;
      } else {
        f.description = f.stem + " v" + f.version + " - " + r.pick(adjectives) + " " + f.what;
        std::string extra = std::string(" ") + r.pick(extras);
        if (r.chance(50) && f.description.size() + extra.size() <= 45) f.description += extra;
      }
      if (f.kind == K_SOURCE) f.secondaries = somelines(r, sourcelines);
      else if (p->theme == T_COMM || p->theme == T_DOOR) f.secondaries = somelines(r, commlines);
      else f.secondaries = somelines(r, programlines);
    }
  }
  // Now and then the uploader wrote more than a listing line holds; one of
  // these lines is exactly 101 characters long.
  if (r.chance(4)) {
    f.description += r.pick(continuations);
    if (r.chance(30)) {
      f.description.resize(68, '.');
      if (f.description.back() == ' ') f.description.back() = '.';
    }
  }
  return f;
}

std::string crowdedname(Prng& r, const BoardFile& f) {
  char buf[16];
  snprintf(buf, sizeof buf, "%.3s%05u.%s", f.stem.c_str(), static_cast<unsigned>(r.next() % 100000), f.ext.c_str());
  return buf;
}

namespace {

const char* const subtitles[] = {
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4 Older files \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4",
    "\xCD\xCD\xCD Registered versions \xCD\xCD\xCD",
    "*** Files from the FidoNet file echo ***",
    "-- Shareware: please register what you use --",
    "** New uploads, not yet checked **",
    "   >>> Sysop's favourites <<<",
};

const char* const dirtitles[] = {
    "General Utilities", "Games", "Communications", "Graphics", "Programming", "Text Files",
    "BBS Doors", "Business", "Education", "Music and Sound", "Virus Protection", "Windows",
    "OS/2", "Archivers", "Editors", "Pictures", "Ham Radio", "Science", "Miscellaneous", "New Uploads",
};

const char* const confnames[] = {
    "Programmers", "Gamers", "Ham Radio", "Sysops", "Genealogy", "Astronomy", "Music", "Windows",
    "OS2 Users", "Pascal", "C Language", "Science", "Medical", "Legal", "Writers", "Cooking",
};

const char* const firstnames[] = {
    "JOHN", "MARY", "ROBERT", "LINDA", "JAMES", "PATRICIA", "MICHAEL", "BARBARA", "WILLIAM",
    "ELIZABETH", "DAVID", "JENNIFER", "RICHARD", "MARIA", "CHARLES", "SUSAN", "JOSEPH", "MARGARET",
    "THOMAS", "DOROTHY", "CHRIS", "LISA", "DANIEL", "NANCY", "PAUL", "KAREN", "MARK", "BETTY",
    "DONALD", "HELEN", "GEORGE", "SANDRA", "KENNETH", "DONNA", "STEVEN", "CAROL", "EDWARD", "RUTH",
    "BRIAN", "SHARON", "RONALD", "MICHELLE", "ANTHONY", "LAURA", "KEVIN", "SARAH", "JON", "AL",
};

const char* const lastnames[] = {
    "SMITH", "JOHNSON", "WILLIAMS", "JONES", "BROWN", "DAVIS", "MILLER", "WILSON", "MOORE",
    "TAYLOR", "ANDERSON", "THOMAS", "JACKSON", "WHITE", "HARRIS", "MARTIN", "THOMPSON", "GARCIA",
    "MARTINEZ", "ROBINSON", "CLARK", "RODRIGUEZ", "LEWIS", "LEE", "WALKER", "HALL", "ALLEN",
    "YOUNG", "HERNANDEZ", "KING", "WRIGHT", "LOPEZ", "HILL", "SCOTT", "GREEN", "ADAMS", "BAKER",
    "GONZALEZ", "NELSON", "CARTER", "MITCHELL", "PEREZ", "ROBERTS", "TURNER", "PHILLIPS",
    "SMYTHE", "O'BRIEN", "VAN DER BERG", "MCDONALD", "SCHMIDT", "QUINCY", "UNDERWOOD", "ZIMMERMAN",
};

const char* const cities[] = {
    "DALLAS, TX", "HOUSTON, TX", "AUSTIN, TX", "DENVER, CO", "BOULDER, CO", "CHICAGO, IL",
    "NEW YORK, NY", "BUFFALO, NY", "BOSTON, MA", "SEATTLE, WA", "PORTLAND, OR", "MIAMI, FL",
    "TAMPA, FL", "ATLANTA, GA", "PHOENIX, AZ", "TUCSON, AZ", "SAN DIEGO, CA", "SAN JOSE, CA",
    "Los Angeles, Ca", "detroit mi", "Cleveland Ohio", "TORONTO, ONT", "VANCOUVER, BC",
    "MINNEAPOLIS, MN", "SALT LAKE CITY, UT", "KANSAS CITY, MO", "ST. LOUIS, MO", "OMAHA NE",
};

const char* const areacodes[] = {"214", "713", "512", "303", "312", "212", "617", "206", "305", "404", "602", "619"};

}  // namespace

std::string makesubtitle(Prng& r) { return r.pick(subtitles); }

std::string conferencename(int conf) {
  if (conf == 0) return "Main Board";
  std::string name = confnames[(conf - 1) % (sizeof confnames / sizeof confnames[0])];
  if (conf > 16) name = name.substr(0, 10) + " " + std::to_string(conf);
  return name.substr(0, 13);
}

std::string dirdescription(Prng& r, int dir) {
  return dirtitles[(dir - 1) % (sizeof dirtitles / sizeof dirtitles[0])];
}

std::string makeusername(Prng& r) {
  std::string name = std::string(r.pick(firstnames)) + " " + r.pick(lastnames);
  if (r.chance(5)) name = std::string(r.pick(firstnames)) + " " + static_cast<char>('A' + r.range(0, 25)) + ". " + r.pick(lastnames);
  if (name.size() > 25) name.resize(25);
  return name;
}

std::string makecity(Prng& r) { return r.pick(cities); }

std::string makephone(Prng& r) {
  char buf[24];
  const char* area = r.pick(areacodes);
  int a = r.range(200, 999), b = r.range(0, 9999);
  switch (r.range(0, 6)) {
    case 0: snprintf(buf, sizeof buf, "%s-%03d-%04d", area, a, b); break;
    case 1: snprintf(buf, sizeof buf, "(%s)%03d-%04d", area, a, b); break;
    case 2: snprintf(buf, sizeof buf, "%s/%03d-%04d", area, a, b); break;
    case 3: snprintf(buf, sizeof buf, "%s%03d%04d", area, a, b); break;
    case 4: snprintf(buf, sizeof buf, "%03d-%04d", a, b); break;
    case 5: snprintf(buf, sizeof buf, "%s %03d %04d", area, a, b); break;
    default: snprintf(buf, sizeof buf, "%s.%03d.%04d", area, a, b); break;
  }
  std::string s = buf;
  if (s.size() > 13) s.resize(13);
  return s;
}

std::string makepassword(Prng& r) {
  static const char* const words[] = {"SECRET", "MODEM", "PASSWORD", "BBS", "HELLO", "QWERTY", "DRAGON", "ZEPPELIN"};
  std::string p = r.pick(words);
  if (r.chance(50)) p += std::to_string(r.range(1, 99));
  if (p.size() > 12) p.resize(12);
  return p;
}
