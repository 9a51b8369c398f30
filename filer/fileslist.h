/// The files list "QVXFILES.LST": the DIR text files of the conferences chosen
/// in the defaults, one after another, as callers download them. It is built
/// beside the list and takes its place only when complete.
#pragma once
#include <string>
#include <vector>

constexpr const char* FILESLISTNAME = "QVXFILES.LST";

// The conferences a selection string ("X" or blank per position, position 0
// the main board) takes part, among conferences 0 to highest.
std::vector<int> selectedconfs(const char* selection, int highest);

// One spelling of a path for comparisons: the host file it names, case-folded,
// without a closing separator.
std::string pathkey(const char* dospath);

// Main menu "Create Files List" and the batch word /LIST.
void createfileslist();
// The same, with QVXFILES.HTM written beside the list from the same DIR files
// (the menu asks for it; the batch word is /LIST;HTML).
void createfileslist(bool withpage);
