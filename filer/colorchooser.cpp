// The colour chooser: a sample DIR file painted in the colorizer's colours,
// a cursor to pick a region and a palette to give it a new colour.
#include "filer/operations.h"

void choosecolors() {}
