#include "tools/mkboard/board.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "config/datafile.h"
#include "config/listfileio.h"
#include "config/userrecord.h"
#include "platform/drives.h"
#include "tools/mkboard/archive.h"

namespace {

std::string scratch() {
  char tmpl[] = "/tmp/qvx-mkboard-test.XXXXXX";
  return mkdtemp(tmpl);
}

void removeall(const std::string& dir) {
  std::string cmd = "rm -rf '" + dir + "'";
  ASSERT_EQ(system(cmd.c_str()), 0);
}

std::string slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Every file under dir by relative path, with its content.
void collect(const std::string& dir, const std::string& rel, std::map<std::string, std::string>* out) {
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

  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  setenv("QVX_DRIVES", ("C=" + root).c_str(), 1);
  dos::resetdrives();
  ASSERT_EQ(chdir((root + "/QVX").c_str()), 0);

  ASSERT_EQ(readconfig(VERSION_DIAG, CONFIG_CONFERENCES), 0);
  EXPECT_EQ(memcmp(&mainconfig, &s.config, offsetof(MainConfig, conftable)), 0);
  ASSERT_EQ(mainconfig.numconf, 2);
  for (int c = 0; c <= mainconfig.numconf; c++) {
    SCOPED_TRACE(c);
    const ConferenceEntry& e = mainconfig.conftable[c];
    EXPECT_EQ(memcmp(&e, &s.conferences[static_cast<size_t>(c)], sizeof e), 0);

    std::vector<DirListRecord> dirs;
    ASSERT_EQ(readdirlist(e.dirlist, &dirs), 0);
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
  ASSERT_EQ(static_cast<long>(users.size()), 120L * USERRECSIZE);
  long indexed = 0;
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
        EXPECT_LE(compareindexnames(index.data() + at - USERINDEXSIZE + 2, e.name), 0);
      }
      indexed++;
    }
  }
  EXPECT_EQ(indexed, s.indexed);
  EXPECT_EQ(indexed, 118);  // all but the names that start with a digit or a small letter

  // USERNET.DAT: 53-byte records; the chat pair and every status letter.
  std::string nodes = slurp(dos::resolve(mainconfig.usernetfile).host);
  ASSERT_EQ(nodes.size(), 16u * 53);
  std::string statuses;
  for (int n = 0; n < 16; n++) statuses += nodes[static_cast<size_t>(n) * 53];
  for (char k : std::string("ADEGLORTUX ")) EXPECT_NE(statuses.find(k), std::string::npos) << k;
  EXPECT_EQ(nodes.substr(2 * 53, 2), "05");
  EXPECT_EQ(nodes.substr(4 * 53, 2), "03");

  freeconfig();
  ASSERT_EQ(chdir(old), 0);
  removeall(root);
}

TEST(MkBoard, SameOptionsSameBoard) {
  std::string a = scratch(), b = scratch(), c = scratch();
  BoardSummary sa, sb, sc;
  std::string error;
  BoardOptions o = small(a);
  ASSERT_EQ(makeboard(o, &sa, &error), 0) << error;
  o.root = b;
  ASSERT_EQ(makeboard(o, &sb, &error), 0) << error;
  o.root = c;
  o.seed = 8;
  ASSERT_EQ(makeboard(o, &sc, &error), 0) << error;
  std::map<std::string, std::string> fa, fb, fc;
  collect(a, "", &fa);
  collect(b, "", &fb);
  collect(c, "", &fc);
  EXPECT_GT(fa.size(), 200u);
  EXPECT_TRUE(fa == fb);
  EXPECT_NE(fa["/QVX/USERS"], fc["/QVX/USERS"]);
  EXPECT_NE(fa["/QVX/MAIN/DIR1"], fc["/QVX/MAIN/DIR1"]);
  removeall(a);
  removeall(b);
  removeall(c);
}

TEST(MkBoard, ArchivesAreGenuine) {
  std::vector<ArchiveMember> members = {{"FILE_ID.DIZ", "A test archive\r\n", 0x5A21, 0x6000},
                                        {"DATA.BIN", std::string(300, 'x') + std::string(1, '\x90') + "end", 0x5A21, 0x6000}};
  std::string zip = makezip(members);
  EXPECT_EQ(zip.substr(0, 4), std::string("PK\3\4"));
  EXPECT_NE(zip.find(std::string("PK\1\2")), std::string::npos);
  EXPECT_EQ(zip.substr(zip.size() - 22, 4), std::string("PK\5\6"));
  EXPECT_EQ(crc32of("123456789"), 0xCBF43926u);
  EXPECT_EQ(crc16of("123456789"), 0xBB3D);

  std::string arc = makearc(members);
  ASSERT_GT(arc.size(), 60u);
  EXPECT_EQ(arc[0], '\x1a');
  EXPECT_EQ(arc[1], 2);  // too short to pack
  EXPECT_STREQ(arc.c_str() + 2, "FILE_ID.DIZ");
  size_t second = 2 + 13 + 14 + 16;
  EXPECT_EQ(arc[second], '\x1a');
  EXPECT_EQ(arc[second + 1], 3);  // the run of x packs
  uint32_t packed;
  memcpy(&packed, arc.data() + second + 2 + 13, 4);
  EXPECT_LT(packed, 304u);
  EXPECT_EQ(arc.substr(arc.size() - 2), std::string("\x1a\0", 2));
}

}  // namespace
