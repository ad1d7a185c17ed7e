#include "core/line_stream.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <sys/types.h>

#include "containers/i18n.h"
#include "paths/fs.h"
#include "paths/path_limits.h"

namespace zib {
namespace {

constexpr std::size_t kBlockSize = 1 << 20;

// The report of a line that goes on past `most` characters.
void reportLineTooLong(int most) {
  std::fprintf(stderr, _("Zib: error: line too long in zib_getline() ( > %d). Fix: increase DD_MAXPATH.\n"),
               most);
}

// The line being built byte by byte, for the lines the fast road cannot hand out in place: lines of
// kMaxPathLength characters or more, lines that run past the end of a block, and blocks holding a
// carriage return or a NUL.
struct SlowLine {
  std::string text;
  int cut;   // the text continues a line that was cut (passOver)
  int full;  // passOver: the text holds kMaxPathLength characters; the next byte shows if the line goes on
  int nul;   // the text holds a NUL byte
};

// One reading of a stream: what becomes of long lines, who takes the lines, and the line being built.
// `Take` is called as take(line, length, unusable) and returns false to stop the reading.
template <class Take>
struct Reading {
  LongLines longLines;
  Take take;
  SlowLine slow;
  int stopped;  // `take` asked to stop
};

template <class Take>
void emitSlow(Reading<Take>* reading, int cutHere) {
  SlowLine& slow = reading->slow;
  // A piece is zib_getline's text, which ends at its first NUL; a line kept whole keeps every byte.
  std::size_t length = slow.nul && reading->longLines == LongLines::passOver ? std::strlen(slow.text.c_str())
                                                                               : slow.text.size();
  if (!reading->take(slow.text.data(), length, slow.cut || cutHere || slow.nul)) reading->stopped = 1;
  slow.text.clear();
  slow.cut = cutHere;
  slow.full = 0;
  slow.nul = 0;
}

template <class Take>
void feedSlow(Reading<Take>* reading, const char* bytes, std::size_t length) {
  SlowLine& slow = reading->slow;
  for (std::size_t i = 0; i < length && !reading->stopped; i++) {
    char c = bytes[i];
    if (c == '\r') continue;
    // A full text followed by its line feed was the whole line (or the last piece of a cut one);
    // any other byte continues it, and only then was the line too long.
    if (slow.full) {
      if (c != '\n') reportLineTooLong(kMaxPathLength);
      emitSlow(reading, c != '\n' || slow.cut);
      if (reading->stopped) return;
    }
    if (c == '\n') {
      emitSlow(reading, 0);
      continue;
    }
    if (c == '\0') slow.nul = 1;
    slow.text.push_back(c);
    if (reading->longLines == LongLines::passOver &&
        slow.text.size() == static_cast<std::size_t>(kMaxPathLength)) {
      slow.full = 1;
    }
  }
}

// Reads up to `room` bytes of `stream` into `into`: the count, 0 at the end, -1 with errno when
// reading failed. An interrupted read is tried again.
ssize_t readSome(FILE* stream, char* into, std::size_t room) {
  for (;;) {
    std::size_t got = std::fread(into, 1, room, stream);
    if (!std::ferror(stream)) return static_cast<ssize_t>(got);
    if (errno != EINTR) return got > 0 ? static_cast<ssize_t>(got) : -1;
    std::clearerr(stream);
    if (got > 0) return static_cast<ssize_t>(got);
  }
}

struct Block {
  char data[kBlockSize + 1];
  std::size_t begin;  // first byte not handed out yet
  std::size_t end;    // one past the last byte read
  int dirty;          // the unread bytes hold a '\r' or a NUL
};

void markDirty(Block* block) {
  const char* from = block->data + block->begin;
  std::size_t length = block->end - block->begin;
  block->dirty = std::memchr(from, '\r', length) != nullptr || std::memchr(from, '\0', length) != nullptr;
}

// Hands out the lines of the block that end in it; what is left is a line still incomplete.
template <class Take>
void takeLines(Block* block, Reading<Take>* reading) {
  const SlowLine& slow = reading->slow;
  while (block->begin < block->end && !reading->stopped) {
    char* line = block->data + block->begin;
    std::size_t rest = block->end - block->begin;
    char* feed = static_cast<char*>(std::memchr(line, '\n', rest));
    if (!feed) {
      // A line this long is cut anyway; the part that does not fit need not be waited for.
      if (rest < static_cast<std::size_t>(kMaxPathLength) && slow.text.empty() && !slow.cut) return;
      feedSlow(reading, line, rest);
      block->begin = block->end;
      return;
    }
    std::size_t length = static_cast<std::size_t>(feed - line);
    if (block->dirty || !slow.text.empty() || slow.cut ||
        length >= static_cast<std::size_t>(kMaxPathLength)) {
      feedSlow(reading, line, length + 1);
    } else {
      *feed = '\0';
      if (!reading->take(line, length, 0)) reading->stopped = 1;
    }
    block->begin += length + 1;
  }
}

// The reader of forEachLine. The stream is read in large blocks of our own, not through its buffer.
template <class Take>
int readLines(FILE* stream, LongLines longLines, Take take) {
  auto block = std::make_unique_for_overwrite<Block>();
  Reading<Take> reading{longLines, take, SlowLine{}, 0};
  block->begin = block->end = 0;
  for (;;) {
    std::size_t kept = block->end - block->begin;
    std::memmove(block->data, block->data + block->begin, kept);
    block->begin = 0;
    block->end = kept;
    ssize_t got = readSome(stream, block->data + kept, kBlockSize - kept);
    if (got < 0) return -2;
    if (got == 0) break;
    block->end += static_cast<std::size_t>(got);
    markDirty(block.get());
    takeLines(block.get(), &reading);
    if (reading.stopped) return 0;
  }
  feedSlow(&reading, block->data + block->begin, block->end - block->begin);
  if (!reading.stopped && !reading.slow.text.empty()) emitSlow(&reading, 0);
  return 0;
}

}  // namespace

int forEachLine(FILE* stream, LongLines longLines, LineTaker take, void* context) {
  return readLines(stream, longLines, [take, context](char* line, std::size_t length, int unusable) {
    return take(line, length, unusable, context) != 0;
  });
}

int forEachLineOfFile(const char* file, LineHandler take, void* context) {
  ScopedFile input(file, "r");
  if (input.stream == nullptr) return -1;
  std::setvbuf(input.stream, nullptr, _IONBF, 0);
  return readLines(input.stream, LongLines::passOver, [take, context](char* line, std::size_t length, int unusable) {
    take(line, static_cast<int>(length), unusable, context);
    return true;
  });
}

int zib_getline(char* line, int lineSize, FILE* stream) {
  int count = 0;
  while (count < lineSize - 1) {
    int c = getc_unlocked(stream);
    if (c == EOF || c == '\n') break;
    line[count] = static_cast<char>(c);
    if (c != '\r') ++count;
  }
  line[count] = '\0';
  if (count == lineSize - 1 && lineGoesOn(stream)) reportLineTooLong(lineSize - 1);
  return count;
}

int readWholeLine(char* line, int lineSize, FILE* stream) {
  int length = zib_getline(line, lineSize, stream);
  int goesOn = length == lineSize - 1 && lineGoesOn(stream);
  if (goesOn) {
    int c;
    do c = getc_unlocked(stream);
    while (c != EOF && c != '\n');
  }
  if (goesOn || std::strlen(line) != static_cast<std::size_t>(length)) {
    line[0] = '\0';
    return -1;
  }
  return length;
}

int lineGoesOn(FILE* stream) {
  int c = std::fgetc(stream);
  while (c == '\r') c = std::fgetc(stream);
  if (c == EOF) return 0;
  std::ungetc(c, stream);
  return c != '\n';
}

void reportReadFailure(const char* file, int failure) {
  if (failure == -1) std::fprintf(stderr, _("Zib: error: Permission denied to open file %s\n"), file);
  if (failure == -2) std::fprintf(stderr, _("Zib: error: reading file %s failed: %s\n"), file, std::strerror(errno));
}

}  // namespace zib
