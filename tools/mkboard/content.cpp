// Texts, programs and archive members of the download areas.
#include "tools/mkboard/content.h"

#include <algorithm>

#include "tools/mkboard/gif.h"

namespace {

const char* const subjects[] = {"This file", "The program", "Your modem", "Every caller", "The sysop",
                                "A good board", "The latest version", "This list", "The author"};
const char* const verbs[] = {"explains", "covers", "works with", "needs", "describes", "replaces",
                             "lists", "supports", "was written for", "leaves out"};
const char* const objects[] = {"all the common settings", "the Hayes command set", "speeds up to 14400 baud",
                               "most PC compatibles", "the older versions", "every board in the area",
                               "the new features", "DOS 3.3 and later", "the FidoNet nodelist",
                               "long distance charges", "a hard disk", "the registered users"};

// Appends v as two bytes, low byte first, the order that DOS header fields and 16-bit operands
// take; only the low 16 bits of v are kept.
void put16(std::string& s, unsigned v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}

// Words into lines of at most width characters, each followed by CR LF.
std::string wrap(const std::string& text, size_t width) {
  std::string out, line;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(at, end - at);
    at = end + 1;
    // A line breaks only when it already holds a word, so a word longer than width stands alone on
    // an over-long line. For example, at width 10, "aaaa bbbb cccc" gives "aaaa bbbb" (9
    // characters), then "cccc".
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      out += line + "\r\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) out += line + "\r\n";
  return out;
}

std::string sourcetext(Prng& r, const BoardFile& f, int part) {
  std::string title = f.stem + " v" + f.version + " - " + f.what;
  std::string s;
  for (int i = 0, n = r.range(3, 12); i < n; i++) {
    // Names are the first four letters of a verb plus part*20+i. With i below 12, part 1 gives
    // 20-31 and part 2 gives 40-51, so the parts of one file never share a name. A verb like "was
    // written for" becomes "was_" after the loop below.
    std::string name = std::string(r.pick(verbs)).substr(0, 4) + std::to_string(part * 20 + i);
    for (char& c : name) if (c == ' ') c = '_';
    switch (f.language) {
      case 0: s += "procedure " + name + "(var n: integer);\r\nbegin\r\n  n := n + " + std::to_string(i) + ";\r\nend;\r\n\r\n"; break;
      case 1: s += "int " + name + "(int n)\r\n{\r\n    return n + " + std::to_string(i) + ";\r\n}\r\n\r\n"; break;
      case 2: s += name + " proc near\r\n        add ax, " + std::to_string(i) + "\r\n        ret\r\n" + name + " endp\r\n\r\n"; break;
      // BASIC line numbers are (part*20+i)*10, for example 200 for part 1's first routine, so they
      // always stay above the "1 REM" title line.
      default: s += std::to_string((part * 20 + i) * 10) + " PRINT \"" + name + "\"\r\n"; break;
    }
  }
  switch (f.language) {
    case 0: return "{ " + title + " }\r\n\r\n" + s;
    case 1: return "/* " + title + " */\r\n\r\n" + s;
    case 2: return "; " + title + "\r\n\r\n" + s;
    default: return "1 REM " + title + "\r\n" + s;
  }
}

}  // namespace

std::string maketext(Prng& r, const std::string& title, size_t size) {
  // The underline has as many '=' as the title has characters, but never more than 72, the wrap
  // width.
  std::string s = title + "\r\n" + std::string(std::min<size_t>(title.size(), 72), '=') + "\r\n\r\n";
  // The check comes before each whole paragraph, so the text can pass size by up to one paragraph.
  // A size below the heading's length gives the heading alone.
  while (s.size() < size) {
    std::string para;
    for (int i = 0, n = r.range(2, 6); i < n; i++) {
      if (!para.empty()) para += " ";
      para += std::string(r.pick(subjects)) + " " + r.pick(verbs) + " " + r.pick(objects) + ".";
    }
    s += wrap(para, 72) + "\r\n";
  }
  return s;
}

std::string makeprogram(const std::string& ext, const std::string& message, long size) {
  // DOS function 9 prints up to the '$', so the message itself must not contain one.
  std::string code, text = message + "\r\n$";
  if (ext == "COM") {
    // mov ah,9; mov dx,text; int 21h; mov ax,4C00h; int 21h - loaded at 100h
    code = std::string("\xB4\x09\xBA", 3);
    // The message lies right after the 12 code bytes, and a COM file is loaded at offset 100h, so
    // its address is 10Ch. COM files ignore size.
    put16(code, 0x100 + 12);
    code += std::string("\xCD\x21\xB8\x00\x4C\xCD\x21", 7);
    return code + text;
  }
  std::string h = "MZ";
  // With size 1000, the last page holds 1000 % 512 = 488 bytes and the file spans (1000+511)/512 =
  // 2 pages.
  put16(h, static_cast<unsigned>(size % 512));          // bytes in the last page
  put16(h, static_cast<unsigned>((size + 511) / 512));  // pages
  put16(h, 0);       // relocations
  put16(h, 2);       // header paragraphs
  put16(h, 0x10);    // minimum extra paragraphs
  put16(h, 0xFFFF);  // maximum
  put16(h, 0);       // SS
  put16(h, 0xFFFE);  // SP
  put16(h, 0);       // checksum
  put16(h, 0);       // IP
  put16(h, 0);       // CS
  put16(h, 0x1C);    // relocation table
  put16(h, 0);       // overlay
  // Pads the header to 32 bytes, the two paragraphs its header-size field claims, so the load
  // module and CS start right after it.
  h.resize(32, '\0');
  // push cs; pop ds; mov dx,text; mov ah,9; int 21h; mov ax,4C00h; int 21h
  code = std::string("\x0E\x1F\xBA", 3);
  // After push cs and pop ds, DS equals CS. The 14 code bytes come first, so the message lies at
  // offset 14.
  put16(code, 14);
  code += std::string("\xB4\x09\xCD\x21\xB8\x00\x4C\xCD\x21", 9);
  return h + code + text;
}

std::string makediz(const BoardFile& f) {
  std::string text = f.description;
  for (const std::string& s : f.secondaries) text += " " + s;
  return wrap(text, 45);
}

std::vector<PackMember> archivemembers(Prng& r, const BoardFile& f, int year, uint16_t date, uint16_t time) {
  std::vector<PackMember> m;
  // FILE_ID.DIZ is pushed before any other member, so it always comes first.
  m.push_back({"FILE_ID.DIZ", makediz(f), date, time});
  std::string base = f.stem.substr(0, 8);
  if (f.kind == K_PICTURE) {
    for (int i = 1; i <= f.pictures; i++) {
      // Member names use the first 7 characters of the stem plus the number, for example
      // "ABCDEFG1.GIF".
      m.push_back({base.substr(0, 7) + std::to_string(i) + ".GIF",
                   makegif(f.width, f.height, f.bits, r.next(), year >= 1990), date, time});
    }
  } else if (f.kind == K_TEXT) {
    for (int i = 1, n = r.range(2, 4); i <= n; i++) {
      m.push_back({base.substr(0, 7) + std::to_string(i) + ".TXT",
                   maketext(r, f.what + ", part " + std::to_string(i), static_cast<size_t>(r.range(800, 6000))), date, time});
    }
  } else if (f.kind == K_SOURCE) {
    static const char* const exts[] = {".PAS", ".C", ".ASM", ".BAS"};
    for (int i = 1, n = r.range(1, 4); i <= n; i++) {
      // f.language picks the extension in the same order as sourcetext's cases: Pascal, C,
      // assembly, BASIC.
      m.push_back({base.substr(0, 7) + std::to_string(i) + exts[f.language], sourcetext(r, f, i), date, time});
    }
    m.push_back({"READ.ME", maketext(r, f.stem + " v" + f.version, static_cast<size_t>(r.range(300, 2500))), date, time});
  } else {
    std::string message = f.stem + " v" + f.version + " - " + f.what;
    // The program's own bytes: the header and its message, then code.
    long size = r.range(1000, 8000);
    std::string exe = makeprogram("EXE", message, size);
    while (static_cast<long>(exe.size()) < size) exe += static_cast<char>(r.chance(40) ? 0 : r.next() & 0xFF);
    m.push_back({base + ".EXE", exe, date, time});
    // The text is made even when no .DOC is added, so r advances the same way whichever way the
    // coin falls.
    std::string doc = maketext(r, message, static_cast<size_t>(r.range(1500, 9000)));
    if (r.chance(50)) m.push_back({base + ".DOC", doc, date, time});
    m.push_back({"READ.ME", maketext(r, "About " + f.stem, static_cast<size_t>(r.range(300, 2000))), date, time});
  }
  return m;
}

std::string plainfile(Prng& r, const BoardFile& f, int year, long* size) {
  std::string data;
  if (f.ext == "GIF") {
    data = makegif(f.width, f.height, f.bits, r.next(), year >= 1990);
  } else if (f.ext == "TXT" || f.ext == "DOC") {
    data = maketext(r, f.description, static_cast<size_t>(f.ext == "DOC" ? r.range(4000, 40000) : r.range(1000, 30000)));
  } else {
    // Only the header, code and message are returned. *size tells the caller the full length,
    // which is the size the header counts, or the data length when that is longer.
    long want = f.ext == "COM" ? r.range(300, 20000) : r.range(8000, 400000);
    data = makeprogram(f.ext, f.stem + " v" + f.version + " - " + f.what, want);
    *size = want > static_cast<long>(data.size()) ? want : static_cast<long>(data.size());
    return data;
  }
  *size = static_cast<long>(data.size());
  return data;
}
