// qvxdiag: the board's configuration printout and health report. The help
// file's signature is compiled in beside the help file.
#include "diag/diag.h"
#include "helpsig.h"
#include "lib/keyboard.h"

int main(int argc, char** argv) {
  app.helpsignature = helpsignature;
  return diagmain(argc, argv);
}
