#pragma once
// Reading the line files of the directory database: the test whether a line that filled zib_getline's buffer goes on, and a
// fast reader of whole files (large blocks, no allocation per line) that cuts lines exactly as
// zib_getline cuts them.
#include <cstdio>

namespace zib {

// To be called right after zib_getline filled its buffer (1027 characters): 1 when the line of
// `stream` goes on, so that what was read is only its first piece; 0 when only carriage returns
// and then the line feed or the end of the file follow (a line of exactly 1027 characters, whole).
// Consumes nothing but those carriage returns.
int lineGoesOn(FILE* stream);

// Receives one line: `line` is writable and NUL-terminated, `length` is strlen(line); `unusable` is
// 1 when the line names no directory of its own: it is part of a line of the file that was too long
// and had to be cut, or its line holds a NUL byte (and `line` ends at the first). The text is owned
// by the reader and overwritten after the call returns.
using LineHandler = void (*)(char* line, int length, int unusable, void* context);

// Calls `take` for every line of `file` in file order, as repeated zib_getline calls with a
// 1028-byte buffer would give them: at most 1027 characters (a line that goes on past them is
// reported "line too long" and its rest is the next line), carriage returns dropped,
// the line feed not stored; no call for the empty end after the last line feed. A line of exactly
// 1027 characters comes whole (`unusable` 0), followed by the empty line zib_getline gives after it.
// Returns 0; -1 when the file cannot be opened (nothing is called, nothing printed); -2 with errno
// when reading failed (the lines before the failure were given).
int forEachLineOfFile(const char* file, LineHandler take, void* context);

}  // namespace zib
