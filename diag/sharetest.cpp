// The sharing detection and test.
#include "diag/sharetest.h"

#include "diag/report.h"
#include "lib/fileio.h"
#include "platform/dosfs.h"
#include "platform/signalhold.h"

namespace {

constexpr const char* DETECTFILE = "$$temp$$";
constexpr const char* TESTFILE = "$$smtest";

const char* const OKAY_SUCCEEDED = "succeeded - OKAY\r\n";
const char* const OKAY_FAILED = "failed    - OKAY\r\n";
const char* const ERROR_SUCCEEDED = "succeeded - ERROR!\r\n";
const char* const ERROR_FAILED = "failed    - ERROR!\r\n";

}  // namespace

// The hold's scope covers every step from create to remove, so the scratch file is handled as one
// unit.
bool detectsharing() {
  proc::SignalHold hold;
  int h = dos::create(DETECTFILE, 0);
  if (h < 0) return false;
  // The unlock is tried only when the lock worked; either refusal makes the answer false, and the
  // file is still closed and removed.
  bool ok = dos::lock(h, 0, 1) == 0 && dos::unlock(h, 0, 1) == 0;
  dos::close(h);
  dos::remove(DETECTFILE);
  return ok;
}

void sharingtest() {
  rputs("\r\nTest SHARE functions:\r\n");
  proc::SignalHold hold;
  int h = dos::create(TESTFILE, 0);
  if (h < 0) {
    rputs("unable to perform test");
    return;
  }
  // Four bytes are written so the later four-byte lock and read have a record to act on; a short
  // write skips to "unable to perform test".
  bool written = dos::write(h, "test", 4) == 4;
  dos::close(h);
  int first = -1, second = -1;
  bool done = false;
  if (written) {
    rputs("Open DENY ALL  / attempt to share file by second process ");
    first = dos::open(TESTFILE, 0x12);
    if (first >= 0) {
      second = dos::open(TESTFILE, 0x42);
      if (second < 0) {
        rputs(OKAY_FAILED);
      } else {
        rputs(ERROR_SUCCEEDED);
        dos::close(second);
        // Reset to -1 so the cleanup below does not close this handle a second time.
        second = -1;
      }
      dos::close(first);
      rputs("Open DENY NONE / attempt to share file by second process ");
      first = dos::open(TESTFILE, 0x42);
      if (first >= 0) {
        second = dos::open(TESTFILE, 0x42);
        rputs(second >= 0 ? OKAY_SUCCEEDED : ERROR_FAILED);
        if (second >= 0) {
          rputs("Attempt to lock record #1 by first  process ");
          rputs(dos::lock(first, 0, 4) == 0 ? OKAY_SUCCEEDED : ERROR_FAILED);
          rputs("Attempt to lock record #1 by second process ");
          // The first handle already holds these four bytes, so a successful lock by the second
          // handle is reported as the error.
          rputs(dos::lock(second, 0, 4) == 0 ? ERROR_SUCCEEDED : OKAY_FAILED);
          char buffer[4];
          rputs("Attempt to read record #1 by second process ");
          rputs(dos::read(second, buffer, 4) == 4 ? ERROR_SUCCEEDED : OKAY_FAILED);
          rputs("\r\n");
          done = true;
        }
      }
    }
  }
  // Any earlier exit appends this text after whatever lines were already written.
  if (!done) rputs("unable to perform test");
  if (second >= 0) dos::close(second);
  if (first >= 0) dos::close(first);
  // The file is removed on every path once the create has succeeded.
  dos::remove(TESTFILE);
}
