#pragma once
// The texts the program prints about itself (-V, -L, the usage text) and the final clean-up of the
// driver's lists.
#include "containers/nameset.h"
#include "containers/zib_stack.h"

namespace zib {

// Prints the version report on standard output; `localeDir` is the catalogue directory in use.
void printVersion(const char* localeDir);

// Prints the licence notice of -L on standard output.
void printLicense();

// Prints the usage text on standard output.
void printUsage();

// Frees each list with its texts and the stack with its entries; null arguments are ignored.
// Always 0.
int freeMainLists(nameset* perfect, nameset* wild, nameset* extraTreeFiles, nameset* banned,
                  nameset* relativeTreeFiles, ZibStack* stack, nameset* excluded);

}  // namespace zib
