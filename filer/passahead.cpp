#include "filer/passahead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "filer/activity.h"
#include "filer/batchpass.h"
#include "platform/dosfs.h"
#include "platform/faultpoint.h"
#include "platform/helperproc.h"

namespace {

// A job's state, claimed by whichever process comes to it first.
// J_GONE is no state of a job: the helper died while the pass waited.
enum : uint32_t { J_FREE = 0, J_HELPER = 1, J_READY = 2, J_SKIPPED = 3, J_PASS = 4, J_GONE = 5 };

// The helper's results wait in BUFFERS buffers taken in turn, so it runs at
// most that many DIR files ahead; a file whose text would not fit one is
// left to the pass.
constexpr uint32_t BUFFERS = 4;
constexpr uint64_t BUFFERBYTES = uint64_t(32) << 20;

struct Job {
  std::atomic<uint32_t> state;
  uint32_t buffer;
  uint32_t sorted;
  uint32_t unused;
  uint64_t inputlen, plainlen, colorlen;
};

struct Control {
  std::atomic<uint32_t> stop;
  std::atomic<uint32_t> busy[BUFFERS];  // 1 while a result waits in the buffer
};

// A job the pass made itself ahead of its turn while the helper still
// worked on the job before it.
struct Stash {
  size_t index = SIZE_MAX;
  bool ok = false;
  std::string input;
  PreparedListing listing;
};

struct Ahead {
  std::vector<AheadJob> list;
  Stash stash;
  pid_t pid = -1;
  void* memory = nullptr;
  size_t bytes = 0;
  Control* control = nullptr;
  Job* job = nullptr;
  char* buffers = nullptr;
};
Ahead ahead;

char* bufferat(uint32_t b) { return ahead.buffers + uint64_t(b) * BUFFERBYTES; }

// The file's text up to its end mark, read without the sharing rules: the
// pass reads it again through them and compares.
bool readraw(const std::string& path, std::string* data) {
  // Nothing but a regular file is opened: a named pipe would wait for a
  // writer, a device might act on the open.
  std::string host = dos::hostpath(path.c_str());
  struct stat st;
  if (::stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return false;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && uint64_t(st.st_size) < BUFFERBYTES / 4;
  if (ok) {
    data->resize(size_t(st.st_size) + 1);
    size_t got = 0;
    for (ssize_t n; got < data->size() && (n = ::read(fd, &(*data)[got], data->size() - got)) != 0; got += size_t(n))
      if (n < 0) {
        ok = false;
        break;
      }
    data->resize(got);
    ok = ok && got < BUFFERBYTES / 4;
  }
  ::close(fd);
  size_t mark = data->find('\x1A');
  if (mark != std::string::npos) data->resize(mark);
  return ok;
}

bool haswork(const AheadJob& job) { return job.order != 0 || job.color; }

void publish(Job& j, uint32_t state) {
  j.state.store(state, std::memory_order_release);
  proc::wakeword(&j.state);
}

int helper(const std::vector<AheadJob>& jobs) {
  activity.hidden = true;
  Control& c = *ahead.control;
  uint32_t next = 0;
  std::string data;
  PreparedListing out;
  for (size_t i = 0; i < jobs.size() && !c.stop.load(); i++) {
    if (!haswork(jobs[i])) continue;
    Job& j = ahead.job[i];
    uint32_t expected = J_FREE;
    if (!j.state.compare_exchange_strong(expected, J_HELPER)) continue;
    proc::faultpoint("pass-helper");
    out = PreparedListing{};
    if (!readraw(jobs[i].path, &data) || preparelisting(data, jobs[i].order, jobs[i].color, &out) != 0 ||
        data.size() + out.plain.size() + out.color.size() > BUFFERBYTES) {
      publish(j, J_SKIPPED);
      continue;
    }
    uint32_t b = next;
    next = (next + 1) % BUFFERS;
    while (c.busy[b].load(std::memory_order_acquire) != 0) {
      if (c.stop.load()) return 0;
      proc::waitword(&c.busy[b], 1, 100);
    }
    c.busy[b].store(1);
    char* at = bufferat(b);
    std::memcpy(at, data.data(), data.size());
    std::memcpy(at + data.size(), out.plain.data(), out.plain.size());
    std::memcpy(at + data.size() + out.plain.size(), out.color.data(), out.color.size());
    j.buffer = b;
    j.sorted = out.sorted;
    j.inputlen = data.size();
    j.plainlen = out.plain.size();
    j.colorlen = out.color.size();
    publish(j, J_READY);
  }
  return 0;
}

// Whether the helper was started for this pass; it may have ended since,
// its results stay in the shared memory until aheadstop.
bool started() { return ahead.job != nullptr; }

// Whether the helper is done with job j: it made or left it, or the pass
// claimed it. A helper that ended normally published each job it took
// before it exited, so once it is gone the state is read once more: it may
// have finished between the first look and its end.
bool done(const Job& j) {
  uint32_t state = j.state.load(std::memory_order_acquire);
  return state != J_FREE && state != J_HELPER;
}

// Waits for the helper to finish job j: false when it died meanwhile (the
// pass then goes on alone).
bool awaithelper(Job& j) {
  proc::waitword(&j.state, J_HELPER, 50);
  if (j.state.load(std::memory_order_acquire) != J_HELPER || proc::helperalive(&ahead.pid) ||
      j.state.load(std::memory_order_acquire) != J_HELPER)
    return true;
  aheadstop();
  return false;
}

// While the helper works on job i the pass makes the next job nobody has
// taken, from the file as it is now; false when there is none near.
bool stashahead(size_t i) {
  Stash& st = ahead.stash;
  for (size_t k = i + 1; k < ahead.list.size() && k <= i + BUFFERS; k++) {
    uint32_t expected = J_FREE;
    if (!haswork(ahead.list[k]) || !ahead.job[k].state.compare_exchange_strong(expected, J_PASS)) continue;
    st.index = k;
    st.listing = PreparedListing{};
    const AheadJob& job = ahead.list[k];
    st.ok = readraw(job.path, &st.input) && preparelisting(st.input, job.order, job.color, &st.listing) == 0;
    return true;
  }
  return false;
}

// Waits until nobody works on job i any more: the pass claims it when
// nobody had taken it (J_PASS), or the helper has made it (J_READY) or left
// it (J_SKIPPED). With stash the pass makes a later job while it waits.
uint32_t settle(size_t i, bool stash) {
  Job& j = ahead.job[i];
  for (;;) {
    uint32_t state = j.state.load(std::memory_order_acquire);
    if (state == J_FREE) {
      if (j.state.compare_exchange_strong(state, J_PASS)) return J_PASS;
    } else if (state != J_HELPER) {
      return state;
    } else if (stash && ahead.stash.index == SIZE_MAX && stashahead(i)) {
      continue;  // a later job made meanwhile: look again
    } else if (!awaithelper(j)) {
      return J_GONE;
    }
  }
}

}  // namespace

void aheadstart(const std::vector<AheadJob>& jobs) {
  aheadstop();
  const char* env = std::getenv("QVX_PASSAHEAD");
  if (jobs.size() < 2 || (env && std::strcmp(env, "0") == 0) || proc::processors() < 2) return;
  constexpr size_t JOBSAT = (sizeof(Control) + alignof(Job) - 1) / alignof(Job) * alignof(Job);
  size_t head = (JOBSAT + sizeof(Job) * jobs.size() + 4095) / 4096 * 4096;
  ahead.bytes = head + BUFFERS * BUFFERBYTES;
  ahead.memory = proc::sharedmemory(ahead.bytes);
  if (!ahead.memory) return;
  ahead.control = new (ahead.memory) Control{};
  ahead.job = reinterpret_cast<Job*>(static_cast<char*>(ahead.memory) + JOBSAT);
  for (size_t i = 0; i < jobs.size(); i++) new (&ahead.job[i]) Job{};
  ahead.buffers = static_cast<char*>(ahead.memory) + head;
  ahead.list = jobs;
  ahead.pid = proc::starthelper([] { return helper(ahead.list); });
  if (ahead.pid < 0) aheadstop();
}

bool aheadrunning() { return started(); }

bool aheadsettled(size_t i) {
  if (!started() || i >= ahead.list.size()) return false;
  Job& j = ahead.job[i];
  for (;;) {
    uint32_t state = j.state.load(std::memory_order_acquire);
    if (state != J_FREE && state != J_HELPER) return true;
    if (!proc::helperalive(&ahead.pid)) return done(j);
    proc::waitword(&j.state, state, 50);
  }
}

bool aheadtake(size_t i, const std::string& data, AheadResult* result) {
  if (!started() || i >= ahead.list.size()) return false;
  uint32_t state = settle(i, true);
  if (state == J_PASS && ahead.stash.index == i) {
    const Stash& st = ahead.stash;
    if (!st.ok || st.input != data) return false;
    result->sorted = st.listing.sorted;
    result->plain = st.listing.plain;
    result->color = st.listing.color;
    return true;
  }
  if (state != J_READY) return false;
  const Job& j = ahead.job[i];
  const char* at = bufferat(j.buffer);
  if (j.inputlen != data.size() || std::memcmp(at, data.data(), data.size()) != 0) return false;
  result->sorted = j.sorted != 0;
  result->plain = std::string_view(at + j.inputlen, j.plainlen);
  result->color = std::string_view(at + j.inputlen + j.plainlen, j.colorlen);
  return true;
}

void aheadfinish(size_t i) {
  if (ahead.stash.index == i) ahead.stash = Stash{};
  if (!started() || i >= ahead.list.size() || settle(i, false) != J_READY) return;
  Job& j = ahead.job[i];
  ahead.control->busy[j.buffer].store(0, std::memory_order_release);
  proc::wakeword(&ahead.control->busy[j.buffer]);
  j.state.store(J_PASS);
}

void aheadstop() {
  if (ahead.control) {
    ahead.control->stop.store(1);
    for (auto& b : ahead.control->busy) proc::wakeword(&b);
  }
  proc::stophelper(ahead.pid);
  proc::freeshared(ahead.memory, ahead.bytes);
  ahead = Ahead{};
}
