#pragma once
// The go script that the calling bash sources after a run to follow the program's change of
// directory, and the shell escaping of the directory it names (also what -j prints).
#include "containers/text.h"

namespace zib {

// A new text owned by the caller: `path` as one bash word that reads back exactly as `path`. A
// backslash goes before each character bash would act on (blank, quotes, $ & ( ) * ; < > ? [ \ ] `
// | and also { } ~ # !), control characters (tab, newline, ...) are written as $'\ooo'; an empty
// path gives ''. Never cut.
text escapeForShell(const char* path);

// Writes the go script of a chosen directory to `goFile`: "#!$BASH" when BASH is set (and holds no
// line break), then "cd DRIVE ; " when *changeDrive is set, then "cd DIRECTORY". `directory` is
// already escaped. Makes the script's directory (one level) when it is missing. The file is
// replaced whole; on failure the message is printed and the old script stays. `enabled` 0 (-GN):
// nothing happens.
void writeGoScript(const char* goFile, const int* changeDrive, const char* driveText,
                   const char* directory, int enabled);

// Writes the idle go script: "cd DRIVE" when `changeDrive` is 1, else one empty line. When the file
// cannot be written, prints the message and ends the program with status 0. `enabled` 0: nothing.
void writeIdleGoScript(const char* goFile, int changeDrive, const char* driveText, int enabled);

}  // namespace zib
