/// The duplicate check of changed DIR files: file entries listing the same
/// file name twice are shown side by side and the sysop keeps one of them.
#pragma once
#include <cstddef>

struct DirLine;
struct DirFileEntry;

// "1) " or "2) " with the entry's name, size, date and the description cut or
// padded so that every line of the question is as wide.
void duplicateline(char* dest, size_t size, int number, const DirFileEntry& e);

// 1 keep a, 2 keep b, 3 keep both (ESC too).
int askduplicate(const DirLine& a, const DirLine& b);
void checkdupes();
