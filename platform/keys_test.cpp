/*
 * Drives keys::decode with whole byte strings and checks the BIOS pair, the number of bytes used
 * and the verdict for each, then checks the CP437 table round trip. The table of
 * terminal-description sequences is shared static state matched before the built-in forms, so each
 * decoder test empties it first, and the test that fills it empties it again at its end. The run
 * helper passes final as true unless told otherwise, so a prefix is decided at once rather than
 * left waiting for more bytes.
 */
#include "platform/keys.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"

namespace {

// One decode result: bytes consumed, the key, and whether it is D_KEY, D_REFUSED or D_IGNORED.
struct Decoded {
  int used;
  keys::Key key;
  int what;
};

// The length comes from size() and not from strlen, so a string holding a NUL byte is passed
// whole.
Decoded run(const std::string& bytes, bool final = true) {
  Decoded d{};
  d.used = keys::decode(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int>(bytes.size()),
                        final, &d.key, &d.what);
  return d;
}

// Each case must be used in full; for example ESC [ 1 5 ; 5 ~ reads parameters 15 and 5, the
// modifier 5 - 1 = 4 is Ctrl, and index 15 - 11 = 4 gives K_CTRLF1 + 4 = 98, while ESC O 5 R gives
// modifier 4 and F3 with Ctrl, 94 + 2 = 96.
TEST(KeyDecode, TerminalSequencesBecomeBiosPairs) {
  keys::clearsequences();
  struct Case {
    const char* bytes;
    int code, ext;
  } cases[] = {
      {"\x1bOP", 59, 1},       {"\x1b[11~", 59, 1},     {"\x1b[[A", 59, 1},    {"\x1bOS", 62, 1},
      {"\x1b[15~", 63, 1},     {"\x1b[21~", 68, 1},     {"\x1b[H", 71, 1},     {"\x1b[1~", 71, 1},
      {"\x1bOH", 71, 1},       {"\x1b[A", 72, 1},       {"\x1bOA", 72, 1},     {"\x1b[5~", 73, 1},
      {"\x1b[D", 75, 1},       {"\x1b[C", 77, 1},       {"\x1b[F", 79, 1},     {"\x1b[4~", 79, 1},
      {"\x1b[B", 80, 1},       {"\x1b[6~", 81, 1},      {"\x1b[2~", 82, 1},    {"\x1b[3~", 83, 1},
      {"\x1b[1;5D", 115, 1},   {"\x1b[1;5C", 116, 1},   {"\x1b[1;5F", 117, 1}, {"\x1b[6;5~", 118, 1},
      {"\x1b[1;5H", 119, 1},   {"\x1b[5;5~", 132, 1},   {"\x1b[6^", 118, 1},   {"\x1bOd", 115, 1},
      {"\x1b[1;2A", 72, 1},    {"\x1b[Z", 15, 1},       {"\x1b[1;2P", 84, 1},  {"\x1b[15;5~", 98, 1},
      {"\x1bi", 23, 1},        {"\x1b" "a", 30, 1},     {"\x1bz", 44, 1},      {"\x1bQ", 16, 1},
      {"\x1b" "1", 120, 1},    {"\x1b" "0", 129, 1},    {"\x1b", 27, 0},       {"\r", 13, 0},
      {"\t", 9, 0},            {"\x7f", 8, 0},          {"\x08", 8, 0},        {"A", 65, 0},
      {"\x03", 3, 0},          {"\xc3\xa9", 0x82, 0},   {"\xe2\x96\x91", 0xB0, 0},
      // Older xterm, Konsole and VTE put the modifier into the ESC O form.
      {"\x1bO5D", 115, 1},     {"\x1bO5C", 116, 1},    {"\x1bO2P", 84, 1},   {"\x1bO1;2P", 84, 1},
      {"\x1bO5R", 96, 1},
  };
  for (const Case& c : cases) {
    Decoded d = run(c.bytes);
    // Adding 1 skips the first byte so the failure message shows printable text.
    EXPECT_EQ(d.what, keys::D_KEY) << c.bytes + 1;
    EXPECT_EQ(d.used, static_cast<int>(std::string(c.bytes).size())) << c.bytes + 1;
    EXPECT_EQ(d.key.code, c.code) << c.bytes + 1;
    EXPECT_EQ(d.key.ext, c.ext) << c.bytes + 1;
  }
}

// A NUL byte comes back as extended scan 3, never as character code 0.
TEST(KeyDecode, CtrlAtIsNoCharacterZero) {
  keys::clearsequences();
  Decoded d = run(std::string(1, '\0'));
  EXPECT_EQ(d.used, 1);
  EXPECT_EQ(d.key.code, 3);
  EXPECT_EQ(d.key.ext, 1);
}

// With final false each prefix must return 0 so the caller waits for more bytes; with final true
// it must consume something, so input never stalls.
TEST(KeyDecode, PartialSequencesWaitUnlessFinal) {
  keys::clearsequences();
  for (const char* partial : {"\x1b", "\x1b[", "\x1b[6;5", "\x1bO", "\x1bO5", "\x1bO1;", "\xc3"}) {
    EXPECT_EQ(run(partial, false).used, 0) << partial + 1;
    EXPECT_GT(run(partial, true).used, 0) << partial + 1;
  }
  // ESC followed by a key that is no Alt combination: ESC alone, then the key.
  Decoded d = run("\x1b\x1b[A");
  // The ESC after the first one has no Alt scan code, so decode takes only one byte and leaves ESC
  // [ A for the next call.
  EXPECT_EQ(d.used, 1);
  EXPECT_EQ(d.key.code, 27);
  // Two keys in one read: only the first is used.
  d = run("\x1b[Ax");
  // Decoding stops after the final byte A, so 3 bytes are used and the x remains.
  EXPECT_EQ(d.used, 3);
  EXPECT_EQ(d.key.code, 72);
}

// A CSI sequence with no key is consumed and marked D_IGNORED; a character with no code page 437
// form is consumed whole and marked D_REFUSED.
TEST(KeyDecode, UnknownAndUnmappable) {
  keys::clearsequences();
  EXPECT_EQ(run("\x1b[200~").what, keys::D_IGNORED);  // bracketed paste marker
  EXPECT_EQ(run("\x1b[I").what, keys::D_IGNORED);     // focus report
  Decoded d = run("\xe2\x82\xac");                     // euro sign: not in code page 437
  EXPECT_EQ(d.what, keys::D_REFUSED);
  EXPECT_EQ(d.used, 3);
  // The lone 0xFF byte is consumed by itself, so what follows it can still be decoded.
  d = run("\xff");
  EXPECT_EQ(d.what, keys::D_REFUSED);
  EXPECT_EQ(d.used, 1);
}

// Added sequences win even where they clash with the built-in forms: ESC O A is normally Up but
// here decodes as Down.
TEST(KeyDecode, TerminalDescriptionComesFirst) {
  keys::clearsequences();
  keys::addsequence("\x1b[5@", keys::Key{keys::K_CTRLPGUP, 1});
  keys::addsequence("\x1bOA", keys::Key{keys::K_DOWN, 1});
  EXPECT_EQ(run("\x1b[5@").key.code, keys::K_CTRLPGUP);
  EXPECT_EQ(run("\x1bOA").key.code, keys::K_DOWN);
  keys::clearsequences();
}

// Besides the round trip, checks a control-range glyph, two box-drawing glyphs and that a
// character outside the page maps to -1.
TEST(Cp437, EveryByteHasAGlyphThatMapsBack) {
  for (int b = 32; b < 255; b++)  // FFh shows as a blank
    EXPECT_EQ(cp437::fromunicode(cp437::tounicode(static_cast<uint8_t>(b))), b) << b;
  EXPECT_EQ(cp437::tounicode(0x01), U'\u263A');
  EXPECT_EQ(cp437::tounicode(0xC9), U'\u2554');
  EXPECT_EQ(cp437::tounicode(0xCD), U'\u2550');
  EXPECT_EQ(cp437::fromunicode(U'\u20AC'), -1);
}

}  // namespace
