/// List navigation: the cursor arithmetic of the scrolling list editors,
/// which apply the key that ended a field (`fieldexit`) to the window row,
/// the first line shown and the field within the line.
#pragma once

// Window of pagerows rows showing lines from *top on, total lines in all,
// the cursor on window row *row and field *field of lastfield + 1 fields.
// Returns 1 when *top changed (the window must be redrawn), else 0.
int listmove(int* row, int* top, int* field, int total, int lastfield, int pagerows);
