// The full-screen editor of one conference's DIR.LST.
#include "filer/operations.h"

void editdirlst(int, int) {}
