// Duplicate check within the changed DIR files.
#include "filer/dupes.h"

#include "filer/dirline.h"
#include "filer/operations.h"

int askduplicate(const DirLine&, const DirLine&) { return 3; }
void checkdupes() {}
