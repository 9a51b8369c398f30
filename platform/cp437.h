/// Code page 437, the character set of video memory and of the data files:
/// every byte has a Unicode character for the screen, and typed Unicode
/// characters map back to a byte when the code page has them.
#pragma once
#include <cstdint>

namespace cp437 {

// The glyph a PC shows for the byte in video memory (0 and FFh show blank).
char32_t tounicode(uint8_t ch);
// The byte for a Unicode character, or -1 when code page 437 lacks it.
int fromunicode(char32_t cp);
// Decodes one UTF-8 character: returns bytes used, 0 when the text stops in the
// middle of one, -1 when the bytes are not UTF-8 (one byte is then skipped).
int decodeutf8(const uint8_t* text, int length, char32_t* out);

}  // namespace cp437
