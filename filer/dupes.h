/// The duplicate check of changed DIR files: file entries listing the same
/// file name twice are shown side by side and the sysop keeps one of them.
#pragma once

struct DirLine;

// 1 keep a, 2 keep b, 3 keep both (ESC too).
int askduplicate(const DirLine& a, const DirLine& b);
void checkdupes();
