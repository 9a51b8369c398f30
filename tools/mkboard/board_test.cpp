/*
 * Tests for the board generator that build boards in scratch folders with makeboard and read them
 * back through the programs' own readers: the configuration, the DIR, download path, door,
 * bulletin and script lists, DIR lines, user records and indexes, and the archive listers. Small
 * decoders here read GIF, ZIP, ARC and EXE bytes without those readers. Each board test follows
 * one order: makeboard, enterboard, the checks, freeconfig, a chdir back to the old folder, then
 * removeall. enterboard changes state the later steps share: the global mainconfig, the working
 * folder and QVX_DRIVES. checkboard asserts that a board agrees with itself, and eraproblems
 * returns the name of each era rule a board breaks.
 */
#include "tools/mkboard/board.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>

#include "config/datafile.h"
#include "config/listfileio.h"
#include "config/userrecord.h"
#include "filer/arclister.h"
#include "filer/dirline.h"
#include "filer/ziplister.h"
#include "platform/drives.h"
#include "tools/mkboard/archive.h"
#include "tools/mkboard/dosdate.h"
#include "tools/mkboard/gif.h"
#include "tools/mkboard/names.h"

namespace {

// mkdtemp replaces the XXXXXX in place and creates the folder, so each call gives a new empty
// root; the array must be writable, not a string literal.
std::string scratch() {
  char tmpl[] = "/tmp/qvx-mkboard-test.XXXXXX";
  return mkdtemp(tmpl);
}

// Runs rm -rf through the shell with the path in single quotes. A failing ASSERT here only returns
// from this helper, not from the calling test.
void removeall(const std::string& dir) {
  std::string cmd = "rm -rf '" + dir + "'";
  ASSERT_EQ(system(cmd.c_str()), 0);
}

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string, which
// callers then fail on through their size or content checks.
std::string slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Every file under dir by relative path, with its content.
void collect(const std::string& dir, const std::string& rel, std::map<std::string, std::string>* out) {
  // Keys are rel plus "/" plus the name, so a call with rel "" gives keys such as "/QVX/USERS",
  // the form SameOptionsSameBoard looks up. Folders recurse and anything else is read whole.
  DIR* d = opendir((dir + rel).c_str());
  if (!d) return;
  while (struct dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    std::string path = rel + "/" + name;
    struct stat st;
    stat((dir + path).c_str(), &st);
    if (S_ISDIR(st.st_mode)) collect(dir, path, out);
    else (*out)[path] = slurp(dir + path);
  }
  closedir(d);
}

// Enters the board at root as drive C with its configuration read, the way
// the programs start on it; old gets the folder to go back to.
void enterboard(const std::string& root, std::string* old) {
  // The caller's folder is saved before the chdir below, so the test can return to it before
  // removing the board.
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  *old = here;
  // Maps drive C to this board's root. resetdrives follows setenv so that dos::resolve uses this
  // root, since each test and loop pass gives a new root.
  setenv("QVX_DRIVES", ("C=" + root).c_str(), 1);
  dos::resetdrives();
  // The configuration is read from inside the board's home, as the programs start. Every later
  // mainconfig access depends on this readconfig, and freeconfig must undo it.
  ASSERT_EQ(chdir((root + "/QVX").c_str()), 0);
  ASSERT_EQ(readconfig(VERSION_DIAG, CONFIG_CONFERENCES), 0);
}

// Gives 15*3*(2+1) + 3*(2+1) = 144 file entries, below the 300 that checkboard needs for its
// feature checks. 16 nodes, twice the default, are enough for every status letter and the chat
// pair checked below.
BoardOptions small(const std::string& root) {
  BoardOptions o;
  o.root = root;
  o.conferences = 2;
  o.dirs = 3;
  o.entries = 15;
  o.users = 120;
  o.nodes = 16;
  o.seed = 7;
  return o;
}

TEST(MkBoard, BoardReadsBackWithTheProgramsOwnReaders) {
  std::string root = scratch();
  BoardSummary s;
  std::string error;
  ASSERT_EQ(makeboard(small(root), &s, &error), 0) << error;

  std::string old;
  enterboard(root, &old);
  if (HasFatalFailure()) return;
  // Compares the configuration as read with the summary only up to conftable, because conftable is
  // filled by readconfig and left unset in the summary.
  EXPECT_EQ(memcmp(&mainconfig, &s.config, offsetof(MainConfig, conftable)), 0);
  ASSERT_EQ(mainconfig.numconf, 2);
  // Entry 0 is the main board, so numconf 2 gives three entries, each compared byte for byte with
  // its summary record.
  for (int c = 0; c <= mainconfig.numconf; c++) {
    SCOPED_TRACE(c);
    const ConferenceEntry& e = mainconfig.conftable[c];
    EXPECT_EQ(memcmp(&e, &s.conferences[static_cast<size_t>(c)], sizeof e), 0);

    std::vector<DirListRecord> dirs;
    ASSERT_EQ(readdirlist(e.dirlist, &dirs), 0);
    // Three, the dirs that small sets per conference.
    ASSERT_EQ(dirs.size(), 3u);
    for (size_t k = 0; k < dirs.size(); k++) {
      EXPECT_EQ(memcmp(&dirs[k], &s.dirlists[static_cast<size_t>(c)][k], sizeof dirs[k]), 0);
      // Every DIR file starts with a title, then the two heading lines.
      std::string text = slurp(dos::resolve(dirs[k].dirfile).host);
      EXPECT_NE(text.find("Filename       Size      Date    Description of File Contents\r\n"
                          "============ ========  ========  ============================================\r\n"),
                std::string::npos);
    }
    std::vector<std::string> paths, doors;
    ASSERT_EQ(readdlpaths(e.dlpathlist, &paths), 0);
    EXPECT_EQ(paths, s.dlpaths[static_cast<size_t>(c)]);
    ASSERT_EQ(readdoors(e.doorslist, &doors), 0);
    EXPECT_EQ(doors, s.doors[static_cast<size_t>(c)]);
    std::vector<BltListRecord> blts;
    ASSERT_EQ(readbltlist(e.bltlist, &blts), 0);
    ASSERT_EQ(blts.size(), s.bulletins[static_cast<size_t>(c)].size());
    for (size_t i = 0; i < blts.size(); i++) EXPECT_EQ(memcmp(&blts[i], &s.bulletins[static_cast<size_t>(c)][i], sizeof blts[i]), 0);
    std::vector<ScriptListRecord> scripts;
    ASSERT_EQ(readscriptlist(e.scriptslist, &scripts), 0);
    ASSERT_EQ(scripts.size(), s.scripts[static_cast<size_t>(c)].size());
    for (size_t i = 0; i < scripts.size(); i++) EXPECT_EQ(memcmp(&scripts[i], &s.scripts[static_cast<size_t>(c)][i], sizeof scripts[i]), 0);
  }

  // Users: whole records, and every index entry leads to a record of that name,
  // in ascending order, with every indexable user indexed once.
  std::string users = slurp(dos::resolve(mainconfig.usersfile).host);
  // The users file is exactly small's 120 fixed-size records, with no header.
  ASSERT_EQ(static_cast<long>(users.size()), 120L * USERRECSIZE);
  long indexed = 0;
  // One index file per letter A to Z. Each entry's recno is 1-based, so recno 3 names the record
  // at byte 2*USERRECSIZE of the users file.
  for (char letter = 'A'; letter <= 'Z'; letter++) {
    std::string index = slurp(dos::resolve(indexfilename(mainconfig.userindexdir, letter).c_str()).host);
    ASSERT_EQ(index.size() % USERINDEXSIZE, 0u);
    for (size_t at = 0; at < index.size(); at += USERINDEXSIZE) {
      UserIndexEntry e;
      unpackindexentry(reinterpret_cast<const uint8_t*>(index.data() + at), &e);
      ASSERT_GE(e.recno, 1);
      ASSERT_LE(e.recno, 120);
      EXPECT_EQ(e.name[0], letter);
      EXPECT_EQ(memcmp(e.name, users.data() + (e.recno - 1) * USERRECSIZE, USERNAMESIZE), 0);
      if (at > 0) {
        // The previous entry's name sits two bytes into its packed entry. The comparison allows
        // equal names, so duplicates pass while a descending pair fails.
        EXPECT_LE(compareindexnames(index.data() + at - USERINDEXSIZE + 2, e.name), 0);
      }
      indexed++;
    }
  }
  EXPECT_EQ(indexed, s.indexed);
  EXPECT_EQ(indexed, 118);  // all but the names that start with a digit or a small letter

  // USERNET.DAT: 53-byte records; the chat pair and every status letter.
  std::string nodes = slurp(dos::resolve(mainconfig.usernetfile).host);
  // USERNET.DAT holds one 53-byte record per node, 16 for small.
  ASSERT_EQ(nodes.size(), 16u * 53);
  std::string statuses;
  // The first byte of each record is its status. The loop below requires each letter of the
  // string, and the space, to appear on at least one of the 16 nodes.
  for (int n = 0; n < 16; n++) statuses += nodes[static_cast<size_t>(n) * 53];
  for (char k : std::string("ADEGLORTUX ")) EXPECT_NE(statuses.find(k), std::string::npos) << k;
  // The chat pair: node 3 starts with "05" and node 5 with "03", so each names the other by its
  // two-digit node number, read the same way in checkboard.
  EXPECT_EQ(nodes.substr(2 * 53, 2), "05");
  EXPECT_EQ(nodes.substr(4 * 53, 2), "03");

  // The board is freed and left before rm -rf removes its folder.
  freeconfig();
  ASSERT_EQ(chdir(old.c_str()), 0);
  removeall(root);
}

// The same options give the same bytes, in another time zone too; another
// seed gives another board.
TEST(MkBoard, SameOptionsSameBoard) {
  // Runs once with small options and once with the defaults, building three boards each time: a
  // under the current TZ, b under NZST-12, twelve hours ahead of UTC, and c with the next seed.
  BoardOptions def;
  for (BoardOptions o : {small(""), def}) {
    std::string a = scratch(), b = scratch(), c = scratch();
    BoardSummary sa, sb, sc;
    std::string error;
    o.root = a;
    ASSERT_EQ(makeboard(o, &sa, &error), 0) << error;
    // The old TZ is copied before setenv changes the environment, so it can be put back or removed
    // after board b.
    const char* tz = getenv("TZ");
    std::string oldtz = tz ? tz : "";
    setenv("TZ", "NZST-12", 1);
    // tzset makes the C library's local-time functions use the new TZ for board b.
    tzset();
    o.root = b;
    ASSERT_EQ(makeboard(o, &sb, &error), 0) << error;
    if (tz) setenv("TZ", oldtz.c_str(), 1);
    else unsetenv("TZ");
    tzset();
    o.root = c;
    o.seed += 1;
    ASSERT_EQ(makeboard(o, &sc, &error), 0) << error;
    std::map<std::string, std::string> fa, fb, fc;
    collect(a, "", &fa);
    collect(b, "", &fb);
    collect(c, "", &fc);
    // fa == fb compares every path and every byte, so a file's content that depends on the local
    // time zone fails here. The seed check covers only USERS and the main board's DIR1.
    EXPECT_GT(fa.size(), 200u);
    EXPECT_TRUE(fa == fb);
    EXPECT_NE(fa["/QVX/USERS"], fc["/QVX/USERS"]);
    EXPECT_NE(fa["/QVX/MAIN/DIR1"], fc["/QVX/MAIN/DIR1"]);
    removeall(a);
    removeall(b);
    removeall(c);
  }
}

TEST(MkBoard, ArchivesAreGenuine) {
  // The second member is 300 bytes of 'x', a 0x90 byte and "end", 304 bytes in all, so it has a
  // run to pack and a 0x90 byte to escape.
  std::vector<PackMember> members = {{"FILE_ID.DIZ", "A test archive\r\n", 0x5A21, 0x6000},
                                        {"DATA.BIN", std::string(300, 'x') + std::string(1, '\x90') + "end", 0x5A21, 0x6000}};
  std::string zip = makezip(members);
  EXPECT_EQ(zip.substr(0, 4), std::string("PK\3\4"));
  EXPECT_NE(zip.find(std::string("PK\1\2")), std::string::npos);
  // A ZIP ends with its 22-byte end-of-central-directory record when it has no comment.
  EXPECT_EQ(zip.substr(zip.size() - 22, 4), std::string("PK\5\6"));
  // The standard check values of CRC-32 and CRC-16/ARC for the string "123456789".
  EXPECT_EQ(crc32of("123456789"), 0xCBF43926u);
  EXPECT_EQ(crc16of("123456789"), 0xBB3D);

  // Each ARC member header is 0x1A, a method byte, a 13-byte name, then size, date, time and CRC
  // fields, 29 bytes in all before the data.
  std::string arc = makearc(members);
  ASSERT_GT(arc.size(), 60u);
  EXPECT_EQ(arc[0], '\x1a');
  EXPECT_EQ(arc[1], 2);  // too short to pack
  EXPECT_STREQ(arc.c_str() + 2, "FILE_ID.DIZ");
  // The first member is stored, so its 16 data bytes ("A test archive" plus CR LF) follow its
  // 29-byte header, and the second header starts at 45.
  size_t second = 2 + 13 + 14 + 16;
  EXPECT_EQ(arc[second], '\x1a');
  EXPECT_EQ(arc[second + 1], 3);  // the run of x packs
  uint32_t packed;
  // The four bytes after the second member's name are its packed size, which must come out below
  // the 304 bytes it holds.
  memcpy(&packed, arc.data() + second + 2 + 13, 4);
  EXPECT_LT(packed, 304u);
  // An ARC ends with a 0x1A, 0x00 marker.
  EXPECT_EQ(arc.substr(arc.size() - 2), std::string("\x1a\0", 2));
}

// Reads a GIF the way a viewer does: header, colour tables, extensions and
// every image's LZW codes. Returns "" when it is whole, else what is wrong.
std::string readgif(const std::string& g, int* width, int* height, int* colours) {
  // Bytes past the end read as 0, so a truncated GIF ends the loops below instead of reading
  // outside the string.
  auto byte = [&](size_t at) { return at < g.size() ? static_cast<uint8_t>(g[at]) : 0; };
  auto word = [&](size_t at) { return byte(at) | (byte(at + 1) << 8); };
  if (g.size() < 13 || (g.compare(0, 6, "GIF87a") != 0 && g.compare(0, 6, "GIF89a") != 0)) return "no GIF header";
  *width = word(6);
  *height = word(8);
  int flags = byte(10);
  if (!(flags & 0x80)) return "no global colour table";
  *colours = 2 << (flags & 7);
  size_t at = 13 + 3 * static_cast<size_t>(*colours);
  // GIF data comes in sub-blocks, each a length byte and that many bytes, ended by a zero length.
  // The final at++ steps past that zero.
  auto blocks = [&](std::string* out) {
    while (at < g.size() && byte(at) != 0) {
      size_t n = byte(at);
      if (out) out->append(g, at + 1, n);
      at += 1 + n;
    }
    at++;
  };
  int images = 0;
  while (at < g.size()) {
    int tag = byte(at);
    // A whole file has exactly one image and ends with the trailer byte.
    if (tag == 0x3B) return images == 1 && at + 1 == g.size() ? "" : "trailer misplaced";
    if (tag == 0x21) {
      // Skips the extension introducer and label, then its sub-blocks.
      at += 2;
      blocks(nullptr);
      continue;
    }
    if (tag != 0x2C) return "unknown block";
    // The image descriptor is 10 bytes: left and top, then width at +5, height at +7 and flags at
    // +9.
    long w = word(at + 5), h = word(at + 7);
    if (byte(at + 9) & 0x80) return "unexpected local table";
    at += 10;
    int mincode = byte(at++);
    std::string data;
    blocks(&data);
    // Only image sizes are checked, not pixel values. Each code's string length is tracked, and
    // the lengths summed must cover width times height. The local width here is the code width in
    // bits and hides the width parameter.
    const int clear = 1 << mincode, eoi = clear + 1;
    // With a minimum code size of 2, clear is 4 and end is 5, new codes start at 6, and codes
    // begin 3 bits wide.
    int width = mincode + 1, next = clear + 2, prev = -1;
    std::vector<int> length(4096, 1);
    long pixels = 0;
    size_t bit = 0;
    bool ended = false;
    while (bit + static_cast<size_t>(width) <= data.size() * 8) {
      int code = 0;
      // GIF packs codes least significant bit first, so bit k of the code comes from the next bit
      // of the current byte.
      for (int k = 0; k < width; k++, bit++) code |= ((static_cast<uint8_t>(data[bit / 8]) >> (bit % 8)) & 1) << k;
      if (code == clear) {
        width = mincode + 1;
        next = clear + 2;
        prev = -1;
        continue;
      }
      if (code == eoi) {
        ended = true;
        break;
      }
      if (code < clear && code >= *colours) return "colour outside the table";
      if (prev < 0) {
        if (code >= clear) return "first code is no colour";
      } else {
        // A code equal to next, the one about to be added, is legal: its string is the previous
        // string plus that string's first colour.
        if (code > next || (code >= clear && code < clear + 2)) return "code out of range";
        // Each new code's string is one longer than the previous code's. Once the table reaches
        // 4096 codes, nothing more is added and the width stays at 12.
        if (next < 4096) {
          length[static_cast<size_t>(next)] = length[static_cast<size_t>(prev)] + 1;
          next++;
          if (next == (1 << width) && width < 12) width++;
        }
      }
      pixels += length[static_cast<size_t>(code)];
      prev = code;
    }
    if (!ended) return "no end code";
    if (pixels != w * h) return "image has " + std::to_string(pixels) + " pixels, not " + std::to_string(w * h);
    images++;
  }
  return "no trailer";
}

// The first member's bytes when it is stored (ZIP method 0) or stored or
// packed (ARC methods 2 and 3); false for other methods.
bool firstmember(const std::string& a, bool zip, std::string* name, std::string* data) {
  auto word = [&](size_t at) { return static_cast<uint8_t>(a[at]) | (static_cast<uint8_t>(a[at + 1]) << 8); };
  auto dword = [&](size_t at) { return static_cast<uint32_t>(word(at)) | (static_cast<uint32_t>(word(at + 2)) << 16); };
  if (zip) {
    // ZIP local header: method at 8, compressed size at 18, name and extra lengths at 26 and 28,
    // name at 30. Only method 0 passes, so the compressed size is the data's size.
    if (a.size() < 30 || a.compare(0, 4, "PK\3\4") != 0 || word(8) != 0) return false;
    size_t n = word(26), extra = word(28);
    *name = a.substr(30, n);
    *data = a.substr(30 + n + extra, dword(18));
    return true;
  }
  // ARC header: method at 1, a name ended by a NUL from 2, compressed size at 15, data at 29.
  if (a.size() < 29 || a[0] != '\x1a') return false;
  int method = a[1];
  *name = std::string(a.c_str() + 2);
  std::string body = a.substr(29, dword(15));
  if (method == 2) {
    *data = body;
    return true;
  }
  if (method != 3) return false;
  data->clear();
  for (size_t i = 0; i < body.size(); i++) {
    // Method 3 is run-length packing. 0x90 then 0 is a literal 0x90; 0x90 then n repeats the last
    // byte n-1 more times, so "x", 0x90, 5 gives "xxxxx".
    if (static_cast<uint8_t>(body[i]) == 0x90 && i + 1 < body.size()) {
      int count = static_cast<uint8_t>(body[++i]);
      if (count == 0) *data += '\x90';
      else data->append(static_cast<size_t>(count - 1), data->empty() ? '\0' : data->back());
    } else {
      *data += body[i];
    }
  }
  return true;
}

std::vector<std::string> crlflines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  // Text after the first 0x1A, the DOS end-of-file mark, is dropped, and so is a last line without
  // CR LF.
  std::string t = text.substr(0, text.find('\x1a'));
  while (at < t.size()) {
    size_t end = t.find("\r\n", at);
    if (end == std::string::npos) break;
    lines.push_back(t.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// DOS packed date: year since 1980 in bits 9 to 15, month in 5 to 8, day in 0 to 4.
// (13<<9)|(5<<5)|17 gives 1993-05-17.
Ymd ymdof(uint16_t packed) { return {1980 + (packed >> 9), (packed >> 5) & 15, packed & 31}; }
int64_t dayof(const Ymd& d) { return daysfromcivil(d.year, d.month, d.day); }
int64_t yymmddday(const std::string& t) {
  int y = std::stoi(t.substr(0, 2)), m = std::stoi(t.substr(2, 2)), d = std::stoi(t.substr(4, 2));
  // Two-digit years from 80 are 19xx and the rest 20xx, so "910315" is 1991-03-15 and "291231" is
  // 2029-12-31.
  return daysfromcivil(y >= 80 ? 1900 + y : 2000 + y, m, d);
}

struct Listed {
  int64_t size;
  uint16_t date;
  std::string description;               // the whole text from column 33
  std::vector<std::string> secondaries;  // after "| "
};

// What the generated board must be to look like a board of its era and
// agree with itself, read back through the programs' own readers.
void checkboard(const BoardOptions& o) {
  // today and all dates below are day numbers from daysfromcivil, so they compare as plain
  // integers.
  int64_t today = dayof(o.today);
  std::vector<std::string> dirfiles;
  std::vector<std::string> dirpaths;
  std::set<std::string> uploads;  // new uploads: all of the last month
  for (int c = 0; c <= mainconfig.numconf; c++) {
    const ConferenceEntry& e = mainconfig.conftable[c];
    std::vector<DirListRecord> dirs;
    ASSERT_EQ(readdirlist(e.dirlist, &dirs), 0);
    // dirfiles and dirpaths stay parallel: each conference adds its DIRs, then its public and
    // private upload listings.
    for (const DirListRecord& d : dirs) dirfiles.push_back(d.dirfile), dirpaths.push_back(d.dirpath);
    dirfiles.push_back(e.pubdirfile), dirpaths.push_back(e.pubuploaddir);
    dirfiles.push_back(e.privdirfile), dirpaths.push_back(e.privuploaddir);
    uploads.insert(e.pubdirfile), uploads.insert(e.privdirfile);
  }

  // Listings: what each entry says, by the host path of its file.
  std::map<std::string, std::vector<Listed>> listed;
  long entries = 0, era = 0, recent = 0, secondaries = 0, longlines = 0, line101 = 0, highbytes = 0;
  for (size_t k = 0; k < dirfiles.size(); k++) {
    SCOPED_TRACE(dirfiles[k]);
    std::vector<std::string> lines = crlflines(slurp(dos::resolve(dirfiles[k].c_str()).host));
    // The reader carries state from line to line, so there is one per file.
    DirLineReader reader;
    Listed* last = nullptr;
    for (size_t i = 0; i < lines.size(); i++) {
      const std::string& text = lines[i];
      DirLine line;
      memset(&line, 0, sizeof line);
      classifydirline(reader, text, static_cast<uint32_t>(i), &line);
      if (text.size() > 100) longlines++;
      if (text.size() == 101) line101++;
      for (char ch : text) highbytes += static_cast<uint8_t>(ch) >= 0x80;
      // A secondary line belongs to the last file entry. last is cleared on every other line, so
      // one that follows a heading or an unlisted entry fails the ASSERT.
      if (line.kind == LINE_SECONDARY) {
        ASSERT_NE(last, nullptr);
        last->secondaries.push_back(text.substr(text.find("| ") + 2));
        secondaries++;
        continue;
      }
      last = nullptr;
      if (line.kind != LINE_FILE) continue;
      entries++;
      const DirFileEntry& f = line.file;
      std::string name = f.name, ext = name.substr(name.find('.') + 1);
      EXPECT_TRUE(std::set<std::string>({"ZIP", "ARC", "EXE", "COM", "TXT", "DOC", "GIF"}).count(ext)) << name;
      if (f.date != DATE_OFFLINE && f.date != DATE_DELETED) {
        int64_t day = dayof(ymdof(f.date));
        EXPECT_LE(day, today) << text;
        EXPECT_GE(ymdof(f.date).year, 1987) << text;
        // Upload listings are left out of the era count, because their entries are all recent.
        if (!uploads.count(dirfiles[k])) (ymdof(f.date).year <= 1999 ? era : recent)++;
      }
      // Entries without a file, or without a description (the description starts at column 33),
      // are not matched against files on disk.
      if (f.date == DATE_OFFLINE || f.date == DATE_DELETED || text.size() <= 33) continue;
      // Keyed by the host path of DIR path plus name. Several entries may name one file, so each
      // key holds a list.
      std::vector<Listed>& v = listed[dos::resolve((dirpaths[k] + name).c_str()).host];
      v.push_back({f.size, f.date, text.substr(33), {}});
      last = &v.back();
    }
  }
  // Each DIR has entries entries, and each conference's two upload listings hold 3 between them:
  // 30*4*4 + 3*4 = 492 for the defaults.
  ASSERT_EQ(entries, o.entries * o.dirs * (o.conferences + 1) + 3L * (o.conferences + 1));
  // Mostly the board's era, with a few since 2000 to show the date window.
  EXPECT_GT(era, (era + recent) * 75 / 100);
  // Only boards of 300 entries or more, such as the default's 492, must show each feature. small
  // has 144 and many has 54.
  if (entries >= 300) {
    EXPECT_GT(recent, 0);
    EXPECT_GT(secondaries, 0);
    EXPECT_GT(longlines, 0);
    EXPECT_GT(highbytes, 0);
    EXPECT_GT(line101, 0);
  }

  // Files on disk are what their names and entries say.
  long checked = 0, dizchecked = 0, gifs = 0;
  std::map<std::string, long> kinds;
  for (const auto& [path, entries] : listed) {
    SCOPED_TRACE(path);
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || st.st_size == 0) continue;  // listed only, or off line
    std::string data = slurp(path);
    std::string name = path.substr(path.rfind('/') + 1), ext = name.substr(name.find('.') + 1);
    struct tm t;
    // The file's modification time, read as a local date, must match a listed entry's date, and
    // the size must match too. The last matching entry is used.
    localtime_r(&st.st_mtime, &t);
    const Listed* e = nullptr;
    for (const Listed& l : entries) {
      Ymd d = ymdof(l.date);
      if (l.size == st.st_size && d.year == t.tm_year + 1900 && d.month == t.tm_mon + 1 && d.day == t.tm_mday) e = &l;
    }
    ASSERT_NE(e, nullptr) << "no entry gives the file's size " << st.st_size << " and date";
    checked++;
    kinds[ext]++;
    if (ext == "ZIP" || ext == "ARC") {
      ArchiveListing l = ext == "ZIP" ? listzip(reinterpret_cast<const uint8_t*>(data.data()), data.size())
                                      : listarc(reinterpret_cast<const uint8_t*>(data.data()), data.size());
      EXPECT_EQ(l.error, nullptr) << l.error;
      ASSERT_GE(l.members.size(), 2u);
      EXPECT_EQ(l.members[0].name, "FILE_ID.DIZ");
      // FILE_ID.DIZ says what the listing says: the description, then the
      // secondary lines, in lines of at most 45 characters.
      std::string member, diz;
      // Only archives whose first member is stored, or ARC-packed, can be unpacked here. Others
      // still pass the lister check above.
      if (!e->description.empty() && firstmember(data, ext == "ZIP", &member, &diz)) {
        ASSERT_EQ(member, "FILE_ID.DIZ");
        std::string joined, want = e->description;
        for (const std::string& s : e->secondaries) want += " " + s;
        for (const std::string& line : crlflines(diz)) {
          EXPECT_LE(line.size(), 45u) << line;
          joined += (joined.empty() ? "" : " ") + line;
        }
        EXPECT_EQ(joined, want);
        dizchecked++;
      }
      // A picture collection holds pictures, as many as it says.
      if (e->description.find(" GIF pictures: ") != std::string::npos) {
        long pictures = 0;
        for (const ArchiveMember& m : l.members) pictures += m.name.ends_with(".GIF");
        EXPECT_EQ(std::to_string(pictures), e->description.substr(0, e->description.find(' ')));
      }
    } else if (ext == "GIF") {
      int w = 0, h = 0, colours = 0;
      EXPECT_EQ(readgif(data, &w, &h, &colours), "");
      // The description names the picture's size and colours.
      std::string dims = std::to_string(w) + "x" + std::to_string(h) + "x" + std::to_string(colours) + " GIF";
      EXPECT_TRUE(e->description.find(dims) != std::string::npos) << e->description << " vs " << dims;
      gifs++;
    } else if (ext == "EXE" || ext == "COM") {
      if (ext == "EXE") {
        ASSERT_EQ(data.substr(0, 2), "MZ");
        // MZ header: bytes 4 and 5 count 512-byte pages and bytes 2 and 3 the bytes in the last
        // page, with 0 meaning a full page. Pages 3 and last 100 give 1124 bytes.
        long pages = static_cast<uint8_t>(data[4]) | (static_cast<uint8_t>(data[5]) << 8);
        long last = static_cast<uint8_t>(data[2]) | (static_cast<uint8_t>(data[3]) << 8);
        EXPECT_EQ((pages - 1) * 512 + (last ? last : 512), st.st_size);
      } else {
        // 65280 is 64K less the 256 bytes a COM program's segment keeps below it.
        EXPECT_LE(st.st_size, 65280);
        EXPECT_EQ(static_cast<uint8_t>(data[0]), 0xB4);
      }
      // The program says what it is: its name and version start the
      // description, and what it is stands in it.
      size_t from = ext == "EXE" ? 46 : 12;
      // The program's text reads "NAME vX.YY - what it is", up to CR, at byte 46 of an EXE or byte
      // 12 of a COM. The description must start with everything up to the " - " and contain the
      // rest.
      std::string said = data.substr(from, data.find('\r', from) - from);
      size_t dash = said.find(" - ");
      ASSERT_NE(dash, std::string::npos) << said;
      EXPECT_EQ(e->description.substr(0, dash + 3), said.substr(0, dash + 3));
      EXPECT_NE(e->description.find(said.substr(dash + 3)), std::string::npos) << said;
    } else {
      // Texts: printable lines of at most 72 characters under the title the
      // listing gives.
      std::vector<std::string> lines = crlflines(data);
      ASSERT_FALSE(lines.empty());
      if (!e->description.empty()) {
        EXPECT_EQ(lines[0], e->description);
      }
      for (size_t i = 1; i < lines.size(); i++) {
        EXPECT_LE(lines[i].size(), 72u);
        for (char ch : lines[i]) ASSERT_TRUE(ch >= 0x20 && ch < 0x7F) << lines[i];
      }
    }
  }
  // -1 means every entry has a disk file, so only a board with no disk files is spared these
  // checks.
  if (o.diskfiles != 0 && entries >= 300) {
    EXPECT_GT(dizchecked, 20);
    EXPECT_GT(gifs, 0);
    for (const char* ext : {"ZIP", "ARC", "EXE", "TXT", "DOC", "GIF"}) EXPECT_GT(kinds[ext], 0) << ext;
  }
  if (o.diskfiles != 0) {
    EXPECT_GT(checked, 0);
  }

  // Users: counters and dates agree with each other and with today.
  std::string raw = slurp(dos::resolve(mainconfig.usersfile).host);
  ASSERT_EQ(static_cast<long>(raw.size()), static_cast<long>(o.users) * USERRECSIZE);
  std::vector<UserRecord> users(static_cast<size_t>(o.users));
  for (size_t i = 0; i < users.size(); i++) {
    memcpy(users[i].raw, raw.data() + i * USERRECSIZE, USERRECSIZE);
    const UserRecord& u = users[i];
    SCOPED_TRACE(usertext(u, U_NAME));
    // LASTDATEON is stored as YYMMDD text and read through the two-digit year window.
    int64_t laston = yymmddday(usertext(u, U_LASTDATEON));
    EXPECT_LE(laston, today);
    EXPECT_GE(laston, daysfromcivil(1988, 1, 1));
    EXPECT_LE(yymmddday(usertext(u, U_LASTDIRDATE)), laston);
    EXPECT_GE(yymmddday(usertext(u, U_LASTDIRDATE)), daysfromcivil(1988, 1, 1));
    int timeson = getuserword(u, U_TIMESON);
    EXPECT_GE(timeson, 1);
    EXPECT_LE(getuserword(u, U_UPLOADS), timeson);
    int32_t down = getuserlong(u, U_TOTALDNBYTES), up = getuserlong(u, U_TOTALUPBYTES);
    EXPECT_LE(getuserlong(u, U_DAILYDNBYTES), down);
    EXPECT_GE(getuserlong(u, U_DAILYDNBYTES), 0);
    // Bytes moved and file counts are zero together or not at all, for downloads and for uploads.
    EXPECT_EQ(down == 0, getuserword(u, U_DOWNLOADS) == 0);
    EXPECT_EQ(up == 0, getuserword(u, U_UPLOADS) == 0);
    int lastconf = getuserbyte(u, U_LASTCONF);
    // The last conference a user was in must be one the user is registered in, and so must every
    // conference in the expressed or scanned sets.
    EXPECT_TRUE(getuserconf(u, U_REGCONFS, lastconf)) << lastconf;
    for (int c = 0; c < CONFSETCONFS; c++) {
      if (getuserconf(u, U_EXPCONFS, c) || getuserconf(u, U_USERSCAN, c)) {
        EXPECT_TRUE(getuserconf(u, U_REGCONFS, c)) << c;
      }
    }
  }

  // Questionnaire answers come from users of the conference, dated on
  // their last day on.
  for (int c = 0; c <= mainconfig.numconf; c++) {
    std::vector<ScriptListRecord> scripts;
    ASSERT_EQ(readscriptlist(mainconfig.conftable[c].scriptslist, &scripts), 0);
    std::vector<std::string> lines = crlflines(slurp(dos::resolve(scripts[0].answerfile).host));
    for (const std::string& l : lines) {
      if (l[0] == ' ') continue;
      SCOPED_TRACE(l);
      bool found = false;
      for (const UserRecord& u : users) {
        std::string d = usertext(u, U_LASTDATEON);
        found = found || (usertext(u, U_NAME) + "  " + d.substr(2, 2) + "-" + d.substr(4, 2) + "-" + d.substr(0, 2) == l &&
                          getuserconf(u, U_REGCONFS, c));
      }
      EXPECT_TRUE(found);
    }
  }

  // Nodes: every caller is a user of the users file who may call and
  // called today, on one node only; a node chatting or waiting names an
  // active node with a caller; the callers log has each of them last on
  // that node.
  std::string nodes = slurp(dos::resolve(mainconfig.usernetfile).host);
  ASSERT_EQ(nodes.size(), static_cast<size_t>(o.nodes) * 53);
  std::string callers = slurp(dos::resolve(mainconfig.callersfile).host);
  std::set<size_t> online;
  int busy = 0;
  auto trim = [](std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  };
  for (int n = 0; n < o.nodes; n++) {
    // Record layout as read here: status at 0 (two partner digits at 0 and 1 when chatting), byte
    // 2 non-blank for an active node, name 25 bytes at 4, city 24 at 29.
    std::string rec = nodes.substr(static_cast<size_t>(n) * 53, 53);
    SCOPED_TRACE(rec);
    std::string name = trim(rec.substr(4, 25)), city = trim(rec.substr(29, 24));
    if (rec[0] == ' ') {
      EXPECT_EQ(name, "");
      continue;
    }
    busy++;
    EXPECT_NE(rec[2], ' ') << "an inactive node with a caller";
    size_t found = users.size();
    for (size_t i = 0; i < users.size(); i++) {
      // A user already matched to another node is passed over, so one user cannot fill two nodes.
      // The last remaining match wins.
      if (usertext(users[i], U_NAME) == name && usertext(users[i], U_CITY) == city && !online.count(i)) found = i;
    }
    ASSERT_LT(found, users.size()) << "the caller is no user";
    online.insert(found);
    const UserRecord& u = users[found];
    EXPECT_NE(usertext(u, U_DELETED), "Y");
    EXPECT_GT(getuserbyte(u, U_SECURITY), 0);
    EXPECT_EQ(yymmddday(usertext(u, U_LASTDATEON)), today);
    char logline[80];
    // The caller's log line starts "(time) " and the name padded to 25. The last such line must
    // end in ") Node N" for this node, with N counted from 1.
    snprintf(logline, sizeof logline, "(%s) %-25s", usertext(u, U_LASTTIMEON).c_str(), name.c_str());
    size_t at = callers.rfind(logline);
    ASSERT_NE(at, std::string::npos) << logline;
    EXPECT_EQ(callers.substr(callers.find(") Node ", at) + 7, std::to_string(n + 1).size() + 2),
              std::to_string(n + 1) + "\r\n");
    if (rec[0] >= '0' && rec[0] <= '9') {
      // Two digits give the partner's node number, "05" being node 5. It must be a real node other
      // than this one, with a caller and not down.
      int k = (rec[0] - '0') * 10 + (rec[1] - '0');
      ASSERT_GE(k, 1);
      ASSERT_LE(k, o.nodes);
      ASSERT_NE(k, n + 1);
      std::string partner = nodes.substr(static_cast<size_t>(k - 1) * 53, 53);
      EXPECT_NE(partner[0], ' ') << "partner node " << k << " has no caller";
      EXPECT_NE(partner[2], ' ') << "partner node " << k << " is down";
    }
  }
  if (o.users >= 20) {
    // At least min(nodes, 8) - 2 callers, 6 for both 8 and 99 nodes. early has only 3 users and is
    // skipped.
    EXPECT_GE(busy, std::min(o.nodes, 8) - 2);
  }
}

// A program's version in a description: "DCOPY v1.45 - ..." or "Manual for
// DCOPY v1.45 ...", in hundredths; a text's edition: "Area code list, 1991".
bool versionof(const std::string& d, std::string* stem, int* version) {
  // "DCOPY v1.45" gives stem DCOPY and version 145. "Area code list, 1991" gives its title and
  // 1991. The program form is tried first.
  static const std::regex program(R"(^(?:Manual for )?([A-Z0-9]+) v(\d+)\.(\d\d)\b)");
  static const std::regex edition(R"(^(.+), (\d{4})\b)");
  std::smatch m;
  if (std::regex_search(d, m, program)) {
    *stem = m[1];
    *version = std::stoi(m[2]) * 100 + std::stoi(m[3]);
    return true;
  }
  if (std::regex_search(d, m, edition)) {
    *stem = m[1];
    *version = std::stoi(m[2]);
    return true;
  }
  return false;
}

// The rules that make the board look like one of its era, each broken rule
// named once: DIRs of their conference's subjects, one or two versions of a
// program to a DIR, versions rising with dates, no file format older than
// itself, descriptions of their time, registrations of the user's history
// and deleted users without access.
std::set<std::string> eraproblems(const BoardOptions& o) {
  // Each rule's name goes into the set once, however often it is broken; an empty set means the
  // board keeps every rule.
  std::set<std::string> found;
  struct Seen {
    int64_t day;
    int version;
  };
  // Versions by stem across the whole board, with the day each was listed, for the rising-versions
  // check.
  std::map<std::string, std::vector<Seen>> history;
  for (int c = 0; c <= mainconfig.numconf; c++) {
    const ConferenceEntry& e = mainconfig.conftable[c];
    std::vector<DirListRecord> dirs;
    if (readdirlist(e.dirlist, &dirs) != 0) return {"DIR.LST unreadable"};
    std::vector<std::pair<std::string, std::vector<std::string>>> listings;  // file and what may be in it
    std::vector<std::string> conferencewords;
    for (const DirListRecord& d : dirs) {
      std::vector<std::string> words = subjectwords(d.dirdesc);
      if (words.empty()) found.insert("a DIR of no known subject");
      listings.push_back({d.dirfile, words});
      conferencewords.insert(conferencewords.end(), words.begin(), words.end());
    }
    // Upload listings may hold anything on the conference's subjects, so they get every word of
    // its DIRs.
    listings.push_back({e.pubdirfile, conferencewords});
    listings.push_back({e.privdirfile, conferencewords});
    for (const auto& [file, words] : listings) {
      std::vector<std::string> lines = crlflines(slurp(dos::resolve(file.c_str()).host));
      DirLineReader reader;
      std::map<std::string, std::set<int>> versions;
      for (size_t i = 0; i < lines.size(); i++) {
        DirLine line;
        memset(&line, 0, sizeof line);
        classifydirline(reader, lines[i], static_cast<uint32_t>(i), &line);
        if (line.kind != LINE_FILE || line.file.date == DATE_OFFLINE || line.file.date == DATE_DELETED) continue;
        std::string name = line.file.name, ext = name.substr(name.find('.') + 1);
        std::string d = lines[i].size() > 33 ? lines[i].substr(33) : "";
        Ymd when = ymdof(line.file.date);
        if (ext == "ZIP" && when.year < 1989) found.insert("a ZIP file before 1989");
        if ((ext == "GIF" || d.find(" GIF") != std::string::npos) && when.year < 1987) found.insert("a GIF before 1987");
        if (d.empty()) continue;
        bool fits = false;
        // A description fits if it contains any one of its listing's subject words.
        for (const std::string& w : words) fits = fits || d.find(w) != std::string::npos;
        if (!fits) found.insert("a file outside its DIR's subject");
        static const struct {
          const char* words;
          int since;
        } era[] = {{"Windows 3.0", 1990}, {"OS/2", 1988}, {"EGA/VGA", 1988}, {"Sound Blaster", 1989}, {"14400", 1991}};
        for (const auto& x : era) {
          if (d.find(x.words) != std::string::npos && when.year < x.since) found.insert("a description before its time");
        }
        std::string last = d.substr(d.rfind(' ') + 1);
        if (last == "latest" || last == "beta" || last == "registered" || last == "!!") {
          found.insert("a description ending in a stray word");
        }
        std::string stem;
        int version = 0;
        if (versionof(d, &stem, &version)) {
          versions[stem].insert(version);
          history[stem].push_back({dayof(when), version});
        }
      }
      // Only boards of at most 30 entries a DIR must keep to two versions a program, as the
      // default's 30 does.
      if (o.entries <= 30) {
        for (const auto& [stem, v] : versions) {
          if (v.size() > 2) found.insert("more than two versions of a program in a DIR");
        }
      }
    }
  }
  for (auto& [stem, seen] : history) {
    // Sorted by day, then version, so a version lower than one listed earlier is flagged, such as
    // v4.48 in 1997 before v1.45 in 1998.
    std::sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) { return a.day < b.day || (a.day == b.day && a.version < b.version); });
    for (size_t i = 1; i < seen.size(); i++) {
      if (seen[i].version < seen[i - 1].version) found.insert("a version older than an earlier one");
    }
  }
  std::string raw = slurp(dos::resolve(mainconfig.usersfile).host);
  for (size_t at = 0; at + USERRECSIZE <= raw.size(); at += USERRECSIZE) {
    UserRecord u;
    memcpy(u.raw, raw.data() + at, USERRECSIZE);
    std::string expires = usertext(u, U_REGEXPDATE);
    // A registration runs a year or two from a call the user made.
    if (expires != "000000" && yymmddday(expires) > yymmddday(usertext(u, U_LASTDATEON)) + 760) {
      found.insert("a registration long after the last call");
    }
    if (usertext(u, U_DELETED) == "Y" && getuserbyte(u, U_SECURITY) != 0) found.insert("a deleted user with access");
  }
  return found;
}

struct BoardCase {
  const char* what;
  BoardOptions options;
};

TEST(MkBoard, BoardAgreesWithItself) {
  BoardOptions def, many;
  // many has 99 nodes, so partner numbers use both digits. It also has 6 disk files a DIR and
  // builds its ZIPs without the system's zip program.
  many.conferences = 1;
  many.dirs = 2;
  many.entries = 12;
  many.users = 150;
  many.nodes = 99;
  many.diskfiles = 6;
  many.ziptool = false;
  many.seed = 3;
  // early's today of 1993-05-17 puts the board's today inside its era, and 3 users is below the 20
  // that the busy-node check needs.
  BoardOptions early = many;  // a board whose today lies in its era
  early.nodes = 5;
  early.users = 3;
  early.today = {1993, 5, 17};
  for (BoardCase bc : {BoardCase{"default", def}, BoardCase{"small", small("")}, BoardCase{"many nodes", many},
                       BoardCase{"today in 1993, 3 users", early}}) {
    SCOPED_TRACE(bc.what);
    std::string root = scratch();
    bc.options.root = root;
    BoardSummary s;
    std::string error;
    ASSERT_EQ(makeboard(bc.options, &s, &error), 0) << error;
    std::string old;
    enterboard(root, &old);
    if (HasFatalFailure()) return;
    checkboard(bc.options);
    EXPECT_EQ(eraproblems(bc.options), std::set<std::string>());
    freeconfig();
    ASSERT_EQ(chdir(old.c_str()), 0);
    removeall(root);
  }
}

// A listing line as the board writes one.
std::string entryline(const char* name, long size, const char* date, const std::string& desc) {
  char buf[160];
  // Name padded or cut to 12, size right-aligned in 9, two spaces, the 8-character date, two
  // spaces: the description starts at column 33, where checkboard reads it.
  snprintf(buf, sizeof buf, "%-12.12s%9ld  %s  %s", name, size, date, desc.c_str());
  return buf;
}

// Each rule of the era check catches a board that breaks it: one listing line
// or one user record changed in a generated board.
TEST(MkBoard, EraCheckNamesEachBrokenRule) {
  std::string root = scratch();
  BoardOptions o = small(root);
  BoardSummary s;
  std::string error;
  ASSERT_EQ(makeboard(o, &s, &error), 0) << error;
  std::string old;
  enterboard(root, &old);
  if (HasFatalFailure()) return;
  ASSERT_EQ(eraproblems(o), std::set<std::string>());
  // Cases write after DIR1's 0x1A-cut content or over user 2, the second record at byte
  // USERRECSIZE.
  std::string dir1 = dos::resolve(s.dirlists[0][0].dirfile).host;  // General Utilities
  std::string users = dos::resolve(mainconfig.usersfile).host;
  auto line = [](const char* name, const char* date, const std::string& d) { return entryline(name, 4321, date, d) + "\r\n"; };
  auto user = [](const char* laston, const char* expires, const char* deleted, int security) {
    return [=](UserRecord& u) {
      setusertext(u, U_LASTDATEON, laston);
      setusertext(u, U_REGEXPDATE, expires);
      setusertext(u, U_DELETED, deleted);
      setuserbyte(u, U_SECURITY, security);
    };
  };
  const struct {
    const char* rule;
    std::string lines;  // added to DIR 1 of the main board
    std::function<void(UserRecord&)> change;  // of user 2
  } cases[] = {
      {"a file outside its DIR's subject", line("GOLF23.ZIP", "05-05-95", "GOLF v2.30 - Fast golf game"), nullptr},
      {"more than two versions of a program in a DIR",
       line("ZAPPER10.ARC", "05-05-90", "ZAPPER v1.00 - Fast disk copier") +
           line("ZAPPER11.ARC", "05-05-91", "ZAPPER v1.10 - Fast disk copier") +
           line("ZAPPER12.ARC", "05-05-92", "ZAPPER v1.20 - Fast disk copier"),
       nullptr},
      {"a version older than an earlier one",
       line("ZAPPER45.ARC", "05-05-97", "ZAPPER v4.48 - Fast disk copier") +
           line("ZAPPER14.ARC", "05-05-98", "ZAPPER v1.45 - Fast disk copier"),
       nullptr},
      {"a ZIP file before 1989", line("ZAPPER10.ZIP", "05-05-88", "ZAPPER v1.00 - Fast disk copier"), nullptr},
      {"a GIF before 1987", line("TIGER12.ARC", "05-05-86", "3 GIF pictures: Tiger, disk copier"), nullptr},
      {"a description before its time", line("ZAPPER10.ARC", "05-05-88", "ZAPPER v1.00 - disk copier for Windows 3.0"),
       nullptr},
      {"a description ending in a stray word", line("ZAPPER10.ARC", "05-05-93", "ZAPPER v1.00 - disk copier latest"),
       nullptr},
      {"a registration long after the last call", "", user("910315", "291231", "N", 20)},
      {"a deleted user with access", "", user("950101", "000000", "Y", 10)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    // Both files are saved before each case and written back after it, so each case starts from
    // the unbroken board and shows only its own rule.
    std::string listing = slurp(dir1), before = slurp(users);
    if (!c.lines.empty()) {
      std::ofstream(dir1, std::ios::binary) << listing.substr(0, listing.find('\x1a')) << c.lines;
    }
    if (c.change) {
      UserRecord u;
      memcpy(u.raw, before.data() + USERRECSIZE, USERRECSIZE);
      c.change(u);
      std::string changed = before;
      changed.replace(USERRECSIZE, USERRECSIZE, reinterpret_cast<const char*>(u.raw), USERRECSIZE);
      std::ofstream(users, std::ios::binary) << changed;
    }
    std::set<std::string> found = eraproblems(o);
    // Only the case's own rule must be found; a case may break others too, such as the three
    // ZAPPER lines' ZAPPER version history.
    EXPECT_TRUE(found.count(c.rule)) << "found: " << ::testing::PrintToString(found);
    std::ofstream(dir1, std::ios::binary) << listing;
    std::ofstream(users, std::ios::binary) << before;
  }
  freeconfig();
  ASSERT_EQ(chdir(old.c_str()), 0);
  removeall(root);
}

TEST(MkBoard, GifsDecode) {
  // Every colour depth from 1 to 8 bits, with sizes from a single pixel to 640x480, each read back
  // by readgif with its size and 1 << bits colours.
  for (int bits : {1, 2, 4, 8}) {
    for (auto [w, h] : {std::pair{1, 1}, std::pair{7, 3}, std::pair{320, 200}, std::pair{640, 480}}) {
      SCOPED_TRACE(std::to_string(bits) + " bits " + std::to_string(w) + "x" + std::to_string(h));
      int rw = 0, rh = 0, colours = 0;
      EXPECT_EQ(readgif(makegif(w, h, bits, 42, true), &rw, &rh, &colours), "");
      EXPECT_EQ(rw, w);
      EXPECT_EQ(rh, h);
      EXPECT_EQ(colours, 1 << bits);
    }
  }
}

}  // namespace
