#pragma once
// Reading a whole line file fast: large blocks, no allocation per line, the lines cut exactly as
// zib_getline cuts them.

namespace zib {

// Receives one line: `line` is writable and NUL-terminated, `length` is strlen(line); `piece` is 1
// when the line is part of a line of the file that was too long and had to be cut. The text is
// owned by the reader and overwritten after the call returns.
using LineHandler = void (*)(char* line, int length, int piece, void* context);

// Calls `take` for every line of `file` in file order, as repeated zib_getline calls with a
// 1028-byte buffer would give them: at most 1027 characters (a longer line is reported "line too
// long" and its rest is the next line), carriage returns dropped, the line feed not stored; no call
// for the empty end after the last line feed. Returns 0, or -1 when the file cannot be opened
// (nothing is called, nothing printed). A read error ends the lines early.
int forEachLineOfFile(const char* file, LineHandler take, void* context);

}  // namespace zib
