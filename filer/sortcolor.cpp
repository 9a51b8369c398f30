// Sorting and colorizing of DIR files.
#include "filer/sortcolor.h"

#include "filer/dirline.h"
#include "filer/operations.h"

AnsiState ansistate;
SortWork sortwork;

int comparedirlines(const void*, const void*) { return 0; }
int comparelines(const DirLine&, const DirLine&, int) { return 0; }
void sortdirlines(int) {}
uint32_t sortablelines() { return 0; }
void ansicolor(uint8_t, std::string*, int) {}
int writedirfile(const char*, int) { return -1; }
int changedpass() { return -1; }
void sortcolorizeall(int) {}
int inmemorysort() { return 0; }
