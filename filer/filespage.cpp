// The page is written while the list is copied, so it takes the DIR files in
// the list's order. Each line is taken apart by the DIR reader's own rules
// and shown in its columns as it stands; the table of contents is only known
// at the end and so comes last in the file, shown first by the style.
#include "filer/filespage.h"

#include <cstdio>
#include <cstring>

#include "filer/dirline.h"
#include "platform/cp437.h"

namespace {

// Every CP437 byte as escaped UTF-8: the glyph a PC shows, markup characters
// as references, so no byte of a listing can open a tag.
struct Glyph {
  char text[7];
  uint8_t length;
};

struct GlyphTable {
  Glyph g[256];
  bool plain[256];  // the byte stands for itself
  GlyphTable() {
    for (int b = 0; b < 256; b++) {
      plain[b] = b >= 0x20 && b < 0x7F && !std::strchr("<>&\"'", b);
      const char* ref = nullptr;
      switch (b) {
        case '<': ref = "&lt;"; break;
        case '>': ref = "&gt;"; break;
        case '&': ref = "&amp;"; break;
        case '"': ref = "&quot;"; break;
        case '\'': ref = "&#39;"; break;
      }
      Glyph& out = g[b];
      if (ref) {
        out.length = uint8_t(std::strlen(ref));
        std::memcpy(out.text, ref, out.length);
        continue;
      }
      char32_t cp = b >= 0x20 && b < 0x7F ? char32_t(b) : cp437::tounicode(uint8_t(b));
      // NUL has no place in a page; it shows blank as on the screen.
      if (cp == 0) cp = ' ';
      if (cp < 0x80) {
        out.text[0] = char(cp);
        out.length = 1;
      } else if (cp < 0x800) {
        out.text[0] = char(0xC0 | (cp >> 6));
        out.text[1] = char(0x80 | (cp & 0x3F));
        out.length = 2;
      } else {
        out.text[0] = char(0xE0 | (cp >> 12));
        out.text[1] = char(0x80 | ((cp >> 6) & 0x3F));
        out.text[2] = char(0x80 | (cp & 0x3F));
        out.length = 3;
      }
    }
  }
};

const GlyphTable& glyphs() {
  static const GlyphTable table;
  return table;
}

// The sixteen PC colours.
const char* const PCCOLOR[16] = {"#000", "#00a", "#0a0", "#0aa", "#a00", "#a0a", "#a50", "#aaa",
                                 "#555", "#55f", "#5f5", "#5ff", "#f55", "#f5f", "#ff5", "#fff"};

void rolestyle(std::string* out, const char* selector, uint16_t attr) {
  char line[96];
  std::snprintf(line, sizeof line, "%s{color:%s;background:%s}\n", selector, PCCOLOR[attr & 15],
                PCCOLOR[(attr >> 4) & 7]);
  *out += line;
}

const char PAGESTYLE[] =
    "body{margin:0;background:#000;color:#aaa;font:15px/1.25 \"DejaVu Sans Mono\",\"Liberation Mono\","
    "Consolas,monospace;display:flex;flex-direction:column}\n"
    "header{order:-2;padding:.5em 1em;border-bottom:1px solid #555}\n"
    "nav{order:-1;padding:.5em 1em;border-bottom:1px solid #555}\n"
    "main{padding:0 1em}\n"
    "h1,h2,h3{font-size:1em;margin:.8em 0 .3em;color:#fff}\n"
    "nav ul{margin:0;padding-left:2ch}\n"
    "a{color:#5ff}\n"
    "input{font:inherit;width:30ch}\n"
    "section{content-visibility:auto;contain-intrinsic-size:auto 40em}\n"
    ".l div{white-space:pre;min-height:1.25em}\n"
    ".l b,.l i,.l u{font:inherit;text-decoration:none}\n"
    ".nomatch{display:none}\n";

const char PAGESCRIPT[] =
    "(function(){\n"
    "var box=document.getElementById('q'),count=document.getElementById('count');\n"
    "var keys=null,entries=null,active=false;\n"
    "function key(e){var s='';for(var n=e.firstChild;n;n=n.nextSibling){\n"
    "if(n.nodeName==='I'||n.nodeName==='U')continue;s+=n.textContent+'\\n';}return s.toLowerCase();}\n"
    "function filter(q){\n"
    "if(q===''&&!active){count.textContent=total+' files';return;}\n"
    "active=q!=='';\n"
    "if(!entries){entries=document.querySelectorAll('.e');keys=[];\n"
    "for(var i=0;i<entries.length;i++)keys.push(key(entries[i]));}\n"
    "q=q.toLowerCase();var shown=0;\n"
    "document.body.classList.toggle('searching',q!=='');\n"
    "for(var i=0;i<entries.length;i++){var hit=q===''||keys[i].indexOf(q)>=0;\n"
    "entries[i].classList.toggle('nomatch',!hit);if(hit)shown++;}\n"
    "var secs=document.querySelectorAll('section');\n"
    "for(var j=0;j<secs.length;j++)secs[j].classList.toggle('nomatch',q!==''&&!secs[j].querySelector('.e:not(.nomatch)'));\n"
    "var confs=document.querySelectorAll('.conf');\n"
    "for(var j=0;j<confs.length;j++)confs[j].classList.toggle('nomatch',q!==''&&!confs[j].querySelector('section:not(.nomatch)'));\n"
    "count.textContent=q===''?total+' files':shown+' of '+total+' files match';}\n"
    "function fromhash(){var h=location.hash,q='';\n"
    "if(h.indexOf('#q=')===0){try{q=decodeURIComponent(h.slice(3).replace(/\\+/g,' '));}catch(err){q=h.slice(3);}}\n"
    "if(box.value!==q)box.value=q;filter(q);}\n"
    "box.addEventListener('input',function(){var q=box.value;\n"
    "history.replaceState(null,'',q===''?location.pathname+location.search:'#q='+encodeURIComponent(q));filter(q);});\n"
    "window.addEventListener('hashchange',fromhash);\n"
    "document.getElementById('search').hidden=false;\n"
    "fromhash();\n"
    "})();\n";

}  // namespace

void appendhtmltext(std::string* out, const char* text, size_t length) {
  const GlyphTable& table = glyphs();
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  size_t k = 0;
  while (k < length) {
    // Plain ASCII, most of any listing, goes across in runs.
    size_t run = k;
    while (run < length && table.plain[p[run]]) run++;
    if (run > k) out->append(text + k, run - k);
    if (run == length) break;
    const Glyph& one = table.g[p[run]];
    out->append(one.text, one.length);
    k = run + 1;
  }
}

void FilesPage::begin(const char* boardname, const uint16_t* rolecolors) {
  out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  appendhtmltext(&out, boardname, std::strlen(boardname));
  out += " - files</title>\n<style>\n";
  out += PAGESTYLE;
  // The colour roles of the colour copies.
  rolestyle(&out, ".l .e b", rolecolors[0]);
  rolestyle(&out, ".l .e i", rolecolors[1]);
  rolestyle(&out, ".l .e u", rolecolors[2]);
  rolestyle(&out, ".l .e", rolecolors[3]);
  rolestyle(&out, ".l .h", rolecolors[4]);
  rolestyle(&out, ".l .t", rolecolors[5]);
  rolestyle(&out, ".l .s", rolecolors[6]);
  rolestyle(&out, ".l .x u", rolecolors[7]);
  rolestyle(&out, ".l .o u", rolecolors[8]);
  out += ".searching .l .h,.searching .l .t{display:none}\n</style>\n</head>\n<body>\n<header>\n<h1>";
  appendhtmltext(&out, boardname, std::strlen(boardname));
  out += "</h1>\n<p>Files list</p>\n"
         "<p id=\"search\" hidden><label>Search names and descriptions: "
         "<input id=\"q\" type=\"search\" autocomplete=\"off\"></label> <span id=\"count\"></span></p>\n"
         "</header>\n<main>\n";
}

void FilesPage::conference(const char* name) {
  if (dirsopen) toc += "</ul></li>\n";
  if (confopen) out += "</div>\n";
  confopen = true;
  char id[32];
  std::snprintf(id, sizeof id, "c%d", sections);
  out += "<div class=conf>\n<h2 id=\"";
  out += id;
  out += "\">";
  appendhtmltext(&out, name, std::strlen(name));
  out += "</h2>\n";
  toc += "<li><a href=\"#";
  toc += id;
  toc += "\">";
  appendhtmltext(&toc, name, std::strlen(name));
  toc += "</a><ul>\n";
  dirsopen = true;
}

void FilesPage::dirfile(const char* title, char* data, size_t length) {
  sections++;
  char id[32];
  std::snprintf(id, sizeof id, "d%d", sections);
  out += "<section id=\"";
  out += id;
  out += "\">\n<h3>";
  appendhtmltext(&out, title, std::strlen(title));
  out += "</h3>\n<div class=\"l\">\n";
  if (!dirsopen) {
    toc += "<li><ul>\n";
    dirsopen = true;
  }
  toc += "<li><a href=\"#";
  toc += id;
  toc += "\">";
  appendhtmltext(&toc, title, std::strlen(title));
  toc += "</a></li>\n";

  DirLineReader reader;
  DirLine line;
  bool inentry = false;
  bool heading = true;
  uint32_t lineno = 0;
  size_t at = 0;
  while (at < length) {
    char* start = data + at;
    const char* nl = static_cast<const char*>(std::memchr(start, '\n', length - at));
    size_t len = nl ? size_t(nl - start) : length - at;
    at += len + (nl ? 1 : 0);
    if (len > 0 && start[len - 1] == '\r') len--;
    // The reader wants the line closed by a 0: the CR or LF after it is
    // borrowed for that, or the spare byte the caller keeps after the data.
    char kept = start[len];
    start[len] = '\0';
    classifydirlineshown(reader, start, len, lineno++, &line);
    start[len] = kept;
    if (line.kind != LINE_SECONDARY && inentry) {
      out += "</div>\n";
      inentry = false;
    }
    if (line.kind == LINE_FILE) {
      heading = false;
      entries++;
      out += line.file.date == DATE_DELETED   ? "<div class=\"e x\"><b>"
             : line.file.date == DATE_OFFLINE ? "<div class=\"e o\"><b>"
                                              : "<div class=e><b>";
      // The columns as they stand: name, size, the blanks, date, the rest
      // (an entry can end inside its date column: "OFF-LIN").
      auto column = [&](size_t from, size_t width) {
        if (from < len) appendhtmltext(&out, start + from, width < len - from ? width : len - from);
      };
      column(0, 12);
      out += "</b><i>";
      column(12, 9);
      out += "</i>";
      column(21, 2);
      out += "<u>";
      column(23, 8);
      out += "</u>";
      column(31, len);
      inentry = true;
      continue;
    }
    if (line.kind == LINE_SECONDARY) {
      out += "<div class=s>";
      appendhtmltext(&out, start, len);
      out += "</div>";
      continue;
    }
    out += heading ? "<div class=h>" : "<div class=t>";
    appendhtmltext(&out, start, len);
    out += "</div>\n";
  }
  if (inentry) out += "</div>\n";
  out += "</div>\n</section>\n";
}

void FilesPage::end() {
  if (dirsopen) toc += "</ul></li>\n";
  if (confopen) out += "</div>\n";
  out += "</main>\n<nav>\n<h2>Contents</h2>\n<ul>\n";
  out += toc;
  out += "</ul>\n</nav>\n<script>\n";
  // The count is known here: a page opened without a query walks no entry.
  char total[48];
  std::snprintf(total, sizeof total, "var total=%d;\n", entries);
  out += total;
  out += PAGESCRIPT;
  out += "</script>\n</body>\n</html>\n";
  toc.clear();
}
