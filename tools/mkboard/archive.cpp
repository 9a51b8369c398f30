// ZIP and ARC writers, and the call of the system's zip program.
#include "tools/mkboard/archive.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include "tools/mkboard/dosdate.h"

// Handed to posix_spawn so the zip program runs with this process's environment, PATH included.
extern char** environ;

namespace {

// Low byte first, as ZIP and ARC headers store numbers: put16(s, 0x1234) appends 34h then 12h.
void put16(std::string& s, unsigned v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}

// Low half first, so put32 of 04034B50h appends 50h 4Bh 03h 04h.
void put32(std::string& s, uint32_t v) {
  put16(s, v & 0xFFFF);
  put16(s, v >> 16);
}

// ARC's packing: a run of three or more equal bytes becomes byte, 90h, count;
// a literal 90h is written 90h, 0.
std::string packrle(const std::string& in) {
  std::string out;
  size_t i = 0;
  while (i < in.size()) {
    unsigned char c = static_cast<unsigned char>(in[i]);
    size_t run = 1;
    while (i + run < in.size() && run < 255 && static_cast<unsigned char>(in[i + run]) == c) run++;
    // 90h is escaped before the run test, so a run of 90h bytes becomes one 90h,0 pair per byte.
    if (c == 0x90) {
      out += static_cast<char>(0x90);
      out += static_cast<char>(0);
      i++;
    } else if (run >= 3) {
      out += static_cast<char>(c);
      out += static_cast<char>(0x90);
      out += static_cast<char>(run);
      i += run;
    } else {
      // Runs of one or two bytes are copied as they are; a three-byte code would not be shorter.
      out += static_cast<char>(c);
      i++;
    }
  }
  return out;
}

}  // namespace

// Both CRCs are reflected; one table each, built on first use.
template <typename T, uint32_t Poly>
const T* crctable() {
  // The table and its flag are static per T/Poly pair: the first call fills them, later calls
  // return the same table.
  static T table[256];
  static bool ready = false;
  if (!ready) {
    for (uint32_t i = 0; i < 256; i++) {
      uint32_t c = i;
      // Each entry is the byte shifted out eight times, with Poly xored in whenever the bit
      // shifted out is 1.
      for (int k = 0; k < 8; k++) c = (c >> 1) ^ ((c & 1) ? Poly : 0);
      table[i] = static_cast<T>(c);
    }
    ready = true;
  }
  return table;
}

uint32_t crc32of(const std::string& data) {
  const uint32_t* t = crctable<uint32_t, 0xEDB88320u>();
  // The CRC-32 stored in ZIP headers starts from all ones and is inverted at the end; crc16of
  // below starts from 0 and is returned as it is.
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : data) crc = t[(crc ^ c) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

uint16_t crc16of(const std::string& data) {
  const uint16_t* t = crctable<uint16_t, 0xA001u>();
  uint16_t crc = 0;
  for (unsigned char c : data) crc = static_cast<uint16_t>(t[(crc ^ c) & 0xFF] ^ (crc >> 8));
  return crc;
}

std::string makezip(const std::vector<PackMember>& members) {
  std::string out, central;
  for (const PackMember& m : members) {
    // Where this member's local header begins; its central directory entry records this offset.
    uint32_t offset = static_cast<uint32_t>(out.size());
    uint32_t crc = crc32of(m.data);
    uint32_t size = static_cast<uint32_t>(m.data.size());
    // Local file header; with the member stored, the compressed and uncompressed sizes both equal
    // the data size.
    put32(out, 0x04034b50);
    put16(out, 10);  // version needed: stored
    put16(out, 0);
    put16(out, 0);   // method: stored
    put16(out, m.dostime);
    put16(out, m.dosdate);
    put32(out, crc);
    put32(out, size);
    put32(out, size);
    put16(out, static_cast<unsigned>(m.name.size()));
    // No extra field, so the name and then the raw data follow the 30-byte header directly.
    put16(out, 0);
    out += m.name;
    out += m.data;

    // The central directory entry repeats the local header's fields and adds comment length, disk
    // number, attributes and the local header's offset.
    put32(central, 0x02014b50);
    put16(central, 20);  // made by: DOS
    put16(central, 10);
    put16(central, 0);
    put16(central, 0);
    put16(central, m.dostime);
    put16(central, m.dosdate);
    put32(central, crc);
    put32(central, size);
    put32(central, size);
    put16(central, static_cast<unsigned>(m.name.size()));
    put16(central, 0);
    put16(central, 0);
    put16(central, 0);
    put16(central, 0);
    put32(central, 0x20);  // archive attribute
    put32(central, offset);
    central += m.name;
  }
  // The central directory follows all local records; its size and start go into the end record.
  uint32_t cdoffset = static_cast<uint32_t>(out.size());
  out += central;
  // End of central directory: disk numbers 0, the member count for this disk and in total, and no
  // comment.
  put32(out, 0x06054b50);
  put16(out, 0);
  put16(out, 0);
  put16(out, static_cast<unsigned>(members.size()));
  put16(out, static_cast<unsigned>(members.size()));
  put32(out, static_cast<uint32_t>(central.size()));
  put32(out, cdoffset);
  put16(out, 0);
  return out;
}

std::string makearc(const std::vector<PackMember>& members) {
  std::string out;
  for (const PackMember& m : members) {
    std::string packed = packrle(m.data);
    // Packing is used only when strictly shorter; otherwise the member is stored with method 2.
    bool usepacked = packed.size() < m.data.size();
    const std::string& body = usepacked ? packed : m.data;
    out += static_cast<char>(0x1A);
    out += static_cast<char>(usepacked ? 3 : 2);
    char name[13] = {};
    // The name is NUL-padded in a 13-byte field; at most 12 characters are copied, so byte 13 is
    // always 0 ("README.TXT" is followed by three zeros).
    strncpy(name, m.name.c_str(), 12);
    out.append(name, 13);
    // The header takes the length of the body as written, while the CRC and the last size are
    // taken over the original data.
    put32(out, static_cast<uint32_t>(body.size()));
    put16(out, m.dosdate);
    put16(out, m.dostime);
    put16(out, crc16of(m.data));
    put32(out, static_cast<uint32_t>(m.data.size()));
    out += body;
  }
  // A header of 1Ah with method 0 closes the archive.
  out += static_cast<char>(0x1A);
  out += static_cast<char>(0);
  return out;
}

// Returns the first executable "zip" in PATH order; empty PATH entries are skipped.
std::string findziptool() {
  const char* path = getenv("PATH");
  if (!path) return "";
  std::stringstream ss(path);
  std::string dir;
  while (std::getline(ss, dir, ':')) {
    if (dir.empty()) continue;
    std::string candidate = dir + "/zip";
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

bool zipwithtool(const std::string& tool, const std::vector<PackMember>& members, std::string* out) {
  char scratch[] = "/tmp/qvx-mkboard.XXXXXX";
  // mkdtemp fills in the X's and creates the folder, which gets removed at the end whatever the
  // outcome.
  if (!mkdtemp(scratch)) return false;
  std::string dir = scratch;
  // -j stores members under their bare names, -D adds no folder entries, -X leaves out extra file
  // attributes, and -q keeps the tool quiet.
  std::vector<std::string> args = {tool, "-q", "-X", "-j", "-D", dir + "/OUT.ZIP"};
  bool ok = true;
  for (const PackMember& m : members) {
    std::string p = dir + "/" + m.name;
    std::ofstream f(p, std::ios::binary);
    f.write(m.data.data(), static_cast<std::streamsize>(m.data.size()));
    f.close();
    // A failed write stops the zip run, but the files already written are still removed below.
    ok = ok && f.good();
    chmod(p.c_str(), 0644);
    struct utimbuf t;
    // DOS dates hold years since 1980 in bits 9-15, month in 5-8 and day in 0-4; 1A21h is
    // 1993-01-01. Times hold hour, minute and seconds/2.
    Ymd day = {1980 + (m.dosdate >> 9), (m.dosdate >> 5) & 15, m.dosdate & 31};
    t.actime = t.modtime = localstamp(day, m.dostime >> 11, (m.dostime >> 5) & 63, (m.dostime & 31) * 2);
    // The zip program takes each member's date from the file's time, so this stamp sets the date
    // inside the archive.
    utime(p.c_str(), &t);
    args.push_back(p);
  }
  if (ok) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output and error go to /dev/null.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    ok = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // Success only when the child is reaped and exits normally with status 0.
    if (ok) ok = waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  if (ok) {
    std::ifstream f(dir + "/OUT.ZIP", std::ios::binary);
    std::ostringstream data;
    data << f.rdbuf();
    *out = data.str();
    // An archive of 22 bytes or less holds no more than an end record, so it counts as a failure.
    ok = out->size() > 22;
  }
  // Runs whatever the outcome; the folder can only be removed once its files are gone.
  for (const PackMember& m : members) unlink((dir + "/" + m.name).c_str());
  unlink((dir + "/OUT.ZIP").c_str());
  rmdir(dir.c_str());
  return ok;
}
