/// Looking into the file behind a DIR entry (Alt-V in the DIR file editor):
/// the file is found on disk, its extension picks a row of the defaults'
/// viewer table, and either the built-in ZIP or ARC listing is shown in a
/// window or the sysop's outside viewer is run with the file's path.
#pragma once
#include <string>
#include <vector>

#include "filer/archivelist.h"

struct DirLine;

enum : int { VIEW_ARC = 0, VIEW_ZIP = 1 };

// Alt-V on a line of the editor: a file entry or a secondary line shows the
// entry's file; a text line only beeps.
void viewentry(const DirLine& line, const char* subdir, const char* dlpathlist);
// Finds name in the attached subdirectory (or, asked, the download paths)
// and shows it with the viewer its extension selects.
void viewfile(const char* name, const char* subdir, const char* dlpathlist);
// The built-in listing of an archive (VIEW_ARC or VIEW_ZIP).
void viewarchive(const char* path, int kind);

// The viewer row for a file name: index 0-5, or -1 when no row fits.
int viewerrow(const char* filename);

// The archive behind a handle the program opened, read at 64-bit offsets:
// archives beyond 2 GiB list as well as small ones.
ArchiveSource filesource(int handle);

// Listing lines, 71 columns wide, as the built-in listings show them.
std::string ziplistline(const ArchiveMember& m);
std::string arclistline(const ArchiveMember& m);
// The two closing lines of a listing: the rule and the totals.
std::vector<std::string> ziptotals(int count, uint64_t size, uint64_t packed);
std::vector<std::string> arctotals(int count, uint64_t size, uint64_t packed);
// Percent of the size saved, rounded; negative when the file grew.
long long savingfactor(uint64_t size, uint64_t packed);
