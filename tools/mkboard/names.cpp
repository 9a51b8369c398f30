// Word lists and the small grammar that turns them into board texts.
#include "tools/mkboard/names.h"

#include <cstdio>
#include <vector>

#include "tools/mkboard/dosdate.h"

namespace {

// A product of the download areas: its file names come from the stem, and
// nothing of it is dated before the year it first came out.
struct Product {
  // Upper-case root of the file name. eightthree keeps only as much of it as the tail leaves room
  // for, and crowdedname keeps only its first 3 characters.
  const char* stem;
  // Phrase used in descriptions. fitsdir compares it as well as the stem, so a stem listed under
  // two subjects with the same phrase (HAYES, HEXED) fits both DIRs.
  const char* what;
  // Chooses the branch of makeboardfile that builds the file. K_SOURCE always gets an archive
  // extension and lines from sourcelines.
  FileKind kind;
  // Only K_SOURCE files use this value, as a row index into sourcelines, so it must stay between 0
  // and 3.
  int language;  // sources: 0 Pascal, 1 C, 2 assembler, 3 BASIC
  // firstday turns this year into a day whose month comes from the stem's hash. makeboardfile
  // leaves out products not yet out by the file's day.
  int since;     // year of its first release
};

// A DIR's subject: its title and what may be filed under it. A subject
// without products holds pictures.
struct Subject {
  // subjectof compares this exactly, after stripping a trailing number, so it must match the
  // strings in conferencesubjects character for character.
  const char* title;
  // An empty list marks a picture DIR; fitsdir, dirholdspictures and makeboardfile all test for
  // that.
  std::vector<Product> products;
};

// The table is built on the first call and never changed, so the Subject and Product pointers
// handed out by subjectof and makeboardfile stay valid for the rest of the run. Some stems appear
// under two subjects, and "Door Games" is named by two conferences.
const std::vector<Subject>& allsubjects() {
  static const std::vector<Subject> s = {
      {"General Utilities",
       {{"LIST", "file lister", K_PROGRAM, 0, 1986}, {"TREE", "directory tree", K_PROGRAM, 0, 1986},
        {"DCOPY", "disk copier", K_PROGRAM, 0, 1987}, {"SORTF", "sort utility", K_PROGRAM, 0, 1987},
        {"SCRN", "screen saver", K_PROGRAM, 0, 1988}, {"MENU", "menu system", K_PROGRAM, 0, 1987},
        {"CALC", "pop-up calculator", K_PROGRAM, 0, 1986}, {"CRYPT", "file encryption tool", K_PROGRAM, 0, 1988},
        {"DSKOPT", "disk optimizer", K_PROGRAM, 0, 1989}, {"UNDEL", "file undelete utility", K_PROGRAM, 0, 1987},
        {"DIRSIZE", "directory size lister", K_PROGRAM, 0, 1988}, {"DOSTIPS", "Tips for DOS users", K_TEXT, 0, 1987}}},
      {"Communications",
       {{"QMODEM", "terminal program", K_PROGRAM, 0, 1986}, {"TELIX", "terminal program", K_PROGRAM, 0, 1987},
        {"PROCOMM", "terminal program", K_PROGRAM, 0, 1986}, {"DSZ", "Zmodem protocol driver", K_PROGRAM, 0, 1987},
        {"FOSSIL", "FOSSIL driver", K_PROGRAM, 0, 1987}, {"OLX", "offline mail reader", K_PROGRAM, 0, 1991},
        {"BLUEWV", "offline mail reader", K_PROGRAM, 0, 1990}, {"QWKPK", "QWK mail packer", K_PROGRAM, 0, 1990},
        {"DIAL", "phone dialer", K_PROGRAM, 0, 1987}, {"HAYES", "Hayes AT command reference", K_TEXT, 0, 1986},
        {"MODEMS", "Guide to buying a modem", K_TEXT, 0, 1988}, {"AREACODE", "Area code list", K_TEXT, 0, 1987}}},
      {"Text Files",
       {{"BBSLIST", "List of local boards", K_TEXT, 0, 1987}, {"ANSI", "ANSI escape code reference", K_TEXT, 0, 1987},
        {"FIDOHIST", "History of FidoNet", K_TEXT, 0, 1989}, {"UPGRADE", "Upgrading to a 386", K_TEXT, 0, 1988},
        {"RECIPES", "Collected recipes", K_TEXT, 0, 1987}, {"GENESIS", "King James Bible, Genesis", K_TEXT, 0, 1987},
        {"JOKES", "Computer jokes and stories", K_TEXT, 0, 1987}, {"NETIQ", "Message base etiquette", K_TEXT, 0, 1988},
        {"HAYES", "Hayes AT command reference", K_TEXT, 0, 1986}, {"DOSTIPS", "Tips for DOS users", K_TEXT, 0, 1987},
        {"GLOSSARY", "Computer terms glossary", K_TEXT, 0, 1987}, {"SHAREWR", "What shareware means", K_TEXT, 0, 1987},
        {"PCHIST", "History of the PC", K_TEXT, 0, 1988}, {"NEWUSER", "Guide for new callers", K_TEXT, 0, 1986}}},
      {"GIF Pictures", {}},
      {"Archivers",
       {{"PKZ", "archive utility", K_PROGRAM, 0, 1989}, {"LHA", "LZH archiver", K_PROGRAM, 0, 1989},
        {"ARCE", "ARC extractor", K_PROGRAM, 0, 1986}, {"ZOO", "ZOO archiver", K_PROGRAM, 0, 1987},
        {"PKARC", "ARC archiver", K_PROGRAM, 0, 1986}, {"SHEZ", "archive shell", K_PROGRAM, 0, 1989},
        {"ARCFMT", "Archive formats explained", K_TEXT, 0, 1987}}},
      {"Virus Protection",
       {{"SCAN", "virus scanner", K_PROGRAM, 0, 1989}, {"CLEAN", "virus remover", K_PROGRAM, 0, 1989},
        {"FLUSHOT", "resident virus guard", K_PROGRAM, 0, 1987}, {"CHKSUM", "file checksum checker", K_PROGRAM, 0, 1987},
        {"VSUM", "Virus summary list", K_TEXT, 0, 1989}, {"TROJAN", "The dirty dozen: trojan list", K_TEXT, 0, 1986}}},
      {"Editors",
       {{"QEDIT", "text editor", K_PROGRAM, 0, 1987}, {"TED", "tiny text editor", K_PROGRAM, 0, 1986},
        {"SPELL", "spell checker", K_PROGRAM, 0, 1987}, {"HEXED", "hex editor", K_PROGRAM, 0, 1988},
        {"OUTLNR", "outliner", K_PROGRAM, 0, 1987}, {"THESAUR", "thesaurus", K_PROGRAM, 0, 1988}}},
      {"Graphics",
       {{"GIFV", "GIF viewer", K_PROGRAM, 0, 1987}, {"VPIC", "picture viewer", K_PROGRAM, 0, 1988},
        {"CSHOW", "picture viewer", K_PROGRAM, 0, 1988}, {"FRACT", "fractal generator", K_PROGRAM, 0, 1989},
        {"MANDEL", "Mandelbrot explorer", K_PROGRAM, 0, 1987}, {"PAINT", "paint program", K_PROGRAM, 0, 1987}}},
      // Programmers
      {"Pascal Sources",
       {{"TPTOOL", "Turbo Pascal toolbox", K_SOURCE, 0, 1987}, {"TPWIN", "Pascal windowing unit", K_SOURCE, 0, 1988},
        {"TPCOM", "Pascal serial port unit", K_SOURCE, 0, 1987}, {"TPSORT", "Pascal sort routines", K_SOURCE, 0, 1986},
        {"TPMOUSE", "Pascal mouse unit", K_SOURCE, 0, 1989}, {"TPDB", "Pascal database unit", K_SOURCE, 0, 1988},
        {"TPFMT", "Pascal source formatter", K_PROGRAM, 0, 1987}, {"TPSTR", "Pascal string unit", K_SOURCE, 0, 1987},
        {"TPDATE", "Pascal date routines", K_SOURCE, 0, 1987}, {"TPMENU", "Pascal menu unit", K_SOURCE, 0, 1988},
        {"TPEMS", "Pascal EMS unit", K_SOURCE, 0, 1989}, {"TPHELP", "Pascal help system unit", K_SOURCE, 0, 1988},
        {"TPEDIT", "Pascal field editor unit", K_SOURCE, 0, 1988}, {"TPXREF", "Pascal cross-referencer", K_PROGRAM, 0, 1987},
        {"TPPRINT", "Pascal printer unit", K_SOURCE, 0, 1987}, {"TPCRC", "Pascal CRC routines", K_SOURCE, 0, 1988}}},
      {"C and Assembler Sources",
       {{"CLIB", "C function library", K_SOURCE, 1, 1987}, {"CSER", "C serial port library", K_SOURCE, 1, 1987},
        {"CWIN", "C window library", K_SOURCE, 1, 1988}, {"CGRAPH", "C graphics routines", K_SOURCE, 1, 1989},
        {"ASMLIB", "assembler routines", K_SOURCE, 2, 1986}, {"TSRKIT", "TSR toolkit in assembler", K_SOURCE, 2, 1988},
        {"CSTRING", "C string functions", K_SOURCE, 1, 1987}, {"CBTREE", "C B-tree library", K_SOURCE, 1, 1988},
        {"CDATE", "C date functions", K_SOURCE, 1, 1987}, {"CMOUSE", "C mouse library", K_SOURCE, 1, 1989},
        {"CREGEX", "C pattern matcher", K_SOURCE, 1, 1987}, {"ASMVID", "assembler video routines", K_SOURCE, 2, 1987},
        {"ASMKEY", "assembler keyboard handler", K_SOURCE, 2, 1987}, {"ASMCOM", "assembler serial driver", K_SOURCE, 2, 1988},
        {"CLZW", "C LZW compression", K_SOURCE, 1, 1988}}},
      {"Compilers and Tools",
       {{"SMALLC", "Small-C compiler", K_PROGRAM, 0, 1986}, {"A86", "macro assembler", K_PROGRAM, 0, 1986},
        {"DEBUGR", "debugger", K_PROGRAM, 0, 1987}, {"MAKE", "make utility", K_PROGRAM, 0, 1986},
        {"XREF", "cross-reference lister", K_PROGRAM, 0, 1987}, {"PROFILE", "code profiler", K_PROGRAM, 0, 1989},
        {"LINKER", "overlay linker", K_PROGRAM, 0, 1988}, {"HEXED", "hex editor", K_PROGRAM, 0, 1988},
        {"DISASM", "disassembler", K_PROGRAM, 0, 1987}, {"LIBMGR", "object library manager", K_PROGRAM, 0, 1987},
        {"PRETTY", "C source beautifier", K_PROGRAM, 0, 1987}, {"RCS", "revision control system", K_PROGRAM, 0, 1988},
        {"EXEPACK", "EXE file compressor", K_PROGRAM, 0, 1989}, {"LINT", "C source checker", K_PROGRAM, 0, 1988},
        {"FORTH", "Forth interpreter", K_PROGRAM, 0, 1986}, {"LISP", "Lisp interpreter", K_PROGRAM, 0, 1987}}},
      {"Programming Texts",
       {{"ASMTUT", "Assembler tutorial", K_TEXT, 0, 1987}, {"INTLIST", "Interrupt list", K_TEXT, 0, 1989},
        {"CTIPS", "C programming tips", K_TEXT, 0, 1987}, {"TPTIPS", "Turbo Pascal tips", K_TEXT, 0, 1987},
        {"FILEFMT", "File format descriptions", K_TEXT, 0, 1988}, {"PORTS", "PC I/O port reference", K_TEXT, 0, 1986},
        {"ANSI", "ANSI escape code reference", K_TEXT, 0, 1987}, {"BIOSREF", "BIOS call reference", K_TEXT, 0, 1986},
        {"EMSSPEC", "Expanded memory explained", K_TEXT, 0, 1988}, {"VGAREGS", "VGA register guide", K_TEXT, 0, 1988},
        {"SERIAL", "Serial port programming", K_TEXT, 0, 1987}, {"MOUSEPRG", "Mouse driver calls", K_TEXT, 0, 1987},
        {"DOSCALLS", "DOS function calls", K_TEXT, 0, 1986}, {"OPTIMIZE", "Code optimizing hints", K_TEXT, 0, 1988}}},
      {"BASIC Programs",
       {{"BASPRG", "BASIC programs", K_SOURCE, 3, 1986}, {"QBLIB", "QuickBASIC library", K_SOURCE, 3, 1988},
        {"BASCOM", "BASIC compiler helper", K_PROGRAM, 0, 1987}, {"GWTIPS", "GW-BASIC tips", K_TEXT, 0, 1986}}},
      // Gamers
      {"Arcade and Action Games",
       {{"TETRIS", "falling blocks game", K_PROGRAM, 0, 1988}, {"KEEN", "platform game", K_PROGRAM, 0, 1990},
        {"WOLF", "3-D action game", K_PROGRAM, 0, 1992}, {"MAZEMAN", "maze chase game", K_PROGRAM, 0, 1986},
        {"BRICKS", "brick breaking game", K_PROGRAM, 0, 1987}, {"INVADE", "space invaders game", K_PROGRAM, 0, 1986},
        {"JUMPER", "jumping platform game", K_PROGRAM, 0, 1989}, {"TANKS", "artillery duel game", K_PROGRAM, 0, 1987},
        {"ASTEROID", "asteroid shooting game", K_PROGRAM, 0, 1986}, {"SNAKE", "snake game", K_PROGRAM, 0, 1986},
        {"PINBALL", "pinball game", K_PROGRAM, 0, 1988}, {"DIGGER", "digging game", K_PROGRAM, 0, 1987},
        {"FROGGER", "road crossing game", K_PROGRAM, 0, 1987}, {"CENTIPED", "centipede shooting game", K_PROGRAM, 0, 1987},
        {"HELICOP", "helicopter rescue game", K_PROGRAM, 0, 1988}, {"RACER", "car racing game", K_PROGRAM, 0, 1988}}},
      {"Adventure and Strategy",
       {{"ADVENT", "text adventure", K_PROGRAM, 0, 1986}, {"EMPIRE", "strategy game", K_PROGRAM, 0, 1987},
        {"CHESS", "chess game", K_PROGRAM, 0, 1986}, {"HACK", "dungeon game", K_PROGRAM, 0, 1986},
        {"STARTRK", "Star Trek strategy game", K_PROGRAM, 0, 1986}, {"LARN", "dungeon adventure", K_PROGRAM, 0, 1987},
        {"RISKY", "world conquest game", K_PROGRAM, 0, 1988}, {"ROGUE", "dungeon crawl", K_PROGRAM, 0, 1986},
        {"OTHELLO", "Othello board game", K_PROGRAM, 0, 1986}, {"GO", "Go board game", K_PROGRAM, 0, 1987},
        {"STOCKS", "stock market game", K_PROGRAM, 0, 1987}, {"WARGAME", "tactical war game", K_PROGRAM, 0, 1988},
        {"PIRATES", "pirate trading game", K_PROGRAM, 0, 1988}, {"CASTLE", "castle adventure", K_PROGRAM, 0, 1987},
        {"MOON", "moon base strategy game", K_PROGRAM, 0, 1989}}},
      {"Walkthroughs and Hints",
       {{"ADVSOL", "Colossal Cave walkthrough", K_TEXT, 0, 1986}, {"HACKHINT", "Hack spoilers and hints", K_TEXT, 0, 1987},
        {"KQSOL", "King's Quest walkthrough", K_TEXT, 0, 1987}, {"ULTSOL", "Ultima walkthrough", K_TEXT, 0, 1987},
        {"KEENHINT", "Commander Keen hints", K_TEXT, 0, 1991}, {"CHEATS", "Game cheat codes", K_TEXT, 0, 1988},
        {"LARNMAP", "Larn maps and hints", K_TEXT, 0, 1988}, {"ZORKSOL", "Zork walkthrough", K_TEXT, 0, 1986},
        {"BARDSOL", "Bard's Tale walkthrough", K_TEXT, 0, 1986}, {"MMSOL", "Maniac Mansion walkthrough", K_TEXT, 0, 1988},
        {"SQSOL", "Space Quest walkthrough", K_TEXT, 0, 1987}, {"WASTESOL", "Wasteland maps and hints", K_TEXT, 0, 1988},
        {"ELITEHNT", "Elite trading hints", K_TEXT, 0, 1987}, {"POOLSOL", "Pool of Radiance walkthrough", K_TEXT, 0, 1988},
        {"TWHINTS", "Trade Wars strategy guide", K_TEXT, 0, 1988}}},
      {"Door Games",
       {{"TW", "space trading door", K_PROGRAM, 0, 1987}, {"LORD", "fantasy door game", K_PROGRAM, 0, 1989},
        {"BRE", "empire building door", K_PROGRAM, 0, 1992}, {"ONELINE", "one-liner door", K_PROGRAM, 0, 1990},
        {"TRIVIA", "trivia door", K_PROGRAM, 0, 1988}, {"DOORHNT", "Door game hints", K_TEXT, 0, 1989},
        {"GALWAR", "galactic war door", K_PROGRAM, 0, 1987}, {"DRAGON", "dragon slaying door", K_PROGRAM, 0, 1988},
        {"POKRDR", "poker door", K_PROGRAM, 0, 1988}, {"HANGMAN", "hangman door", K_PROGRAM, 0, 1987},
        {"GLOBAL", "world war door", K_PROGRAM, 0, 1989}, {"CHESSDR", "chess by mail door", K_PROGRAM, 0, 1988},
        {"SLOTS", "slot machine door", K_PROGRAM, 0, 1987}, {"FORTUNE", "fortune teller door", K_PROGRAM, 0, 1987},
        {"MONSTER", "monster hunting door", K_PROGRAM, 0, 1988}}},
      {"Card and Sports Games",
       {{"GOLF", "golf game", K_PROGRAM, 0, 1987}, {"SOLIT", "solitaire card game", K_PROGRAM, 0, 1986},
        {"BLAK", "blackjack game", K_PROGRAM, 0, 1986}, {"POKER", "poker game", K_PROGRAM, 0, 1987},
        {"BOWL", "bowling game", K_PROGRAM, 0, 1988}}},
      // Ham Radio
      {"Logging Programs",
       {{"HAMLOG", "ham radio logbook", K_PROGRAM, 0, 1986}, {"CTLOG", "contest logger", K_PROGRAM, 0, 1987},
        {"QSLMGR", "QSL card manager", K_PROGRAM, 0, 1988}, {"DXCC", "DXCC award tracker", K_PROGRAM, 0, 1987},
        {"LOGCONV", "log file converter", K_PROGRAM, 0, 1989}, {"PREFIX", "Callsign prefix list", K_TEXT, 0, 1986},
        {"FDLOG", "Field Day logger", K_PROGRAM, 0, 1987}, {"DUPECHK", "contest dupe checker", K_PROGRAM, 0, 1987},
        {"QSLPRN", "QSL label printer", K_PROGRAM, 0, 1987}, {"CALLBK", "callbook lookup", K_PROGRAM, 0, 1988},
        {"SWLLOG", "shortwave listening log", K_PROGRAM, 0, 1987}, {"GRIDLOC", "grid locator calculator", K_PROGRAM, 0, 1988},
        {"AWARDS", "award tracker", K_PROGRAM, 0, 1988}, {"SWEEPS", "Sweepstakes contest logger", K_PROGRAM, 0, 1988},
        {"QTHMAP", "QTH map printer", K_PROGRAM, 0, 1989}}},
      {"Antennas and Propagation",
       {{"MININEC", "antenna modeling program", K_PROGRAM, 0, 1986}, {"YAGI", "Yagi antenna designer", K_PROGRAM, 0, 1987},
        {"DIPOLE", "dipole calculator", K_PROGRAM, 0, 1986}, {"PROPHF", "HF propagation predictor", K_PROGRAM, 0, 1987},
        {"SATTRK", "satellite tracker", K_PROGRAM, 0, 1988}, {"ANTTIPS", "Antenna building tips", K_TEXT, 0, 1986},
        {"COAX", "coax loss calculator", K_PROGRAM, 0, 1987}, {"SWRCALC", "SWR and matching calculator", K_PROGRAM, 0, 1987},
        {"QUAD", "quad antenna designer", K_PROGRAM, 0, 1988}, {"GRAYLINE", "gray line map", K_PROGRAM, 0, 1987},
        {"MUF", "maximum usable frequency predictor", K_PROGRAM, 0, 1988}, {"BEAMHDG", "beam heading calculator", K_PROGRAM, 0, 1986},
        {"LOOP", "loop antenna calculator", K_PROGRAM, 0, 1988}, {"VERTICAL", "vertical antenna designer", K_PROGRAM, 0, 1987},
        {"TOWER", "Tower safety guide", K_TEXT, 0, 1987}}},
      {"Morse and Exam Practice",
       {{"MORSE", "Morse code trainer", K_PROGRAM, 0, 1986}, {"CWKEY", "Morse keyboard keyer", K_PROGRAM, 0, 1987},
        {"EXAMDRL", "license exam drill", K_PROGRAM, 0, 1988}, {"HAMEXAM", "Ham radio exam questions", K_TEXT, 0, 1986},
        {"NOVICE", "Novice license study guide", K_TEXT, 0, 1987}, {"CWDECODE", "Morse decoder", K_PROGRAM, 0, 1988},
        {"CWSPEED", "Morse speed builder", K_PROGRAM, 0, 1987}, {"TECHEXAM", "Technician exam drill", K_PROGRAM, 0, 1987},
        {"GENEXAM", "General exam drill", K_PROGRAM, 0, 1987}, {"EXTRA", "Extra class exam drill", K_PROGRAM, 0, 1988},
        {"QCODES", "Q codes and abbreviations", K_TEXT, 0, 1986}, {"BANDPLAN", "Amateur band plan", K_TEXT, 0, 1986},
        {"RULES", "FCC Part 97 rules", K_TEXT, 0, 1986}, {"CWQUIZ", "Morse code quiz", K_PROGRAM, 0, 1988},
        {"ELEMENT", "Exam element reference", K_TEXT, 0, 1988}}},
      {"Packet Radio",
       {{"PKTTERM", "packet terminal program", K_PROGRAM, 0, 1987}, {"TNCCFG", "TNC configurator", K_PROGRAM, 0, 1988},
        {"PKTBBS", "packet mailbox", K_PROGRAM, 0, 1988}, {"PKTGUIDE", "Packet radio primer", K_TEXT, 0, 1987},
        {"NODES", "Packet node list", K_TEXT, 0, 1988}, {"KISS", "KISS mode TNC driver", K_PROGRAM, 0, 1987},
        {"NETROM", "NET/ROM node monitor", K_PROGRAM, 0, 1988}, {"APLINK", "AMTOR and packet link", K_PROGRAM, 0, 1989},
        {"PKTMON", "packet channel monitor", K_PROGRAM, 0, 1987}, {"BEACON", "packet beacon program", K_PROGRAM, 0, 1987},
        {"AX25", "AX.25 protocol guide", K_TEXT, 0, 1986}, {"TCPIP", "TCP/IP over packet guide", K_TEXT, 0, 1988},
        {"PKTMAIL", "packet mail forwarder", K_PROGRAM, 0, 1988}, {"DIGIPEAT", "Digipeater list", K_TEXT, 0, 1987},
        {"TNCMODS", "TNC modifications", K_TEXT, 0, 1987}}},
      // Sysops
      {"BBS Utilities",
       {{"DOORKIT", "BBS door kit", K_SOURCE, 0, 1988}, {"USEREDIT", "user file editor", K_PROGRAM, 0, 1987},
        {"LOGSTAT", "callers log statistics", K_PROGRAM, 0, 1987}, {"MSGPACK", "message base packer", K_PROGRAM, 0, 1988},
        {"BULLGEN", "bulletin generator", K_PROGRAM, 0, 1989}}},
      {"Nodelists and Mail",
       {{"MAILER", "FidoNet mailer", K_PROGRAM, 0, 1987}, {"TOSSER", "echomail tosser", K_PROGRAM, 0, 1988},
        {"NLCOMP", "nodelist compiler", K_PROGRAM, 0, 1987}, {"NODELIST", "FidoNet nodelist", K_TEXT, 0, 1986}}},
      {"Sysop Texts",
       {{"SYSOPS", "Running a BBS", K_TEXT, 0, 1986}, {"BBSLAW", "BBS law primer", K_TEXT, 0, 1988},
        {"FIDOPOL", "FidoNet policy", K_TEXT, 0, 1987}, {"MODEMCFG", "Modem settings for sysops", K_TEXT, 0, 1988}}},
      // Science
      {"Astronomy",
       {{"PLANETS", "planetarium", K_PROGRAM, 0, 1986}, {"STARMAP", "star chart printer", K_PROGRAM, 0, 1987},
        {"ECLIPSE", "eclipse calculator", K_PROGRAM, 0, 1988}, {"ASTRO", "Astronomy calendar", K_TEXT, 0, 1986}}},
      {"Math and Statistics",
       {{"STATS", "statistics package", K_PROGRAM, 0, 1986}, {"CHEMTAB", "periodic table", K_PROGRAM, 0, 1987},
        {"PLOT", "function plotter", K_PROGRAM, 0, 1987}, {"MATRIX", "matrix calculator", K_PROGRAM, 0, 1988}}},
      // Music
      {"Music Players",
       {{"MODPLAY", "MOD player", K_PROGRAM, 0, 1990}, {"PCTUNES", "PC speaker music player", K_PROGRAM, 0, 1986},
        {"SBTOOLS", "Sound Blaster utilities", K_PROGRAM, 0, 1990}, {"PLAYBAS", "BASIC PLAY tunes", K_SOURCE, 3, 1986}}},
      {"Sequencers and Editors",
       {{"MIDISEQ", "MIDI sequencer", K_PROGRAM, 0, 1987}, {"NOTATE", "music notation editor", K_PROGRAM, 0, 1988},
        {"GUITAR", "Guitar chord charts", K_TEXT, 0, 1987}, {"MIDISPEC", "MIDI message reference", K_TEXT, 0, 1986}}},
      // Business
      {"Finance",
       {{"LEDGER", "home ledger", K_PROGRAM, 0, 1986}, {"CHECKS", "checkbook manager", K_PROGRAM, 0, 1986},
        {"BUDGET", "budget planner", K_PROGRAM, 0, 1987}, {"TAXES", "Tax rules for small businesses", K_TEXT, 0, 1987}}},
      {"Business Tools",
       {{"LABEL", "label printer", K_PROGRAM, 0, 1986}, {"INVOICE", "invoice writer", K_PROGRAM, 0, 1987},
        {"MAILLIST", "mailing list manager", K_PROGRAM, 0, 1986}, {"FORMS", "form letter printer", K_PROGRAM, 0, 1988}}},
      // Education
      {"Tutors and Quizzes",
       {{"MATHTUT", "math tutor", K_PROGRAM, 0, 1986}, {"TYPING", "typing tutor", K_PROGRAM, 0, 1986},
        {"SPELLER", "spelling quiz", K_PROGRAM, 0, 1987}, {"STATES", "US states quiz", K_PROGRAM, 0, 1987}}},
      {"Reference Texts",
       {{"ALMANAC", "World almanac facts", K_TEXT, 0, 1987}, {"GRAMMAR", "English grammar guide", K_TEXT, 0, 1986},
        {"HISTORY", "US history timeline", K_TEXT, 0, 1987}, {"CONST", "US Constitution", K_TEXT, 0, 1986}}},
  };
  return s;
}

// Each conference's DIR subjects, the main board first: a conference of
// programmers files sources and compilers, one of gamers games.
const char* const* conferencesubjects(int conf, int* n) {
  // Every title here must equal a Subject title in allsubjects. If one does not, subjectof returns
  // null for that DIR: makeboardfile then falls back to the first subject and fitsdir rejects
  // every file.
  static const char* const mainboard[] = {"General Utilities", "Communications", "Text Files", "GIF Pictures",
                                          "Archivers", "Virus Protection", "Editors", "Graphics"};
  static const char* const programmers[] = {"Pascal Sources", "C and Assembler Sources", "Compilers and Tools",
                                            "Programming Texts", "BASIC Programs"};
  static const char* const gamers[] = {"Arcade and Action Games", "Adventure and Strategy", "Walkthroughs and Hints",
                                       "Door Games", "Card and Sports Games"};
  static const char* const ham[] = {"Logging Programs", "Antennas and Propagation", "Morse and Exam Practice",
                                    "Packet Radio"};
  static const char* const sysops[] = {"BBS Utilities", "Nodelists and Mail", "Door Games", "Sysop Texts"};
  static const char* const science[] = {"Astronomy", "Math and Statistics"};
  static const char* const music[] = {"Music Players", "Sequencers and Editors"};
  static const char* const business[] = {"Finance", "Business Tools"};
  static const char* const education[] = {"Tutors and Quizzes", "Reference Texts"};
  // Pairs each title array with its length. The lengths are written by hand and must be changed
  // with the arrays, since dirdescription indexes titles modulo n.
  static const struct {
    const char* const* titles;
    int n;
  } table[] = {{mainboard, 8}, {programmers, 5}, {gamers, 5}, {ham, 4}, {sysops, 4},
               {science, 2},   {music, 2},       {business, 2}, {education, 2}};
  // Conference 0 is the main board, and conferences from 1 on cycle through the eight themed
  // lists. Conference 9 gets the programmers' subjects again and conference 10 the gamers'.
  const auto& t = table[conf == 0 ? 0 : 1 + (conf - 1) % 8];
  *n = t.n;
  return t.titles;
}

// Pictures: a short stem for the file name and what the picture shows.
const char* const picturestems[][2] = {
    {"SHUTTLE", "Space shuttle launch"}, {"EARTH", "Earth from orbit"},   {"SHIP", "Sailing ship at sunset"},
    {"MANDEL", "Mandelbrot set"},        {"TIGER", "Tiger in the grass"}, {"LAKE", "Mountain lake"},
    {"PORSCHE", "Sports car"},           {"KITTEN", "Kitten portrait"},   {"WORLD", "World map"},
    {"JUPITER", "Jupiter and its moons"}, {"LIGHTHS", "Lighthouse"},      {"BALLOON", "Hot air balloons"},
    {"BRIDGE", "Covered bridge"},        {"LOCO", "Steam locomotive"},    {"EAGLE", "Eagle in flight"},
};

// r.pick draws one of these for a program description, between the version and the product phrase.
const char* const adjectives[] = {
    "Fast",  "Small",  "Powerful", "Handy",  "Complete", "Improved", "Shareware", "Public domain",
    "Easy",  "Full-featured", "Menu-driven", "Tiny", "Colourful", "New", "Updated", "Classic",
};

// What uploaders added after the description, and the first year each could
// be said.
const struct {
  // Appended to a program description, after a blank.
  const char* text;
  // makeboardfile adds the text only when the file's year is at least this value; 0 lets any year
  // use it.
  int since;
} extras[] = {
    {"for DOS 3.3 and up", 1987}, {"for OS/2", 1988},      {"with source", 0},       {"w/docs", 0},
    {"for EGA/VGA", 1988},        {"needs 640K", 0},       {"runs from a floppy", 0}, {"(beta)", 0},
    {"(registered)", 0},          {"for Windows 3.0", 1990}, {"- great!", 0},       {"- from the author", 0},
    {"by J\x81rgen M\x81ller", 0},
};

// Secondary lines for programs outside the communications and door DIRs. somelines takes none, one
// or two of them in a row.
const char* const programlines[] = {
    "Requires a hard disk and 512K of memory",
    "Uploaded by the author; registration $15",
    "See the READ.ME inside for installation",
    "Runs on any PC, XT or AT compatible",
};

// Used instead of programlines when the DIR title is exactly "Communications" or contains "Door".
const char* const commlines[] = {
    "Works with all FOSSIL drivers",
    "Supports Hayes compatible modems to 2400 baud",
    "Uploaded by the author; registration $15",
};

// Source lines by language: what each compiles with.
const char* const sourcelines[][2] = {
    {"For Turbo Pascal 4.0 and later", "Free for non-commercial use"},
    {"Compiles with Turbo C and Microsoft C", "Includes sample data files and a tutorial"},
    {"Assembles with MASM or A86", "Free for non-commercial use"},
    {"Runs under GW-BASIC and QuickBASIC", "Includes sample data files and a tutorial"},
};

// Secondary lines offered for text files.
const char* const textlines[] = {
    "Updated every month by the sysop",
    "Printed copies at the next user meeting",
    "Corrections welcome in the comments",
};

// makeboardfile offers only the first two lines unless the picture has 8 bits per pixel, so the
// VGA line must stay last.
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

// Returns the Subject for a DIR title, or null when no title matches.
const Subject* subjectof(const std::string& title) {
  // A DIR beyond a conference's subjects repeats one with a number: "Games 2".
  std::string base = title;
  // Looks at the last word of the title; a title with no blank is compared whole.
  size_t blank = base.rfind(' ');
  // Strips the last word when it is all digits, so "General Utilities 2", which dirdescription
  // makes for DIR 9 of the main board, finds "General Utilities". A title that ends in a blank
  // also loses that blank, because the empty tail has no non-digit.
  if (blank != std::string::npos && base.find_first_not_of("0123456789", blank + 1) == std::string::npos)
    base.resize(blank);
  // Linear search in table order; the first title that matches wins.
  for (const Subject& s : allsubjects()) {
    if (base == s.title) return &s;
  }
  // Unknown titles give null, which each caller handles in its own way.
  return nullptr;
}

// A name of at most 8 characters: the stem, cut to leave room for the tail.
std::string eightthree(const std::string& stem, const std::string& tail, const std::string& ext) {
  // room is 8 minus the tail's length, with the tail counted as at most 8. Example: stem "DIRSIZE"
  // and tail "14" give room 6 and the name "DIRSIZ14". A tail of 8 or more leaves no stem at all.
  size_t room = 8 - (tail.size() < 8 ? tail.size() : 8);
  // Anything of the tail past 8 characters is dropped. The extension is never cut.
  return stem.substr(0, room) + tail.substr(0, 8) + "." + ext;
}

// Usually returns no lines. Otherwise it returns one or two consecutive entries from the first n
// lines, wrapping around: with n 3, first 2 and k 2 it gives lines[2] then lines[0]. The i < n
// guard keeps a one-line list from repeating itself.
template <int N>
std::vector<std::string> somelines(Prng& r, const char* const (&lines)[N], int n = N) {
  std::vector<std::string> out;
  // range is drawn only when chance succeeds, so a call that adds no lines uses fewer draws from
  // r.
  if (r.chance(12)) {
    int k = r.range(1, 2);
    int first = r.range(0, n - 1);
    for (int i = 0; i < k && i < n; i++) out.push_back(lines[(first + i) % n]);
  }
  return out;
}

// Hashes the stem's bytes: start from a fixed seed, then for each byte xor it in and multiply by a
// fixed constant, wrapping at 32 bits. It does not use the Prng, so a stem always gets the same
// release month and the same version pace.
uint32_t stemhash(const char* stem) {
  uint32_t h = 2166136261u;
  for (const char* c = stem; *c; c++) h = (h ^ static_cast<uint8_t>(*c)) * 16777619u;
  return h;
}

// The day a product first came out.
int64_t firstday(const Product& p) { return daysfromcivil(p.since, 1 + static_cast<int>(stemhash(p.stem) % 12), 1); }

// The version of a product that was current on the given day: each product
// has releases at its own pace, so versions rise with dates everywhere on
// the board. In hundredths: 145 is 1.45.
int versionon(const Product& p, int64_t day) {
  // Separate bit ranges of this one hash pick the release period, the step and the starting
  // version.
  uint32_t h = stemhash(p.stem);
  // Days since the first release. A day before the release is clamped to 0 and gives the base
  // version.
  int64_t since = day - firstday(p);
  if (since < 0) since = 0;
  // Fewer releases once the era was over.
  int64_t eraend = daysfromcivil(1999, 12, 31) - firstday(p);
  // After the end of 1999 only a quarter of the extra days count. Example: eraend 4000 and since
  // 4800 give 4000 + 800 / 4 = 4200.
  if (eraend > 0 && since > eraend) since = eraend + (since - eraend) / 4;
  int period = 180 + static_cast<int>(h % 4) * 60;        // days between releases
  int step = (h >> 4) % 2 == 0 ? 5 : 10;                   // hundredths a release
  int base = 100 + static_cast<int>((h >> 8) % 3) * 50;   // 1.00, 1.50 or 2.00
  // Example: period 240, step 10, base 150 and since 1000 give 150 + 4 * 10 = 190, shown as 1.90.
  // since never shrinks as day grows, so a product's version never falls.
  return base + static_cast<int>(since / period) * step;
}

}  // namespace

// Returns the phrases for what a DIR holds, or an empty list for an unknown title. A picture DIR
// gets every picture description. Duplicates are kept, so Communications yields "terminal program"
// three times.
std::vector<std::string> subjectwords(const std::string& dirtitle) {
  std::vector<std::string> out;
  const Subject* s = subjectof(dirtitle);
  if (!s) return out;
  // A picture subject has no products, so the loop below adds nothing for it.
  if (s->products.empty()) {
    for (const auto& p : picturestems) out.push_back(p[1]);
  }
  for (const Product& p : s->products) out.push_back(p.what);
  return out;
}

// Decides whether a file belongs in a DIR, with the same title handling as subjectof.
bool fitsdir(const BoardFile& f, const std::string& dirtitle) {
  const Subject* s = subjectof(dirtitle);
  if (!s) return false;
  // A picture DIR takes any K_PICTURE file and nothing else.
  if (s->products.empty()) return f.kind == K_PICTURE;
  for (const Product& p : s->products) {
    // Both stem and phrase must match one product. A manual that makeboardfile switched to K_TEXT
    // still matches, because its stem and phrase are unchanged.
    if (f.stem == p.stem && f.what == p.what) return true;
  }
  return false;
}

// True only for a known title whose subject has no products; an unknown title gives false.
bool dirholdspictures(const std::string& dirtitle) {
  const Subject* s = subjectof(dirtitle);
  return s && s->products.empty();
}

// Builds one listing entry for a DIR as it stood on day. Every choice comes from r in a fixed
// order, so moving, adding or removing a draw changes which value each later choice gets.
BoardFile makeboardfile(Prng& r, const std::string& dirtitle, int64_t day) {
  BoardFile f;
  f.day = day;
  // Sets both the two-digit year in names and whether ZIP is possible. ZIP needs year 1989 or
  // later; because of the &&, r.chance is not drawn before 1989.
  int year = civilfromdays(day).year;
  const Subject* subject = subjectof(dirtitle);
  // An unknown title still yields a file, taken from the first subject.
  if (!subject) subject = &allsubjects()[0];
  bool picture = subject->products.empty();
  const Product* p = nullptr;
  if (!picture) {
    // A product of this DIR's subject that had come out by that day.
    std::vector<const Product*> mine;
    // Keeps only products released by day, so a listing dated 1988 never offers a product whose
    // first day falls in 1990.
    for (const Product& q : subject->products) {
      if (firstday(q) <= day) mine.push_back(&q);
    }
    // If nothing had come out yet, every product is offered rather than none, because an index is
    // drawn from the list next.
    if (mine.empty()) {
      for (const Product& q : subject->products) mine.push_back(&q);
    }
    // Index drawn between 0 and size - 1 of the released products.
    p = mine[static_cast<size_t>(r.range(0, static_cast<int>(mine.size()) - 1))];
  }
  char yy[8];
  // For example, 1991 becomes "91". The 8-byte buffer holds any year's last two digits.
  snprintf(yy, sizeof yy, "%02d", year % 100);
  // No ZIP file before there was PKZIP: ARC until 1989.
  const char* archive = year >= 1989 && r.chance(70) ? "ZIP" : "ARC";
  // Picture files get their own stem, kind and size fields. The product pointer p stays null in
  // this branch.
  if (picture) {
    // The table size comes from sizeof, so adding pictures needs no count to be changed.
    const auto& pic = picturestems[r.next() % (sizeof picturestems / sizeof picturestems[0])];
    f.kind = K_PICTURE;
    f.stem = pic[0];
    f.what = pic[1];
    // Each row is width, height and bits per pixel. 320x200x8 is listed twice, so r.next() % 5
    // draws it twice as often as each other mode.
    static const int modes[][3] = {{320, 200, 8}, {320, 200, 8}, {640, 350, 4}, {640, 480, 4}, {640, 480, 8}};
    // Most pictures are single GIFs; the rest are archives of several pictures.
    if (r.chance(75)) {
      const int* m = modes[r.next() % 5];
      f.ext = "GIF";
      f.width = m[0];
      f.height = m[1];
      f.bits = m[2];
      // The tail is a number from 1 to 99, giving names like "TIGER37.GIF". Longer stems are cut:
      // "LIGHTHS" with "42" gives "LIGHTH42.GIF".
      f.name = eightthree(f.stem, std::to_string(r.range(1, 99)), f.ext);
      // The colour count is 1 << bits: 4 bits gives "World map, 640x480x16 GIF".
      f.description = f.what + ", " + std::to_string(f.width) + "x" + std::to_string(f.height) + "x" +
                      std::to_string(1 << f.bits) + " GIF";
    } else {
      f.ext = archive;
      // An archive holds 2 to 6 pictures and always records the fixed 160x100 4-bit size.
      f.pictures = r.range(2, 6);
      f.width = 160;
      f.height = 100;
      f.bits = 4;
      // Archives are named by year, for example "EARTH91.ZIP" or "LIGHTH92.ARC".
      f.name = eightthree(f.stem, yy, f.ext);
      f.description = std::to_string(f.pictures) + " GIF pictures: " + f.what;
    }
    // Only a 256-colour picture is said to need VGA.
    f.secondaries = somelines(r, picturelines, f.bits == 8 ? 3 : 2);
  } else {
    // Copies the product's fields; language is copied for every kind, though only K_SOURCE uses
    // it.
    f.kind = p->kind;
    f.stem = p->stem;
    f.what = p->what;
    f.language = p->language;
    if (f.kind == K_TEXT) {
      // e picks the text format: 0 to 59 TXT, 60 to 79 DOC, 80 to 99 the archive.
      int e = r.range(0, 99);
      f.ext = e < 60 ? "TXT" : e < 80 ? "DOC" : archive;
      // Only TXT gets the year as a tail, so "DOSTIPS" becomes "DOSTIP91.TXT", while DOC and
      // archives keep the whole stem, as in "DOSTIPS.DOC".
      f.name = eightthree(f.stem, e < 60 ? std::string(yy) : "", f.ext);
      // TXT and DOC end with the full year, as in "Tips for DOS users, 1991"; archives get " -
      // text collection" instead.
      f.description = f.what + (e < 80 ? std::string(", ") + std::to_string(year) : " - text collection");
      f.secondaries = somelines(r, textlines);
    } else {
      // The version depends only on the product and the day, not on r, so one product shows the
      // same version on a given day in every DIR.
      int v = versionon(*p, day);
      char ver[16];
      // 190 prints as "1.90" and 205 as "2.05".
      snprintf(ver, sizeof ver, "%d.%02d", v / 100, v % 100);
      f.version = ver;
      int e = r.range(0, 99);
      // small holds when the title contains "Utilities" or is exactly "Archivers" or "Virus
      // Protection". It is an exact comparison, so a numbered repeat such as "Archivers 2" is not
      // small. Only small DIRs can get COM.
      bool small = std::string(dirtitle).find("Utilities") != std::string::npos || std::string(dirtitle) == "Archivers" ||
                   std::string(dirtitle) == "Virus Protection";
      // Sources are always archives. For the rest, e 0 to 74 gives the archive, 75 to 87 EXE, 88
      // to 93 COM in small DIRs and EXE elsewhere, and 94 to 99 DOC.
      if (f.kind == K_SOURCE) f.ext = archive;
      else if (e < 75) f.ext = archive;
      else if (e < 88) f.ext = "EXE";
      else if (e < 94 && small) f.ext = "COM";
      else if (e < 94) f.ext = "EXE";
      else f.ext = "DOC";  // the manual, uploaded on its own
      // The major version plus the first digit of the hundredths: 190 gives "19" and 205 gives
      // "20". So QEDIT at 1.50 becomes "QEDIT15.ZIP".
      std::string digits = std::to_string(v / 100) + std::to_string(v % 100 / 10);
      f.name = eightthree(f.stem, digits, f.ext);
      if (f.ext == "DOC") {
        // A manual becomes K_TEXT. Its secondary lines below still come from commlines or
        // programlines, because the test there is for K_SOURCE.
        f.kind = K_TEXT;
        f.description = "Manual for " + f.stem + " v" + f.version + " " + f.what;
      } else {
        // For example, "QEDIT v1.50 - Handy text editor".
        f.description = f.stem + " v" + f.version + " - " + r.pick(adjectives) + " " + f.what;
        // The extra is drawn every time, even when it is not appended.
        const auto& x = r.pick(extras);
        std::string extra = std::string(" ") + x.text;
        // Appended only if chance succeeds, the year allows the extra and the result is at most 45
        // characters. The 31-character example above plus " w/docs" makes 38 and fits.
        if (r.chance(50) && year >= x.since && f.description.size() + extra.size() <= 45) f.description += extra;
      }
      // Source files take both lines of their language's row in sourcelines as candidates.
      if (f.kind == K_SOURCE) f.secondaries = somelines(r, sourcelines[f.language]);
      else if (std::string(dirtitle) == "Communications" || std::string(dirtitle).find("Door") != std::string::npos)
        f.secondaries = somelines(r, commlines);
      else f.secondaries = somelines(r, programlines);
    }
  }
  // Now and then the uploader wrote more than a listing line holds; one of
  // these lines is exactly 101 characters long.
  if (r.chance(4)) {
    // Any kind of file can get a continuation, including pictures and manuals.
    f.description += r.pick(continuations);
    // Some long descriptions are then forced to exactly 68 characters.
    if (r.chance(30)) {
      // A shorter description is padded with dots; a longer one is cut.
      f.description.resize(68, '.');
      // A cut that ends on a blank would leave a trailing space, so that blank becomes a dot.
      if (f.description.back() == ' ') f.description.back() = '.';
    }
  }
  // The file is returned by value, with every field the chosen branch set.
  return f;
}

// Makes a short name for a crowded DIR: up to three stem characters, a zero-padded five-digit
// number and the extension, for example "QMO04217.ZIP". snprintf cuts anything past the 16-byte
// buffer.
std::string crowdedname(Prng& r, const BoardFile& f) {
  char buf[16];
  snprintf(buf, sizeof buf, "%.3s%05u.%s", f.stem.c_str(), static_cast<unsigned>(r.next() % 100000), f.ext.c_str());
  return buf;
}

namespace {

// makesubtitle picks one of these headings at random. Some contain bytes written as escapes, and
// these are copied unchanged.
const char* const subtitles[] = {
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4 Older files \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4",
    "\xCD\xCD\xCD Registered versions \xCD\xCD\xCD",
    "*** Files from the FidoNet file echo ***",
    "-- Shareware: please register what you use --",
    "** New uploads, not yet checked **",
    "   >>> Sysop's favourites <<<",
};

// Names for conferences 1 to 8; conferencename reuses them with a number for higher conferences.
const char* const confnames[] = {
    "Programmers", "Gamers", "Ham Radio", "Sysops", "Science", "Music", "Business", "Education",
};

// makeusername draws from this list, sometimes twice for one name.
const char* const firstnames[] = {
    "JOHN", "MARY", "ROBERT", "LINDA", "JAMES", "PATRICIA", "MICHAEL", "BARBARA", "WILLIAM",
    "ELIZABETH", "DAVID", "JENNIFER", "RICHARD", "MARIA", "CHARLES", "SUSAN", "JOSEPH", "MARGARET",
    "THOMAS", "DOROTHY", "CHRIS", "LISA", "DANIEL", "NANCY", "PAUL", "KAREN", "MARK", "BETTY",
    "DONALD", "HELEN", "GEORGE", "SANDRA", "KENNETH", "DONNA", "STEVEN", "CAROL", "EDWARD", "RUTH",
    "BRIAN", "SHARON", "RONALD", "MICHELLE", "ANTHONY", "LAURA", "KEVIN", "SARAH", "JON", "AL",
};

// Drawn for the last part of a user name; some entries contain blanks or an apostrophe.
const char* const lastnames[] = {
    "SMITH", "JOHNSON", "WILLIAMS", "JONES", "BROWN", "DAVIS", "MILLER", "WILSON", "MOORE",
    "TAYLOR", "ANDERSON", "THOMAS", "JACKSON", "WHITE", "HARRIS", "MARTIN", "THOMPSON", "GARCIA",
    "MARTINEZ", "ROBINSON", "CLARK", "RODRIGUEZ", "LEWIS", "LEE", "WALKER", "HALL", "ALLEN",
    "YOUNG", "HERNANDEZ", "KING", "WRIGHT", "LOPEZ", "HILL", "SCOTT", "GREEN", "ADAMS", "BAKER",
    "GONZALEZ", "NELSON", "CARTER", "MITCHELL", "PEREZ", "ROBERTS", "TURNER", "PHILLIPS",
    "SMYTHE", "O'BRIEN", "VAN DER BERG", "MCDONALD", "SCHMIDT", "QUINCY", "UNDERWOOD", "ZIMMERMAN",
};

// Returned as written by makecity; casing and punctuation differ between entries.
const char* const cities[] = {
    "DALLAS, TX", "HOUSTON, TX", "AUSTIN, TX", "DENVER, CO", "BOULDER, CO", "CHICAGO, IL",
    "NEW YORK, NY", "BUFFALO, NY", "BOSTON, MA", "SEATTLE, WA", "PORTLAND, OR", "MIAMI, FL",
    "TAMPA, FL", "ATLANTA, GA", "PHOENIX, AZ", "TUCSON, AZ", "SAN DIEGO, CA", "SAN JOSE, CA",
    "Los Angeles, Ca", "detroit mi", "Cleveland Ohio", "TORONTO, ONT", "VANCOUVER, BC",
    "MINNEAPOLIS, MN", "SALT LAKE CITY, UT", "KANSAS CITY, MO", "ST. LOUIS, MO", "OMAHA NE",
};

// Area codes that makephone puts before most of its formats.
const char* const areacodes[] = {"214", "713", "512", "303", "312", "212", "617", "206", "305", "404", "602", "619"};

}  // namespace

std::string makesubtitle(Prng& r) { return r.pick(subtitles); }

// Returns a conference name of at most 13 characters.
std::string conferencename(int conf) {
  if (conf == 0) return "Main Board";
  const int n = sizeof confnames / sizeof confnames[0];
  std::string name = confnames[(conf - 1) % n];
  // Above 8 the conference number is appended so that repeated themes differ. The name is cut
  // first so the number always survives: conf 9 gives "Programmers 9" (13 characters) and conf 10
  // gives "Programmer 10".
  if (conf > n) {
    std::string number = " " + std::to_string(conf);
    name = name.substr(0, 13 - number.size()) + number;
  }
  // Caps every result at 13 characters, including conferences 1 to 8.
  return name.substr(0, 13);
}

// dir counts from 1. Past a conference's subjects the titles cycle with a number: main board DIR 9
// gives "General Utilities 2" and DIR 17 gives "General Utilities 3". subjectof strips the number
// again.
std::string dirdescription(int conf, int dir) {
  int n = 0;
  const char* const* titles = conferencesubjects(conf, &n);
  std::string title = titles[(dir - 1) % n];
  if (dir > n) title += " " + std::to_string((dir - 1) / n + 1);
  return title;
}

// Builds "FIRST LAST" from the two lists, capped at 25 characters.
std::string makeusername(Prng& r) {
  std::string name = std::string(r.pick(firstnames)) + " " + r.pick(lastnames);
  // The name with a middle initial draws a fresh first and last name; it does not keep the pair
  // drawn above.
  if (r.chance(5)) name = std::string(r.pick(firstnames)) + " " + static_cast<char>('A' + r.range(0, 25)) + ". " + r.pick(lastnames);
  // The longest first name with an initial, plus the longest last name, comes to exactly 25
  // characters.
  if (name.size() > 25) name.resize(25);
  return name;
}

std::string makecity(Prng& r) { return r.pick(cities); }

// Draws the area code and both number parts before the format, so every format uses the same three
// draws.
std::string makephone(Prng& r) {
  char buf[24];
  const char* area = r.pick(areacodes);
  int a = r.range(200, 999), b = r.range(0, 9999);
  // Seven layouts. Format 4 leaves out the area code, and the widest, "(AAA)NNN-NNNN", is exactly
  // 13 characters.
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
  // Keeps the result within 13 characters.
  if (s.size() > 13) s.resize(13);
  return s;
}

// A common word, sometimes followed by a number from 1 to 99 without padding, capped at 12
// characters.
std::string makepassword(Prng& r) {
  static const char* const words[] = {"SECRET", "MODEM", "PASSWORD", "BBS", "HELLO", "QWERTY", "DRAGON", "ZEPPELIN"};
  std::string p = r.pick(words);
  if (r.chance(50)) p += std::to_string(r.range(1, 99));
  if (p.size() > 12) p.resize(12);
  return p;
}
