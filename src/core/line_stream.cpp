#include "core/line_stream.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "core/tree_data.h"
#include "paths/fs.h"

namespace zib {
namespace {

constexpr int kMaxLine = kPathBufferSize - 1;
constexpr size_t kBlockSize = 1 << 20;

// The byte-by-byte cutting of zib_getline, for the lines the fast road cannot take whole: lines
// of 1027 characters or more, and blocks holding a carriage return or a NUL.
struct SlowLine {
  char text[kPathBufferSize];
  int count;
  int cut;   // the line being built continues a line that was cut
  int full;  // the text holds 1027 characters; the next byte shows whether the line goes on
  int nul;   // the text holds a NUL byte
};

void emitSlow(SlowLine* slow, int cutHere, LineHandler take, void* context) {
  slow->text[slow->count] = '\0';
  take(slow->text, static_cast<int>(std::strlen(slow->text)), slow->cut || cutHere || slow->nul, context);
  slow->count = 0;
  slow->cut = cutHere;
  slow->full = 0;
  slow->nul = 0;
}

void feedSlow(SlowLine* slow, const char* bytes, size_t length, LineHandler take, void* context) {
  for (size_t i = 0; i < length; i++) {
    char c = bytes[i];
    if (c == '\r') continue;
    // A full text followed by its line feed was the whole line (or the last piece of a cut one);
    // any other byte continues it, and only then was the line too long.
    if (slow->full) {
      if (c != '\n') reportLineTooLong(kMaxLine);
      emitSlow(slow, c != '\n' || slow->cut, take, context);
    }
    if (c == '\n') {
      emitSlow(slow, 0, take, context);
      continue;
    }
    if (c == '\0') slow->nul = 1;
    slow->text[slow->count++] = c;
    if (slow->count == kMaxLine) slow->full = 1;
  }
}

ssize_t readSome(int fd, char* into, size_t room) {
  for (;;) {
    ssize_t got = read(fd, into, room);
    if (got >= 0 || errno != EINTR) return got;
  }
}

struct Block {
  char data[kBlockSize + 1];
  size_t begin;  // first byte not handed out yet
  size_t end;    // one past the last byte read
  int dirty;     // the unread bytes hold a '\r' or a NUL
};

void markDirty(Block* block) {
  const char* from = block->data + block->begin;
  size_t length = block->end - block->begin;
  block->dirty = std::memchr(from, '\r', length) != nullptr || std::memchr(from, '\0', length) != nullptr;
}

// Hands out the lines of the block that end in it; what is left is a line still incomplete.
void takeLines(Block* block, SlowLine* slow, LineHandler take, void* context) {
  while (block->begin < block->end) {
    char* line = block->data + block->begin;
    size_t rest = block->end - block->begin;
    char* feed = static_cast<char*>(std::memchr(line, '\n', rest));
    if (!feed) {
      // A line this long is cut anyway; the part that does not fit need not be waited for.
      if (rest < static_cast<size_t>(kMaxLine) && slow->count == 0 && !slow->cut) return;
      feedSlow(slow, line, rest, take, context);
      block->begin = block->end;
      return;
    }
    size_t length = static_cast<size_t>(feed - line);
    if (block->dirty || slow->count != 0 || slow->cut || length >= static_cast<size_t>(kMaxLine)) {
      feedSlow(slow, line, length + 1, take, context);
    } else {
      *feed = '\0';
      take(line, static_cast<int>(length), 0, context);
    }
    block->begin += length + 1;
  }
}

}  // namespace

int forEachLineOfFile(const char* file, LineHandler take, void* context) {
  ScopedFile input(file, "r");
  if (input.stream == nullptr) return -1;
  // The descriptor is read in large blocks directly, never through the stream's own buffer.
  const int fd = fileno(input.stream);
  static Block block;
  SlowLine slow{};
  block.begin = block.end = 0;
  for (;;) {
    size_t kept = block.end - block.begin;
    std::memmove(block.data, block.data + block.begin, kept);
    block.begin = 0;
    block.end = kept;
    ssize_t got = readSome(fd, block.data + kept, kBlockSize - kept);
    if (got < 0) return -2;
    if (got == 0) break;
    block.end += static_cast<size_t>(got);
    markDirty(&block);
    takeLines(&block, &slow, take, context);
  }
  feedSlow(&slow, block.data + block.begin, block.end - block.begin, take, context);
  if (slow.count > 0) emitSlow(&slow, 0, take, context);
  return 0;
}

int lineGoesOn(FILE* stream) {
  int c = std::fgetc(stream);
  while (c == '\r') c = std::fgetc(stream);
  if (c == EOF) return 0;
  std::ungetc(c, stream);
  return c != '\n';
}

}  // namespace zib
