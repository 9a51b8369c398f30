// Word lists and the small grammar that turns them into board texts.
#include "tools/mkboard/names.h"

#include <cstdio>

namespace {

const char* const stems[] = {
    "PKZ",   "LIST",  "QMODEM", "TELIX", "PROCOMM", "LHARC", "ARC",   "ZOO",   "PAK",    "DSZ",
    "SCAN",  "CLEAN", "VSUM",   "FLUSH", "DCOPY",   "TREE",  "NORTON", "QEDIT", "BLAK",  "EMPIRE",
    "TW",    "LORD",  "CHESS",  "GOLF",  "SOLIT",   "TETRIS", "DOOM",  "WOLF",  "KEEN",   "ZORK",
    "GIFV",  "VPIC",  "CSHOW",  "FRACT", "MANDEL",  "FONT",  "PRINT", "LABEL", "CALC",   "LEDGER",
    "TAX",   "CHECK", "BUDGET", "RECIPE", "BIBLE",  "ZIPCODE", "AREA", "PHONE", "DIAL",  "HOST",
    "DOOR",  "BBS",   "NODE",   "FIDO",  "ECHO",    "QWK",   "OLX",   "BLUEWV", "READER", "SORT",
    "EDIT",  "TED",   "WP",     "SPELL", "THES",    "DICT",  "MATH",  "STAT",  "PLOT",   "CAD",
    "TURBO", "PASCAL", "BASIC", "CLIB",  "ASM",     "DEBUG", "MAKE",  "LINK",  "CRYPT",  "PGP",
    "MOUSE", "KBD",   "SCRN",   "VGA",   "EGA",     "SND",   "MIDI",  "MOD",   "PLAYER", "MUSIC",
};

const char* const adjectives[] = {
    "Fast",  "Small",  "Powerful", "Handy",  "Complete", "Improved", "Shareware", "Public domain",
    "Easy",  "Full-featured", "Menu-driven", "Tiny", "Colourful", "New", "Updated", "Classic",
};

const char* const things[] = {
    "archive utility",  "file lister",     "terminal program", "text editor",   "virus scanner",
    "disk optimizer",   "directory tree",  "adventure game",   "card game",     "GIF viewer",
    "font pack",        "label printer",   "spreadsheet",      "checkbook",     "recipe database",
    "ZIP code list",    "area code list",  "BBS door",         "mail reader",   "QWK packer",
    "Pascal library",   "C library",       "assembler",        "debugger",      "make utility",
    "encryption tool",  "mouse driver",    "screen saver",     "MOD player",    "MIDI sequencer",
    "fractal generator", "calculator",     "sort utility",     "spell checker", "menu system",
};

const char* const extras[] = {
    "for DOS", "for OS/2", "with source", "registered", "w/docs", "EGA/VGA", "needs 640K",
    "runs from floppy", "!!", "- great!", "by the author", "beta", "Windows 3.0", "latest",
};

const char* const secondaries[] = {
    "Requires a hard disk and 512K of memory",
    "Uploaded by the author; registration $15",
    "Replaces the older version in DIR 2",
    "Includes sample data files and a tutorial",
    "Works with all FOSSIL drivers",
    "See the READ.ME inside for installation",
    "Supports Hayes compatible modems to 9600 baud",
    "Contains Turbo Pascal 5.5 source code",
};

const char* const subtitles[] = {
    "----------------------- Utilities -----------------------",
    "------------------------- Games -------------------------",
    "*** Communications programs ***",
    "=== Graphics and pictures ===",
    "   Programming languages and libraries",
    "** New uploads, not yet checked **",
    "-- Text files and documents --",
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

const char* pickextension(Prng& r) {
  static const char* const exts[] = {"ZIP", "ZIP", "ZIP", "ZIP", "ARC", "ARC", "ARC", "EXE", "LZH",
                                     "ZOO", "PAK", "TXT", "DOC", "GIF", "COM"};
  return r.pick(exts);
}

std::string makefilename(Prng& r, const char* ext) {
  std::string base = r.pick(stems);
  int room = 8 - static_cast<int>(base.size());
  if (room > 0) {
    int digits = r.range(0, room < 3 ? room : 3);
    for (int i = 0; i < digits; i++) base += static_cast<char>('0' + r.range(0, 9));
    if (static_cast<int>(base.size()) < 8 && r.chance(30)) base += static_cast<char>('A' + r.range(0, 25));
  }
  if (base.size() > 8) base.resize(8);
  return base + "." + ext;
}

std::string makedescription(Prng& r, const std::string& filename) {
  std::string base = filename.substr(0, filename.find('.'));
  char ver[16];
  snprintf(ver, sizeof ver, "v%d.%d%d", r.range(1, 6), r.range(0, 9), r.range(0, 9));
  std::string d = base + " " + ver + " - " + r.pick(adjectives) + " " + r.pick(things);
  std::string extra = std::string(" ") + r.pick(extras);
  if (r.chance(50) && d.size() + extra.size() <= 45) d += extra;
  // Now and then the uploader wrote more than a listing line holds.
  if (r.chance(4)) d += ", also reads the older format and converts it";
  return d;
}

std::string makesecondary(Prng& r) { return r.pick(secondaries); }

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
