// The DIR file editor's preparation steps and the steps it applies to the
// line store.
#include "filer/direditor.h"

#include "filer/operations.h"

DirEditorState direditor;

int verifydirfiles(char, const char*, const char*) { return 0; }
int addunlisted(const char*, int, int) { return 0; }
int searchdlpaths(const char*) { return 0xFF; }
bool findlisted(const char*) { return false; }
void insertline(uint32_t) {}
void deleteline(uint32_t) {}
void texttofile(uint32_t, int, int) {}
void filetotext(uint32_t) {}
int checkconf(int) { return 0; }
int checkdir(int, int) { return 0; }
void showlines(uint32_t) {}
char* editorlinetext(const DirLine&, char* dest81) { dest81[0] = 0; return dest81; }
int editdirfile(const char*, const char*, const char*, int, int) { return 0; }
