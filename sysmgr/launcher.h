/// Starting the suite's other programs from the Main Menu: the sibling is
/// found in the current directory or along PATH and replaces this program,
/// given "/QVXSM" so that it hands back to the menu when it ends.
#pragma once

// name is "QVXFILER.EXE", "QVXDIAG.EXE" or "QVXSETUP.EXE". Returns only when
// the program is not found (after saying so); a failed exec ends the program
// with exit code 1.
void startsibling(const char* name);
