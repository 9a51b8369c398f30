// The help compiler. Source format, one topic after another:
//
//   # a comment (only in column 0)
//   @topic 119 General Help        page number, then the title (40 at most)
//   @heading Moving around          the page's heading line
//   body line                       up to 10 lines of 65 characters
//   @page                           page break: the topic's next page
//   @heading ...
//
// A topic's pages take consecutive numbers from the one it declares. Text is
// UTF-8; the few non-ASCII characters the screens use are turned into CP437.
#include "tools/mkhelp/helpcompile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "lib/help.h"

namespace {

struct Cp437Char {
  const char* utf8;
  uint8_t code;
};

constexpr Cp437Char cp437map[] = {
    {"\u2550", 0xCD}, {"\u2500", 0xC4}, {"\u2502", 0xB3}, {"\u2551", 0xBA},
    {"\u25BA", 0x10}, {"\u25C4", 0x11}, {"\u2191", 0x18}, {"\u2193", 0x19},
    {"\u2192", 0x1A}, {"\u2190", 0x1B}, {"\u00B0", 0xF8}, {"\u00B1", 0xF1},
    {"\u00B7", 0xFA}, {"\u2591", 0xB0}, {"\u2592", 0xB1}, {"\u2593", 0xB2},
    {"\u2588", 0xDB}, {"\u2022", 0x07},
};

bool tocp437(const std::string& in, std::string* out, std::string* why) {
  out->clear();
  for (size_t i = 0; i < in.size();) {
    unsigned char c = in[i];
    if (c == '\t') {
      *why = "tab character (use blanks)";
      return false;
    }
    if (c < 0x80) {
      if (c < 0x20) {
        *why = "control character";
        return false;
      }
      out->push_back(char(c));
      i++;
      continue;
    }
    bool found = false;
    for (const Cp437Char& m : cp437map) {
      size_t n = strlen(m.utf8);
      if (in.compare(i, n, m.utf8) == 0) {
        out->push_back(char(m.code));
        i += n;
        found = true;
        break;
      }
    }
    if (!found) {
      *why = "character without a CP437 form in the help file";
      return false;
    }
  }
  return true;
}

std::string trimright(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.pop_back();
  return s;
}

std::string trimleft(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') i++;
  return s.substr(i);
}

// Writes the 4-byte header and the NUL-separated texts of one page.
void putpage(std::vector<uint8_t>& v, size_t at, uint8_t kind, int num, int count,
             const HelpSourcePage& p) {
  v[at] = kind;
  v[at + 1] = uint8_t(num);
  v[at + 2] = uint8_t(count);
  v[at + 3] = uint8_t(p.lines.size());
  size_t t = at + HELP_HEADERSIZE;
  memcpy(&v[t], p.heading.data(), p.heading.size());
  t += p.heading.size() + 1;
  for (const std::string& l : p.lines) {
    memcpy(&v[t], l.data(), l.size());
    t += l.size() + 1;
  }
}

}  // namespace

bool parsehelpsource(const std::string& text, const std::string& name, HelpSource* into,
                     std::string* error) {
  HelpTopic* topic = nullptr;
  HelpSourcePage* page = nullptr;
  bool sawheading = false;
  int lineno = 0;
  size_t pos = 0;
  auto fail = [&](const std::string& what) {
    *error = name + ":" + std::to_string(lineno) + ": " + what;
    return false;
  };
  // Blank lines at the end of a page are layout, not text.
  auto closepage = [&]() {
    if (page)
      while (!page->lines.empty() && page->lines.back().empty()) page->lines.pop_back();
  };
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string::npos) nl = text.size();
    std::string raw = trimright(text.substr(pos, nl - pos));
    pos = nl + 1;
    lineno++;
    if (!raw.empty() && raw[0] == '#') continue;
    if (raw.rfind("@topic", 0) == 0) {
      closepage();
      std::string rest = trimleft(raw.substr(6));
      size_t digits = 0;
      while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') digits++;
      if (digits == 0 || digits > 4) return fail("@topic needs a page number");
      int number = std::stoi(rest.substr(0, digits));
      if (number < 1 || number > HELP_MAXPAGE)
        return fail("page number out of range 1-" + std::to_string(HELP_MAXPAGE));
      std::string title;
      std::string why;
      if (!tocp437(trimleft(rest.substr(digits)), &title, &why)) return fail(why);
      if (title.empty()) return fail("@topic needs a title");
      if (title.size() > size_t(HELP_TITLEMAX))
        return fail("title longer than " + std::to_string(HELP_TITLEMAX) + " characters");
      into->topics.push_back(HelpTopic{number, title, {}, name + ":" + std::to_string(lineno)});
      topic = &into->topics.back();
      topic->pages.emplace_back();
      page = &topic->pages.back();
      sawheading = false;
      continue;
    }
    if (!topic) {
      if (raw.empty()) continue;
      return fail("text before the first @topic");
    }
    if (raw == "@page") {
      closepage();
      if (topic->pages.size() >= 255) return fail("more than 255 pages in one topic");
      topic->pages.emplace_back();
      page = &topic->pages.back();
      sawheading = false;
      continue;
    }
    if (raw.rfind("@heading", 0) == 0) {
      if (sawheading || !page->lines.empty()) return fail("@heading must open a page, once");
      std::string why;
      if (!tocp437(trimleft(raw.substr(8)), &page->heading, &why)) return fail(why);
      if (page->heading.size() > size_t(HELP_LINEWIDTH))
        return fail("heading longer than " + std::to_string(HELP_LINEWIDTH) + " characters");
      sawheading = true;
      continue;
    }
    if (!raw.empty() && raw[0] == '@') return fail("unknown directive " + raw);
    // Blank lines before the first body line only separate the heading.
    if (raw.empty() && page->lines.empty()) continue;
    std::string line;
    std::string why;
    if (!tocp437(raw, &line, &why)) return fail(why);
    if (line.size() > size_t(HELP_LINEWIDTH))
      return fail("line longer than " + std::to_string(HELP_LINEWIDTH) + " characters");
    page->lines.push_back(line);
    while (!page->lines.empty() && page->lines.size() > size_t(HELP_MAXLINES) &&
           page->lines.back().empty())
      page->lines.pop_back();
    if (page->lines.size() > size_t(HELP_MAXLINES))
      return fail("more than " + std::to_string(HELP_MAXLINES) + " lines on one page (add @page)");
  }
  closepage();
  return true;
}

bool compilehelp(const HelpSource& source, std::vector<uint8_t>* out, std::string* error) {
  // Which topic owns each page number.
  std::map<int, std::pair<const HelpTopic*, int>> owner;
  int maxpage = 0;
  for (const HelpTopic& t : source.topics) {
    for (size_t k = 0; k < t.pages.size(); k++) {
      int n = t.firstpage + int(k);
      if (n > HELP_MAXPAGE) {
        *error = t.where + ": topic runs past page " + std::to_string(HELP_MAXPAGE);
        return false;
      }
      auto it = owner.find(n);
      if (it != owner.end()) {
        *error = t.where + ": page " + std::to_string(n) + " is already taken by the topic at " +
                 it->second.first->where;
        return false;
      }
      owner[n] = {&t, int(k)};
      maxpage = std::max(maxpage, n);
    }
  }
  if (maxpage == 0) {
    *error = "no help topics";
    return false;
  }
  bool gaps = int(owner.size()) < maxpage;
  size_t ntitles = source.topics.size() + (gaps ? 1 : 0);
  size_t titlebase = size_t(maxpage) * HELP_INDEXSIZE;
  size_t pagebase = titlebase + ntitles * HELP_TITLESIZE;
  if (pagebase - HELP_TITLESIZE > 0xFFFF) {
    *error = "too many pages and titles for 16-bit title offsets";
    return false;
  }
  size_t npages = owner.size() + (gaps ? 1 : 0);
  out->assign(pagebase + npages * HELP_PAGESIZE, 0);
  std::vector<uint8_t>& v = *out;

  std::map<const HelpTopic*, size_t> titleof;
  size_t at = titlebase;
  for (const HelpTopic& t : source.topics) {
    memcpy(&v[at], t.title.data(), t.title.size());
    titleof[&t] = at;
    at += HELP_TITLESIZE;
  }
  size_t placeholdertitle = at;
  size_t placeholderpage = 0;
  if (gaps) {
    static const char title[] = "Help";
    memcpy(&v[at], title, sizeof title - 1);
  }

  // Pages in page-number order; the gaps share one placeholder page.
  size_t pageat = pagebase;
  if (gaps) {
    HelpSourcePage empty;
    empty.heading = "No help is available for this item.";
    putpage(v, pageat, HELP_SINGLE, 1, 1, empty);
    placeholderpage = pageat;
    pageat += HELP_PAGESIZE;
  }
  for (int n = 1; n <= maxpage; n++) {
    HelpIndexEntry e;
    auto it = owner.find(n);
    if (it == owner.end()) {
      e = {uint16_t(placeholdertitle), uint32_t(placeholderpage)};
    } else {
      const HelpTopic* t = it->second.first;
      int k = it->second.second;
      int count = int(t->pages.size());
      uint8_t kind = count == 1       ? HELP_SINGLE
                     : k == 0         ? HELP_FIRST
                     : k == count - 1 ? HELP_LAST
                                      : HELP_MIDDLE;
      putpage(v, pageat, kind, k + 1, count, t->pages[size_t(k)]);
      e = {uint16_t(titleof[t]), uint32_t(pageat)};
      pageat += HELP_PAGESIZE;
    }
    packhelpindex(e, &v[size_t(n - 1) * HELP_INDEXSIZE]);
  }
  return true;
}

std::string signatureheader(const std::vector<uint8_t>& file) {
  std::string s =
      "/// The signature of the help file built with the suite: its first 10 bytes.\n"
      "/// Generated by qvx-mkhelp together with QVXSM.HLP; do not edit.\n"
      "#pragma once\n"
      "#include <cstdint>\n\n"
      "inline constexpr uint8_t helpsignature[10] = {";
  for (int i = 0; i < HELP_SIGSIZE; i++) {
    char b[8];
    snprintf(b, sizeof b, "%s0x%02X", i ? ", " : "", i < int(file.size()) ? file[size_t(i)] : 0);
    s += b;
  }
  s += "};\n";
  return s;
}
