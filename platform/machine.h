/// What the machine under the DOS layer is: the DOS version the layer
/// answers with, the kernel, the processor; and holding off termination
/// signals for a moment that must finish (test files to remove).
#pragma once
#include <signal.h>

#include <string>

namespace machine {

// The DOS version our layer provides (INT 21h 30h).
constexpr int DOSMAJOR = 5;
constexpr int DOSMINOR = 0;

std::string kernelname();     // "Linux"
std::string kernelrelease();  // "6.1.0-18-amd64"
std::string cpumachine();     // "x86_64"
std::string cpumodel();       // the model name the kernel reports, "" when none

// While one lives, SIGINT, SIGTERM, SIGHUP and SIGQUIT wait; they arrive when
// it ends.
class SignalHold {
 public:
  SignalHold();
  ~SignalHold();
  SignalHold(const SignalHold&) = delete;
  SignalHold& operator=(const SignalHold&) = delete;

 private:
  sigset_t saved_;
};

}  // namespace machine
