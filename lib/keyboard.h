/// Library start-up, the keyboard, the status line and the clock. Programs set
/// their help and colour file names and titles in `app`, call libinit once,
/// and read every key through getkey.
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
int getkey(int* extended, int clock);
int keywaiting(int clock);
int escpressed();
int getkeywait(int* extended, int seconds);
void screenframe(const char* title1, const char* title2);
void drawclock();
void drawkeystatus();
int shiftchanged();
int secondtick();
char* timestring(char* buffer9);
char* datestring(char* buffer9);
void detectmultitasker();
void giveslice();

// Interactive programs call this before their first screen: without a
// terminal and without a key script it reports so and exits with code 2.
void requireinteractive();

// Set by the help module (statically) so that libinit opens the help file
// without the library depending on the viewer; null: help stays off.
extern void (*libinit_openhelp)();
