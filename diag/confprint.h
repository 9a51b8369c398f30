/// The configuration printout: every field of "quorvex.dat" and of each
/// conference in readable form, then the list files and small text files the
/// configuration names, each file printed once even when several conferences
/// name it.
#pragma once

// Writes the whole printout to the report (needs readconfig's records).
void printconfiguration();

// Files printed so far: upper-cased name, label and conference.
struct PrintedFile {
  char name[33];
  char label[20];
  int conf;
};
constexpr int MAXPRINTED = 150;
struct PrintedFiles {
  PrintedFile files[MAXPRINTED];
  int count = 0;
};
extern PrintedFiles printedfiles;

// Longest text file printed in full; the rest is left out with a note.
constexpr long PRINTLIMIT = 65536;
