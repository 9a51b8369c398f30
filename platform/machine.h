/// What the machine under the DOS layer is: the DOS version the layer
/// answers with, the kernel, the processor.
#pragma once
#include <string>

namespace machine {

// The DOS version our layer provides (INT 21h 30h).
constexpr int DOSMAJOR = 5;
constexpr int DOSMINOR = 0;

std::string kernelname();     // "Linux"
std::string kernelrelease();  // "6.1.0-18-amd64"
std::string cpumachine();     // "x86_64"
std::string cpumodel();       // the model name the kernel reports, "" when none

}  // namespace machine
