// Folder listings for case-insensitive lookups, each valid while its folder
// has the device, inode and change time it had when read (the change time
// of a folder that was looked at is fine-grained, so two changes within a
// clock tick are still told apart).
#include "platform/foldernames.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cctype>
#include <unordered_map>

#include "platform/dosfs.h"
#include "platform/textutil.h"

namespace dos {
namespace {

struct Stamp {
  dev_t dev = 0;
  ino_t ino = 0;
  struct timespec ctime = {0, 0};
  bool operator==(const Stamp& o) const {
    return dev == o.dev && ino == o.ino && ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec;
  }
};

struct Spellings {
  std::string first;  // first in name order
  int count = 0;
};

struct Listing {
  Stamp stamp;
  std::unordered_map<std::string, Spellings> names;  // by upper-case name
};

constexpr size_t MAXFOLDERS = 64;
std::unordered_map<std::string, Listing> listings;

bool stampof(const std::string& dir, Stamp* s) {
  struct stat st;
  if (::stat(dir.c_str(), &st) != 0) return false;
  s->dev = st.st_dev;
  s->ino = st.st_ino;
  s->ctime = st.st_ctim;
  return true;
}

void addname(Listing* l, const std::string& name) {
  Spellings& s = l->names[upper(name)];
  if (s.count++ == 0 || name < s.first) s.first = name;
}

// Reads the folder; the stamp is taken first, so a change while it is read
// makes the listing stale at once.
bool readfolder(const std::string& dir, Listing* l) {
  if (!stampof(dir, &l->stamp)) return false;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return false;
  l->names.clear();
  while (dirent* e = ::readdir(d)) addname(l, e->d_name);
  ::closedir(d);
  return true;
}

}  // namespace

std::string foldercase(const std::string& dir, const std::string& name) {
  Stamp now;
  auto it = listings.find(dir);
  if (it == listings.end() || !stampof(dir, &now) || !(now == it->second.stamp)) {
    if (listings.size() >= MAXFOLDERS) listings.clear();
    Listing fresh;
    if (!readfolder(dir, &fresh)) {
      listings.erase(dir);
      return "";
    }
    it = listings.insert_or_assign(dir, std::move(fresh)).first;
  }
  auto found = it->second.names.find(upper(name));
  return found == it->second.names.end() ? "" : found->second.first;
}

void notefolderentry(const std::string& host, bool present) {
  std::string name = host.substr(host.rfind('/') + 1);  // npos + 1 is 0
  std::string dir = parentof(host);
  auto it = listings.find(dir);
  if (it == listings.end() || name.empty()) return;
  Listing& l = it->second;
  if (!stampof(dir, &l.stamp)) {
    listings.erase(it);
    return;
  }
  if (present) {
    auto s = l.names.find(upper(name));
    if (s == l.names.end()) {
      addname(&l, name);
    } else if (s->second.first != name || s->second.count > 1) {
      // Whether this spelling is one of those already listed is not known.
      listings.erase(it);
    }
    return;
  }
  auto s = l.names.find(upper(name));
  if (s == l.names.end()) return;
  if (s->second.count == 1 && s->second.first == name) {
    l.names.erase(s);
  } else {
    // Other spellings remain, and which comes first is not known here.
    listings.erase(it);
  }
}

void forgetfolders() { listings.clear(); }

}  // namespace dos
