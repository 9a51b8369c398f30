// Processing of the marked and edited lines of a DIR file.
#include "filer/process.h"

#include "filer/direntry.h"
#include "filer/dirline.h"
#include "filer/operations.h"

ProcessState process;
char dupchoice = 'N';

int locatefile(char, const char*, const char*, const char*) { return 0; }
int appendtotarget(const char*, const DirLine&, int, const char*) { return -1; }
void closetarget() {}
void reattachsecondary() {}
void deferreddeletion() {}
bool safefilename(const char*) { return false; }
int processmarked(const DirEntry&, const char*, int, int, int) { return 0; }
