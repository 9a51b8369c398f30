/// The keyboard: every key a program reads goes through getkey, which keeps
/// the clock and the key indicators of the bottom line alive while it waits.
/// Brings in the library's start-up and the status line as well.
#pragma once

#include "lib/libinit.h"
#include "lib/statusline.h"

int getkey(int* extended, int clock);
int keywaiting(int clock);
int escpressed();
int getkeywait(int* extended, int seconds);

// Interactive programs call this before their first screen: without a
// terminal and without a key script it reports so and exits with code 2.
void requireinteractive();
