/// Rewritten DIR files: written under a work name, flushed to disk and only
/// then put in place of the old ones.
#pragma once
#include <string>
#include <string_view>

// Writes the whole line store to path (plain) or to path + "G" (colour),
// leaving out entries marked for deletion with their secondary lines. 0 or -1.
int writedirfile(const char* path, int color);

// Writes the whole line store (or, given ready, that text) to the work file
// beside path (plain) or beside path + "G" (colour), without flushing it:
// the caller flushes it and puts it in place. 0, or -1 with the work file
// gone.
int writework(const char* path, int color, std::string* work, const std::string_view* ready = nullptr);
// Puts a flushed work file in place of path, through the retry policy while
// a node holds either file; the folder is flushed by the caller.
int putinplace(const std::string& work, const std::string& path);
// Removes a work file that is not to take its place ("" for none).
void dropwork(const std::string& work);
// writedirfile, from the store or, given ready, from that text.
int writeinplace(const char* path, int color, const std::string_view* ready);
