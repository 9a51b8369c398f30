// The filer's program-wide state, kept apart from the start-up code so that
// every operation (and its tests) can use it alone.
#include "filer/filer.h"

FilerState filer;
