// The name index files: lookup, insertion, writing a letter anew and the
// sound-alike search.
#include "config/userindex.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "lib/fileio.h"
#include "lib/openfiles.h"
#include "platform/dosfs.h"
#include "platform/safereplace.h"

namespace {

// An open that waits out a node's sharing violation but reports a missing
// file without the error dialogue: a missing index just means "not found".
int openindex(const std::string& path, int mode) {
  // A handle of 0 or more is registered under its path and returned at once; only a failed open
  // goes on to the error code check.
  int h = dosopen(path.c_str(), mode);
  if (h >= 0) {
    sethandlename(h, path.c_str());
    return h;
  }
  // Only these two codes are passed on to openretry with the same path and mode; any other
  // failure, a missing file included, gives -1 with no further call.
  if (fileerror.errcode == 32 || fileerror.errcode == 33) return openretry(path.c_str(), mode);
  return -1;
}

// Reads in parts of at most 32,768 bytes from the handle's current position; a short read of any
// part fails the whole read with -1, and an empty file gives an empty vector and 0.
int readall(int handle, std::vector<uint8_t>* data) {
  long size = dos::filelength(handle);
  if (size < 0) return -1;
  data->assign(static_cast<size_t>(size), 0);
  size_t done = 0;
  while (done < data->size()) {
    unsigned part = static_cast<unsigned>(std::min<size_t>(data->size() - done, 32768));
    if (readretry(handle, data->data() + done, part) != static_cast<int>(part)) return -1;
    done += part;
  }
  return 0;
}

// Entry n (from 0) begins at byte n * 27, computed in 64 bits; a failed seek or short read gives
// -1 and leaves *e untouched.
int readentry(int handle, long n, UserIndexEntry* e) {
  uint8_t raw[USERINDEXSIZE];
  if (dosseek(handle, int64_t{n} * USERINDEXSIZE, 0) < 0) return -1;
  if (readretry(handle, raw, USERINDEXSIZE) != USERINDEXSIZE) return -1;
  unpackindexentry(raw, e);
  return 0;
}

// For letter S this is indexdir + "qvxndx.$S", beside the letter's own "qvxndx.S", so each letter
// has its own work file.
std::string workname(const char* indexdir, char letter) {
  return std::string(indexdir) + "qvxndx.$" + letter;
}

// The bytes of a letter's file through its work file and one rename, which
// also goes through while this process holds the old file for an insertion.
int putindexbytes(const char* indexdir, char letter, const uint8_t* data, size_t length) {
  std::string target = indexfilename(indexdir, letter);
  std::string work = workname(indexdir, letter);
  // Created with SH_DENYALL; if that fails nothing has been written and the letter's file is
  // untouched.
  int h = createretry(work.c_str(), OPEN_WRITE | SH_DENYALL, 0);
  if (h < 0) return -1;
  trackworkfile(work.c_str());
  int result = 0;
  // The loop stops after the first failed write; a length of 0 writes nothing and the rename then
  // installs an empty file.
  for (size_t done = 0; done < length && result == 0;) {
    unsigned part = static_cast<unsigned>(std::min<size_t>(length - done, 32768));
    if (writeretry(h, data + done, part) != 0) result = -1;
    done += part;
  }
  // The handle is committed only when every write succeeded; a failed commit is reported through
  // doserror and skips the rename.
  if (result == 0 && dos::commit(h) != 0) {
    doserror();
    result = -1;
  }
  // The work file stays open (held) until it has the letter's name: a
  // second writer cannot create the same work name meanwhile, and no node
  // reads the new file before it is whole and named.
  if (result == 0 &&
      retryingdos(target.c_str(), "Writing", [&] { return dos::replaceheld(work.c_str(), target.c_str()); }) != 0)
    result = -1;
  // On any failure the work file is removed while still held, so the letter keeps its old file;
  // after a successful rename the directory is committed too.
  if (result != 0) {
    dos::removeheld(work.c_str());
  } else if (dos::commitdir(target.c_str()) != 0) {
    doserror();
    result = -1;
  }
  // Closing comes only after the rename or removal, and untrackworkfile runs on every path that
  // created the work file.
  dosclose(h);
  untrackworkfile(work.c_str());
  return result;
}

int compare25(const char* key, const UserIndexEntry& e) { return compareindexnames(key, e.name); }

}  // namespace

// Copies at most 25 bytes and fills the rest with blanks: "SMITH" becomes SMITH and 20 blanks.
// name25 gets no terminator.
void indexname(const char* name, char* name25) {
  size_t n = strnlen(name, USERNAMESIZE);
  std::memcpy(name25, name, n);
  std::memset(name25 + n, ' ', USERNAMESIZE - n);
}

long findindexentry(const uint8_t* entries, long count, const char* name25) {
  long lo = 0, hi = count;  // the answer lies in [lo, hi)
  while (lo < hi) {
    long mid = lo + (hi - lo) / 2;
    // The name starts 2 bytes into each 27-byte entry, after the record number.
    int c = compareindexnames(name25, reinterpret_cast<const char*>(entries + mid * USERINDEXSIZE + 2));
    // When names repeat, any one of the equal entries may be returned, depending on where the
    // halving lands.
    if (c == 0) return mid;
    if (c < 0) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  return -1;
}

int searchindexfile(int handle, long count, const char* name25, UserIndexEntry* found) {
  if (count <= 0) return -1;
  // The ends are read first: a key below the first or above the last entry fails after at most two
  // reads, and a single-entry file (hi 0) stops after the first.
  long lo = 0, hi = count - 1;
  UserIndexEntry e;
  if (readentry(handle, lo, &e) != 0) return -1;
  int c = compare25(name25, e);
  if (c == 0) return *found = e, 0;
  if (c < 0 || hi == 0) return -1;
  if (readentry(handle, hi, &e) != 0) return -1;
  c = compare25(name25, e);
  if (c == 0) return *found = e, 0;
  if (c > 0) return -1;
  // From here entry lo sorts below the key and entry hi above it, so both move to mid, not past
  // it, until adjacent; each step is one seek and read, about 12 for 3,000 entries.
  while (hi - lo > 1) {
    long mid = lo + (hi - lo) / 2;
    if (readentry(handle, mid, &e) != 0) return -1;
    c = compare25(name25, e);
    if (c == 0) return *found = e, 0;
    if (c < 0) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  return -1;
}

int userlookup(const char* indexdir, const char* name, uint16_t* recno) {
  char letter = indexletter(name);
  if (!letter) return -1;
  char key[USERNAMESIZE];
  indexname(name, key);
  int h = openindex(indexfilename(indexdir, letter), OPEN_READ | SH_DENYWRITE);
  if (h < 0) return -1;
  // A trailing partial entry is not counted; an empty file gives count 0 and -1 without any read.
  long count = dos::filelength(h) / USERINDEXSIZE;
  int result = -1;
  // Up to 65,280 bytes, that is 2,417 entries, the file is read whole and bisected in memory;
  // 3,000 entries make 81,000 bytes and go to the on-disk search.
  if (count > 0 && count * USERINDEXSIZE <= INDEXMEMBYTES) {
    std::vector<uint8_t> data;
    if (readall(h, &data) == 0) {
      long at = findindexentry(data.data(), count, key);
      if (at >= 0) {
        UserIndexEntry e;
        unpackindexentry(data.data() + at * USERINDEXSIZE, &e);
        *recno = e.recno;
        result = 0;
      }
    }
  } else if (count > 0) {
    UserIndexEntry e;
    if (searchindexfile(h, count, key, &e) == 0) {
      *recno = e.recno;
      result = 0;
    }
  }
  // The handle is closed on every path once it opened, found or not.
  dosclose(h);
  return result;
}

int userinsert(const char* indexdir, const char* name, uint16_t recno) {
  char letter = indexletter(name);
  if (!letter) return -1;
  // Held exclusively from the read to the rename, so that no other writer's
  // entry is lost between them.
  int h = openindex(indexfilename(indexdir, letter), OPEN_RDWR | SH_DENYALL);
  if (h < 0) return -1;
  long size = dos::filelength(h);
  std::vector<uint8_t> data;
  int result = -1;
  if (size >= 1 && size <= INDEXMEMBYTES && readall(h, &data) == 0) {
    UserIndexEntry e;
    e.recno = recno;
    indexname(name, e.name);
    long count = size / USERINDEXSIZE;
    // A linear scan for the first entry sorting after the new name: inserting JOHN into JOHN,
    // JOHN, JULIA stops at position 2, after both equal names.
    long at = 0;
    while (at < count &&
           compareindexnames(reinterpret_cast<const char*>(data.data() + at * USERINDEXSIZE + 2), e.name) <= 0)
      at++;
    uint8_t raw[USERINDEXSIZE];
    packindexentry(e, raw);
    // The new 27 bytes go in at that offset, and the whole buffer, one entry longer, goes through
    // the work file while h still holds the old file.
    data.insert(data.begin() + at * USERINDEXSIZE, raw, raw + USERINDEXSIZE);
    result = putindexbytes(indexdir, letter, data.data(), data.size());
  }
  // h is closed only after putindexbytes has renamed or given up, so the exclusive hold spans both
  // the read and the rename.
  dosclose(h);
  return result;
}

std::vector<uint8_t> packentries(const UserIndexEntry* first, size_t count) {
  std::vector<uint8_t> data(count * USERINDEXSIZE);
  for (size_t i = 0; i < count; i++) packindexentry(first[i], data.data() + i * USERINDEXSIZE);
  return data;
}

// A count of 0 writes an empty file, which still replaces the old one.
int writeindexfile(const char* indexdir, char letter, const UserIndexEntry* entries, long count) {
  std::vector<uint8_t> data = packentries(entries, static_cast<size_t>(count));
  return putindexbytes(indexdir, letter, data.data(), data.size());
}

// Equal names with equal record numbers compare false both ways, so std::sort can use this as its
// ordering.
bool indexorder(const UserIndexEntry& a, const UserIndexEntry& b) {
  int c = compareindexnames(a.name, b.name);
  return c != 0 ? c < 0 : a.recno < b.recno;
}

int forletterruns(const RegenFlags& flags, const std::vector<UserIndexEntry>& sorted,
                  const std::function<int(char c, int nth, const UserIndexEntry* first, size_t count)>& run) {
  size_t at = 0;
  int nth = 0;
  for (char c = 'A'; c <= 'Z'; c++) {
    // nth advances only for flagged letters: with A, B, D and Z flagged, D is nth 2.
    if (!flags.letter[c - 'A']) continue;
    // Names below the letter (digits, earlier letters not asked for) are
    // passed over; the walk never goes back.
    while (at < sorted.size() && static_cast<uint8_t>(sorted[at].name[0]) < static_cast<uint8_t>(c)) at++;
    // The run for c ends at the first name not starting with c, and at moves past it, so each name
    // is looked at once; names whose first byte sorts above Z are reached by no run.
    size_t end = at;
    while (end < sorted.size() && sorted[end].name[0] == c) end++;
    // A nonzero result from run is returned as it is, and letters after it are not visited.
    if (int r = run(c, nth++, sorted.data() + at, end - at)) return r;
    at = end;
  }
  return 0;
}

int writeindexes(const char* indexdir, const RegenFlags& flags, const std::vector<UserIndexEntry>& sorted,
                 void (*letter)(char c, int nth)) {
  return forletterruns(flags, sorted, [&](char c, int nth, const UserIndexEntry* first, size_t count) {
    if (letter) letter(c, nth);
    // Any failure of writeindexfile becomes -1; letters written before it keep their new files.
    return writeindexfile(indexdir, c, first, static_cast<long>(count)) != 0 ? -1 : 0;
  });
}

std::string soundcode(const char* word, size_t len) {
  // Soundex digits of A to Z.
  static const char digits[] = "01230120022455012623010202";
  if (len == 0) return "";
  // The first character is kept upper-cased whether a letter or not, and its own digit is never
  // compared because last starts at 0: in PFISTER the F still adds its digit, giving P123.
  std::string code(1, static_cast<char>(std::toupper(static_cast<unsigned char>(word[0]))));
  char last = 0;
  for (size_t k = 1; k < len && code.size() < 4; k++) {
    int ch = std::toupper(static_cast<unsigned char>(word[k]));
    // Blanks, digits and punctuation are skipped without touching last, so SMITH JOHN codes
    // straight across the blank as S532.
    if (ch < 'A' || ch > 'Z') continue;
    char d = digits[ch - 'A'];
    // Letters coded '0' are dropped and also leave last as it is, so equal digits on both sides of
    // one give a single digit.
    if (d == '0' || d == last) continue;
    code += d;
    last = d;
  }
  // The loop stops at four characters; fewer are padded with '0', so LEE gives L000.
  code.resize(4, '0');
  return code;
}

namespace {

// The codes of a name: split at its first blank, or whole.
void namecodes(const char* name, size_t len, bool split, std::string* first, std::string* rest) {
  if (!split) {
    *first = soundcode(name, len);
    rest->clear();
    return;
  }
  // A name with no blank gets an empty rest, as unsplit; with a blank, rest codes everything after
  // the first one.
  const char* blank = static_cast<const char*>(std::memchr(name, ' ', len));
  if (!blank) {
    *first = soundcode(name, len);
    rest->clear();
    return;
  }
  *first = soundcode(name, static_cast<size_t>(blank - name));
  *rest = soundcode(blank + 1, len - static_cast<size_t>(blank - name) - 1);
}

}  // namespace

int soundalike(const char* indexdir, const char* name, long* position, uint16_t* recno, std::string* found) {
  char letter = indexletter(name);
  long start = *position;
  *position = -1;
  // *position is already -1 here, so every failure and the end of the file report -1; a negative
  // start returns at once.
  if (!letter || start < 0) return -1;
  // Only the query's own letter file is searched: JOHN SMITH in the J file never matches SMITH
  // JOHN.
  int h = openindex(indexfilename(indexdir, letter), OPEN_READ | SH_DENYWRITE);
  if (h < 0) return -1;
  std::vector<uint8_t> data;
  // The file is read whole whatever its size and closed before the scan.
  int ok = readall(h, &data);
  dosclose(h);
  if (ok != 0) return -1;
  size_t len = std::strlen(name);
  // Whether stored names are split is decided by the query alone.
  bool split = std::memchr(name, ' ', len) != nullptr;
  std::string wantfirst, wantrest;
  namecodes(name, len, split, &wantfirst, &wantrest);
  long count = static_cast<long>(data.size() / USERINDEXSIZE);
  for (long i = start; i < count; i++) {
    UserIndexEntry e;
    unpackindexentry(data.data() + i * USERINDEXSIZE, &e);
    size_t elen = USERNAMESIZE;
    // A split search looks at the name as typed; a whole-name code skips the
    // blanks anyway.
    if (split)
      while (elen > 0 && e.name[elen - 1] == ' ') elen--;
    // Without that trim, a one-word stored name would split at its padding and its rest would be
    // the code of blanks instead of empty.
    std::string first, rest;
    namecodes(e.name, elen, split, &first, &rest);
    // With split, SMITH JOHN wants S530 and J500; SMIT JAHN and SMYTHE JON give the same pair,
    // while SMITH has an empty rest and is passed over.
    if (first == wantfirst && rest == wantrest) {
      *recno = e.recno;
      size_t n = USERNAMESIZE;
      while (n > 0 && e.name[n - 1] == ' ') n--;
      found->assign(e.name, n);
      *position = i + 1;
      return 0;
    }
  }
  return -1;
}
