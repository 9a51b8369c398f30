/*
 * Each test builds a help image with parsehelpsource and compilehelp, then reads it back the way
 * the viewer would: from the index entry to the page header to the NUL-separated texts. The tests
 * check the layout sizes, page kinds, shared titles, the placeholder page, the signature header
 * and the parser's file:line error messages.
 */
#include "tools/mkhelp/helpcompile.h"

#include <gtest/gtest.h>

#include <cstring>

#include "lib/help.h"

namespace {

// The source is named t.txt, so any error message reads "t.txt:N: ...".
std::vector<uint8_t> compile(const std::string& text) {
  HelpSource src;
  std::string error;
  EXPECT_TRUE(parsehelpsource(text, "t.txt", &src, &error)) << error;
  std::vector<uint8_t> out;
  EXPECT_TRUE(compilehelp(src, &out, &error)) << error;
  return out;
}

HelpIndexEntry entry(const std::vector<uint8_t>& f, int page) {
  return unpackhelpindex(&f[size_t(page - 1) * HELP_INDEXSIZE]);
}

// The NUL-separated texts of a page: heading first, then the body lines.
std::vector<std::string> texts(const std::vector<uint8_t>& f, int page) {
  const uint8_t* p = &f[entry(f, page).pageoffset];
  std::vector<std::string> out;
  const char* t = reinterpret_cast<const char*>(p + HELP_HEADERSIZE);
  // p[3] is the body-line count, so the loop reads the heading plus that many lines.
  for (int i = 0; i <= p[3]; i++) {
    out.emplace_back(t);
    t += out.back().size() + 1;
  }
  return out;
}

// Page 2 is never declared, so the image gets a placeholder. In topic 1, the blank after the
// heading is skipped, the inner blank is kept and the trailing blank is dropped, which leaves 3
// body lines.
const char sample[] =
    "# comment\n"
    "@topic 1 Main Menu\n"
    "@heading Choose an item\n"
    "\n"
    "Line one\n"
    "\n"
    "Line three\n"
    "\n"
    "@topic 3 Three Pages\n"
    "@heading First\n"
    "a\n"
    "@page\n"
    "@heading Second \xE2\x95\x90 double\n"
    "@page\n"
    "@heading Third\n"
    "c\n";

TEST(HelpCompile, LayoutKindsAndPlaceholders) {
  std::vector<uint8_t> f = compile(sample);
  // 5 index entries, 3 titles (two topics and the placeholder), 5 pages.
  ASSERT_EQ(f.size(), size_t(5 * 6 + 3 * 41 + 5 * 796));
  // Kind comes from position: a one-page topic is 'N'; the three-page topic runs 'F', 'E', 'B' for
  // first, middle and last. num counts from 1 within its topic.
  struct Want {
    int page;
    uint8_t kind, num, count, lines;
    const char* title;
  } want[] = {
      {1, 'N', 1, 1, 3, "Main Menu"}, {2, 'N', 1, 1, 0, "Help"},
      {3, 'F', 1, 3, 1, "Three Pages"}, {4, 'E', 2, 3, 0, "Three Pages"},
      {5, 'B', 3, 3, 1, "Three Pages"},
  };
  for (const Want& w : want) {
    SCOPED_TRACE(w.page);
    HelpIndexEntry e = entry(f, w.page);
    EXPECT_STREQ(reinterpret_cast<const char*>(&f[e.titleoffset]), w.title);
    // A title holds at most 40 characters in a 41-byte record, so byte 40 stays NUL.
    EXPECT_EQ(f[e.titleoffset + 40], 0);
    const uint8_t* p = &f[e.pageoffset];
    EXPECT_EQ(p[0], w.kind);
    EXPECT_EQ(p[1], w.num);
    EXPECT_EQ(p[2], w.count);
    EXPECT_EQ(p[3], w.lines);
  }
  // Pages of one topic share the title record.
  EXPECT_EQ(entry(f, 3).titleoffset, entry(f, 5).titleoffset);
  EXPECT_EQ(texts(f, 1), (std::vector<std::string>{"Choose an item", "Line one", "", "Line three"}));
  // The UTF-8 double bar becomes CP437 byte 0xCD.
  EXPECT_EQ(texts(f, 4)[0], "Second \xCD double");
  EXPECT_EQ(texts(f, 2)[0], "No help is available for this item.");
}

TEST(HelpCompile, SignatureHeaderHoldsFirstTenBytes) {
  std::vector<uint8_t> f = compile(sample);
  std::string h = signatureheader(f);
  char want[80];
  // The expected list is formatted from the image's own first bytes.
  snprintf(want, sizeof want, "{0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, "
           "0x%02X, 0x%02X}", f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9]);
  EXPECT_NE(h.find(want), std::string::npos) << h;
  EXPECT_NE(h.find("helpsignature[10]"), std::string::npos);
}

TEST(HelpCompile, SourceErrorsNameFileAndLine) {
  std::string longline(66, 'x');
  std::string eleven;
  for (int i = 0; i < 11; i++) eleven += "x\n";
  struct Case {
    std::string text;
    const char* message;
  } cases[] = {
      {"text\n", "t.txt:1: text before the first @topic"},
      {"@topic Title\n", "t.txt:1: @topic needs a page number"},
      {"@topic 0 Zero\n", "t.txt:1: page number out of range"},
      {"@topic 5\n", "t.txt:1: @topic needs a title"},
      {"@topic 5 " + std::string(41, 'T') + "\n", "title longer than 40"},
      {"@topic 5 T\n" + longline + "\n", "t.txt:2: line longer than 65"},
      {"@topic 5 T\n@heading " + longline + "\n", "heading longer than 65"},
      {"@topic 5 T\n" + eleven, "t.txt:12: more than 10 lines"},
      {"@topic 5 T\n\tx\n", "tab character"},
      {"@topic 5 T\n\xC3\xA9\n", "without a CP437 form"},
      {"@topic 5 T\n@bogus\n", "unknown directive @bogus"},
      {"@topic 5 T\nx\n@heading late\n", "@heading must open a page"},
  };
  for (const Case& c : cases) {
    HelpSource src;
    std::string error;
    EXPECT_FALSE(parsehelpsource(c.text, "t.txt", &src, &error)) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(HelpCompile, OverlappingTopicsAreRefused) {
  HelpSource src;
  std::string error;
  // A spans pages 10 to 12, so B's page 12 collides. The error names the file:line of the first
  // topic to claim it.
  ASSERT_TRUE(parsehelpsource("@topic 10 A\n@page\n@page\n", "a.txt", &src, &error));
  ASSERT_TRUE(parsehelpsource("@topic 12 B\n", "b.txt", &src, &error));
  std::vector<uint8_t> out;
  EXPECT_FALSE(compilehelp(src, &out, &error));
  EXPECT_NE(error.find("page 12 is already taken by the topic at a.txt:1"), std::string::npos)
      << error;
}

TEST(HelpCompile, TenBodyLinesAndTrailingBlanksFit) {
  std::string text = "@topic 2 T\n@heading H\n";
  for (int i = 0; i < 10; i++) text += std::string(65, char('a' + i)) + "\n";
  // The parser drops blank lines beyond the ten-line limit, so the page keeps its heading and all
  // 10 lines.
  text += "\n\n";
  std::vector<uint8_t> f = compile(text);
  std::vector<std::string> t = texts(f, 2);
  ASSERT_EQ(t.size(), 11u);
  EXPECT_EQ(t[10], std::string(65, 'j'));
}

}  // namespace
