// qvxfiler: maintenance of the board's DIR files, interactive or with batch
// words. The help file's signature is compiled in beside the help file.
#include "filer/program.h"
#include "helpsig.h"
#include "lib/keyboard.h"

int main(int argc, char** argv) {
  app.helpsignature = helpsignature;
  return filermain(argc, argv);
}
