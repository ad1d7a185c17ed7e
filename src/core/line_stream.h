#pragma once
// Reading the line files of the program: one reader of whole files in large blocks (no allocation
// per line) with the rule for lines too long for a path, zib_getline's cutting of one line, and the
// "line too long" report that both give.
#include <cstddef>
#include <cstdio>

namespace zib {

// What a reader makes of a line of more than kMaxPathLength characters (carriage returns not
// counted), too long for a path buffer.
enum class LongLines {
  // Reported "line too long" once for each kMaxPathLength characters that more of it follows, as
  // zib_getline reports the pieces it cuts, and given as those pieces, each unusable: any of them
  // would name another directory.
  passOver,
  // Given whole and usable, without a report: a rewrite writes it back as it stands.
  keepWhole,
};

// Receives one line: `line` is writable and NUL-terminated, its line feed and carriage returns gone.
// `unusable` is 1 when the line names no directory of its own: it holds a NUL byte, or it is a piece
// of a line passed over as too long. `length` is strlen(line), but for a line kept whole, where it
// counts every byte (NUL bytes too). The text is owned by the reader and overwritten after the call
// returns. Returns 1 to read on, 0 to stop the reading there.
using LineTaker = int (*)(char* line, std::size_t length, int unusable, void* context);

// Calls `take` for every line of the rest of `stream` in file order, until it returns 0: carriage
// returns dropped, the line feed not stored, no call for the empty end after the last line feed.
// With LongLines::passOver these are the lines of repeated zib_getline calls with a path buffer
// (kPathBufferSize bytes): a line of exactly kMaxPathLength characters comes whole, followed by the
// empty line zib_getline gives after it. Returns 0; -2 with errno when reading failed (the lines before the failure were
// given).
int forEachLine(FILE* stream, LongLines longLines, LineTaker take, void* context);

// Prints why a line file was not read, as forEachLineOfFile gives it back: -1 "Permission denied to
// open file", -2 "reading file ... failed" with errno (to be called before errno changes); nothing
// for 0.
void reportReadFailure(const char* file, int failure);

// Receives one line as LineTaker does, `length` being strlen(line), and reads on.
using LineHandler = void (*)(char* line, int length, int unusable, void* context);

// forEachLine of the whole of `file` with LongLines::passOver. Returns 0; -1 when the file cannot
// be opened (nothing is called, nothing printed); -2 with errno when reading failed.
int forEachLineOfFile(const char* file, LineHandler take, void* context);

// Reads one line of `stream` into `line` (`lineSize` bytes): stops at a line feed (consumed, not
// stored), at the end of the stream or at a read error; carriage returns are dropped. A line that
// fills the buffer and goes on past it is reported ("line too long") and its rest stays for the next
// call; a line that only fills it is whole, and its line feed then reads as an empty line.
// Returns the number of characters stored; `line` is NUL-terminated.
int zib_getline(char* line, int lineSize, FILE* stream);

// As zib_getline, but a line that goes on past the buffer is reported once and passed over whole
// (its rest read and dropped), and a line holding a NUL byte is passed over too: -1, `line` empty.
int readWholeLine(char* line, int lineSize, FILE* stream);

// To be called right after zib_getline filled its buffer: 1 when the line of `stream` goes on, so
// that what was read is only its first piece; 0 when only carriage returns and then the line feed
// or the end of the file follow (a line that fills the buffer exactly, whole). Consumes nothing but
// those carriage returns.
int lineGoesOn(FILE* stream);

}  // namespace zib
