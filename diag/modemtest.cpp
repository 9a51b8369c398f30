// The modem test.
#include "diag/modemtest.h"

#include <cstring>

#include "config/mainconfig.h"
#include "diag/report.h"
#include "platform/serial.h"

namespace {

// The platform's carrier value is widened to the kit's plain int, and the platform's return code
// is passed on unchanged. c starts as CD_UNKNOWN, so a call that does not fill it still leaves a
// defined state.
int carrierstate(int port, int* state) {
  serial::Carrier c = serial::CD_UNKNOWN;
  int rc = serial::carrier(port, &c);
  *state = int(c);
  return rc;
}

// Only these seven rates pass. For example, 14400 and 0 are both rejected before any port is
// opened.
bool validbaud(long baud) {
  for (long b : {300L, 1200L, 2400L, 4800L, 9600L, 19200L, 38400L})
    if (baud == b) return true;
  return false;
}

}  // namespace

// The default kit calls straight into the platform serial layer. A test swaps single members to
// script the port's answers.
SerialKit serialkit = {serial::open, carrierstate, serial::sendline, serial::close};

void modemtest() {
  const char* commport = mainconfig.commport;
  int number = 0;
  // Only the first four characters are compared, so "COM1:" also counts as port 1.
  if (std::strncmp(commport, "COM1", 4) == 0) number = 1;
  if (std::strncmp(commport, "COM2", 4) == 0) number = 2;
  if (number == 0) {
    rprintf("Comm port is set to %s in QvxSetup.\r\nMust be COM1 or COM2 to connect to a modem\r\n\r\n", commport);
    return;
  }
  long baud = mainconfig.openingbaud;
  if (!validbaud(baud)) {
    rprintf("COM%d: opening baud rate of %ld is invalid, correct it in QvxSetup\r\n\r\n", number, baud);
    return;
  }
  // The kit's ports are numbered from zero: COM1 is 0 and COM2 is 1.
  int port = number - 1;
  int rc = serialkit.open(port, baud);
  if (rc != 0) {
    rprintf("Error opening COM%d: at %ld baud - %s\r\n\r\n", number, baud, serial::errorname(rc));
    return;
  }
  rprintf("Opened COM%d: at %ld baud - okay\r\n", number, baud);
  int cd = 0;
  // The return code is not checked. cd starts at 0, so a kit that leaves it untouched reports "not
  // being forced on".
  serialkit.carrier(port, &cd);
  if (cd == 1)
    rprintf("COM%d: Carrier Detect (CD) is being forced ON, it must be set to follow\r\n"
            "the true state of Carrier Detect (see your modem manual)\r\n\r\n",
            number);
  else if (cd == 2)
    rprintf("COM%d: Carrier Detect (CD) cannot be read from this device\r\n", number);
  else
    rputs("CD is not being forced on\r\n");
  rc = serialkit.sendline(port, "TEST STRING");
  if (rc != 0)
    rprintf("Error sending data to COM%d: - %s\r\n\r\n", number, serial::errorname(rc));
  else
    rprintf("Modem on COM%d: appears to be working\r\n\r\n", number);
  // Closing is reached only after a successful open, whatever the send returned.
  serialkit.close(port);
}
