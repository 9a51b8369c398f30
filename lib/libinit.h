/// Library start-up: the program's help and colour files and titles in
/// `app`, the switches read from the environment in `lib`, and libinit,
/// called once before the first screen. Also the multitasker the library
/// would hand its idle time to.
#pragma once
#include <cstdint>

struct AppSettings {
  const char* helpfile = nullptr;        // e.g. "QVXSM.HLP"; null: help off
  const char* colorfile = nullptr;       // e.g. "QVXSM.CLR"
  const uint8_t* helpsignature = nullptr;  // 10 bytes
  const char* apptitle = "";
  const char* appsubtitle = "";
};
extern AppSettings app;

enum Multitasker { MT_NONE = 0, MT_DOUBLEDOS = 1, MT_DESQVIEW = 2 };

struct LibFlags {
  uint8_t clockon = 1;
  uint8_t frameon = 1;
  uint8_t statuson = 1;
  int multitasker = MT_NONE;
  uint8_t nomultitasker = 0;  // QVX holds NMT: no multitasker looked for
  uint8_t lastshift = 0;   // shift state last seen
  int lastsecond = -1;     // clock second last seen
};
extern LibFlags lib;

void libinit();
void detectmultitasker();
void giveslice();

// Set by the help module (statically) so that libinit opens the help file
// without the library depending on the viewer; null: help stays off.
extern void (*libinit_openhelp)();
