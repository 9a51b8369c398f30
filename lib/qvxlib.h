/// The console library's public header: everything the four programs share.
#pragma once
#include "lib/screen.h"
#include "lib/keyboard.h"
#include "lib/fatal.h"
#include "lib/colors.h"
#include "lib/fileio.h"
