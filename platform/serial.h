/// The serial kit: COM1 and COM2 as the host serial devices named by
/// QVX_COM1 and QVX_COM2 (default /dev/ttyS0 and /dev/ttyS1), driven with
/// termios. A port is opened exclusively and without waiting for carrier; one
/// that another program has open is reported in use and left alone. Every call
/// returns 0 or one of the kit's negative error codes.
#pragma once

namespace serial {

enum : int {
  GENERAL_ERROR = -1, INVALID_PORT = -2, PORT_IN_USE = -3, INVALID_BUFFER_SIZE = -4,
  NO_MEMORY = -5, NOT_SETUP = -6, INVALID_PORT2 = -7, BUFFER_EMPTY = -8, BUFFER_FULL = -9,
  TIME_OUT = -10, NO_CTS = -11, NO_CD = -12, NO_DSR = -13, NO_8250 = -14,
  TRANSMIT_STATUS = -15, USER_ABORT = -16, FILE_ERROR = -17, TRANSMIT_ERROR = -18,
  NO_WIDE_RECEIVE = -19, CONFLICT = -20,
};
// The kit's name of an error code ("PORT IN USE"); "" for 0 or an unknown code.
const char* errorname(int code);

// The host device of port 0 (COM1) or 1 (COM2).
const char* devicepath(int port);

// Opens the port for input and output at the baud rate, 8 data bits, no
// parity, 1 stop bit, DTR and RTS on, carrier ignored. A port held by
// another program (open in another process, an exclusive open, a lock on the
// device, a UUCP lock file of a live process) gives PORT_IN_USE before
// anything is changed on it.
int open(int port, long baud);
// Carrier detect of an open port.
enum Carrier { CD_OFF = 0, CD_ON = 1, CD_UNKNOWN = 2 };  // unknown: the device cannot say
int carrier(int port, Carrier* state);
// Sends the text followed by CR LF; TIME_OUT when the port does not take it
// within a few seconds (flow control holding it back).
int sendline(int port, const char* text);
// Closes the port; output not yet sent after a short wait is dropped rather
// than held for the port's closing delay.
int close(int port);

}  // namespace serial
