#!/bin/sh
# QVXFILES.HTM in a real browser: /LIST;HTML writes the page beside the list;
# headless Chromium opens it and shows every entry of the list, filters by
# the "#q=" of the address, shows markup and references of a listing as
# text and CP437 as its glyphs, without a script error; the page passes a
# strict HTML5 parser. Chromium and html5lib come from scripts/install-deps.sh
# (the distribution's python3, which has html5lib, not one earlier on PATH).
. "$QVX_E2E_LIB"
F="$QVX_BIN/qvxfiler"
command -v chromium >/dev/null || fail "chromium is missing: run scripts/install-deps.sh"
/usr/bin/python3 -c 'import html5lib' 2>/dev/null || fail "python3-html5lib is missing: run scripts/install-deps.sh"
"$QVX_BIN/qvx-mkboard" "$T/board" --conferences 2 --dirs 2 --entries 6 >/dev/null || fail "mkboard"
H="$T/board/QVX"
export QVX_DRIVES="C=$T/board"

# A DIR file with a hostile entry (markup, a reference, quotes, control
# bytes), box drawing and an accented letter, before its end-of-file mark.
perl -0777 -pi -e 's/\x1a.*//s' "$H/MAIN/DIR2"
printf '\311\315\315\315\273 Caf\202 \263\r\n' >> "$H/MAIN/DIR2"
printf 'A<B>&"'"'"'.ZIP      4711  01-02-89  <script>document.title="pwned"</script> &amp; \001\007\r\n' >> "$H/MAIN/DIR2"
printf '                               | see <b>bold</b> &lt;\r\n' >> "$H/MAIN/DIR2"
printf '\032' >> "$H/MAIN/DIR2"

set +e
(cd "$H" && "$F" '/LIST;HTML' </dev/null >"$T/out" 2>"$T/err"); rc=$?
set -e
[ $rc -eq 0 ] || fail "/LIST;HTML: exit $rc ($(cat "$T/err"))"
[ -s "$H/QVXFILES.HTM" ] || fail "no QVXFILES.HTM: $(cat "$T/out")"
[ ! -e "$H/QVXFILES.HT\$" ] && [ ! -e "$H/QVXFILES.\$\$\$" ] || fail "a work file was left behind"

# browse URL OUT: the page's DOM after its script ran; the console to OUT.log.
browse() {
  mkdir -p "$T/profile.$2"
  chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    --user-data-dir="$T/profile.$2" --enable-logging=stderr --v=0 \
    --dump-dom "$1" >"$T/$2.html" 2>"$T/$2.log" || fail "chromium failed on $1: $(tail -5 "$T/$2.log")"
  [ -s "$T/$2.html" ] || fail "chromium gave no DOM for $1"
  if grep -F ':CONSOLE' "$T/$2.log" >&2; then fail "console messages on $1"; fi
}
PAGE="file://$H/QVXFILES.HTM"
browse "$PAGE" all
browse "$PAGE#q=dcopy" dcopy
browse "$PAGE#q=a%3Cb%3E%26" hostile

/usr/bin/python3 - "$H/QVXFILES.LST" "$H/QVXFILES.HTM" "$T" <<'EOF' || fail "the page differs from the list"
import re, sys
from html.parser import HTMLParser
import html5lib

lst, page, tmp = sys.argv[1:4]

# The strict parser refuses any parse error of HTML5.
html5lib.HTMLParser(strict=True).parse(open(page, 'rb').read())

# The entries of the list, with what the search looks at: the name, the
# description and the secondary lines.
def entrydate(col):
    if col[:4] in ('OFF-', 'ARCH', 'DELE'):
        return True
    m = re.match(r'(\d\d)-(\d\d)-(\d\d)(?!\d)', col)
    return bool(m) and 1 <= int(m.group(1)) <= 12 and 1 <= int(m.group(2)) <= 31
entries = []
after = False
for line in open(lst, 'rb').read().decode('cp437').split('\r\n'):
    if line.startswith(' ') and after and '|' in line:
        entries[-1][1] += '\n' + line
    elif not line.startswith(' ') and len(line) >= 30 and entrydate(line[23:33]):
        entries.append([line[:12].rstrip(), line[:12] + line[31:]])
        after = True
    else:
        after = False
assert len(entries) > 20, len(entries)

class Dom(HTMLParser):
    """The entries of a dumped DOM: name and whether the search hides it."""
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.entries, self.inname, self.scripts, self.text = [], False, 0, []
    def handle_starttag(self, tag, attrs):
        cls = (dict(attrs).get('class') or '').split()
        if tag == 'div' and 'e' in cls:
            self.entries.append(['', 'nomatch' not in cls])
        if tag == 'script':
            self.scripts += 1
        self.inname = tag == 'b' and bool(self.entries)
    def handle_endtag(self, tag):
        if tag == 'b':
            self.inname = False
    def handle_data(self, data):
        self.text.append(data)
        if self.inname:
            self.entries[-1][0] += data

def dom(name):
    d = Dom()
    d.feed(open(f'{tmp}/{name}.html', encoding='utf-8').read())
    return d

every = dom('all')
names = [e[0].rstrip() for e in every.entries]
assert names == [e[0] for e in entries], (len(names), len(entries))
assert all(shown for _, shown in every.entries), 'entries hidden without a query'
text = ''.join(every.text)
# Markup of a listing is text, never an element; the title stays.
assert every.scripts == 1, every.scripts
assert '<script>document.title="pwned"</script> &amp; \u263a\u2022' in text
assert '| see <b>bold</b> &lt;' in text
assert 'A<B>&"\'.ZIP' in names
assert 'pwned' not in open(f'{tmp}/all.html', encoding='utf-8').read().split('</title>')[0]
# CP437 as its glyphs.
assert '\u2554\u2550\u2550\u2550\u2557 Caf\u00e9 \u2502' in text

for name, query in (('dcopy', 'dcopy'), ('hostile', 'a<b>&')):
    want = [e[0] for e in entries if query in e[1].lower()]
    got = [n.rstrip() for n, shown in dom(name).entries if shown]
    assert want and got == want, (query, got, want)
    assert f'{len(want)} of {len(entries)} files match' in ''.join(dom(name).text), query
EOF
