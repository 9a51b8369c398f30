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

// The same over count entries in memory.
int findinindex(const uint8_t* entries, long count, const char* name25);

// The combined index ready for a look-up per user: what findinindex's
// bisection finds, the same entry of a duplicate name included, mostly
// through a hash of the names (a sorted index only). index must outlive it.
class IndexSearch {
 public:
  explicit IndexSearch(const std::string& index);
  int find(const char* name25) const;

 private:
  const uint8_t* entries_;
  long count_;
  std::vector<int32_t> slots_;  // first entry of each name, by hash; empty: unsorted
  uint32_t mask_ = 0;
};
