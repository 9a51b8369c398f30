/// The users and index analysis: users whose security level has no PWRD
/// entry, registrations in conferences that do not exist, and users whom the
/// name indexes do not lead to. The users file and the indexes are only read.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes the analysis to the report.
void analyzeusers();

// The PWRD levels: the second field of each line, lines without a number
// there skipped, at most 256 kept.
std::vector<uint8_t> readpwrdlevels(const char* pwrdfile);

// The 26 letter indexes one after another, which keeps the whole sequence
// sorted by name (27-byte entries). missing gets the letters whose file
// could not be read.
std::string combinedindex(const char* userindexdir, std::string* missing);

// The record number the combined index gives for a 25-byte name, or -1.
int findinindex(const std::string& index, const char* name25);
