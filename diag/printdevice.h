/// Printer devices as report destinations: which names mean a printer, and
/// handing a finished report to it.
#pragma once
#include <string>

// PRN and LPT1 to LPT3, in any case.
bool isprinterdevice(const char* name);
// Prints the text on the device; 0 or -1.
int printtodevice(const char* device, const std::string& text);
