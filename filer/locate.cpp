// Locate file specifications and text in the listing, the DIR files and the
// download paths.
#include "filer/locate.h"

#include "filer/operations.h"

LocateState locate;

void listline(const char*, int) {}
void locateindirs(int) {}
void locateondisk() {}
int findspecinlisting(int, int*, int*) { return 0; }
int findtextinlisting(int, int*, int*) { return 0; }
int repeatsearch(int*, int*) { return 0; }
bool specmatches(const char*, const char*) { return false; }
bool textmatches(const char*, const char*) { return false; }
