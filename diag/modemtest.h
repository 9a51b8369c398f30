/// The live test of the modem port: the configured COM port opened at the
/// opening baud rate, its carrier detect read, a test line sent.
#pragma once

// Writes the modem test's lines to the report.
void modemtest();

// The kit's open, carrier, send and close; tests replace them.
struct SerialKit {
  int (*open)(int port, long baud);
  int (*carrier)(int port, int* state);  // state: 0 off, 1 on, 2 cannot tell
  int (*sendline)(int port, const char* text);
  int (*close)(int port);
};
extern SerialKit serialkit;
