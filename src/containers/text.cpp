// Heap texts, the repeat buffers, the text lookups in a list and the out-of-memory report.
#include "containers/text.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "containers/i18n.h"
#include "containers/intset.h"
#include "containers/nameset.h"

namespace zib {

namespace {

constexpr int kExitNoMemory = 1;
constexpr char kBell = 7;

void* systemAllocate(std::size_t size) { return std::malloc(size); }
void* systemReallocate(void* block, std::size_t size) { return std::realloc(block, size); }
void systemRelease(void* block) { std::free(block); }

// Joins the pieces into one new block; a null piece counts as the empty text.
text joinTexts(std::initializer_list<const char*> pieces, const char* operation) {
  std::size_t total = 1;
  for (const char* piece : pieces) total += piece ? std::strlen(piece) : 0;
  auto joined = static_cast<text>(allocator().allocate(total));
  if (!joined) allocationError(operation);
  std::size_t used = 0;
  for (const char* piece : pieces) {
    if (!piece) continue;
    std::size_t length = std::strlen(piece);
    std::memcpy(joined + used, piece, length);
    used += length;
  }
  joined[used] = '\0';
  return joined;
}

// The exact buffer length of `count` repeats of `length` bytes plus the NUL; lengths past the largest
// int cannot be allocated as a text and end the program like any failed allocation.
int repeatLength(std::size_t length, int count) {
  if (length != 0 && static_cast<std::size_t>(count) > (static_cast<std::size_t>(INT_MAX) - 1) / length) {
    allocationError("textNewSize(size)");
  }
  return static_cast<int>(length * static_cast<std::size_t>(count)) + 1;
}

// The buffer of `slot`, allocated or resized to exactly `length` bytes and stored in the table.
text slotBuffer(nameset* table, int slot, int length) {
  text buffer = elementAtNamesetArray(slot, table);
  if (!buffer) {
    buffer = textNewSize(length);
  } else {
    buffer = static_cast<text>(allocator().reallocate(buffer, static_cast<std::size_t>(length)));
    if (!buffer) allocationError("textNewSize(size)");
  }
  putElementAtNamesetArray(buffer, slot, table);
  return buffer;
}

}  // namespace

Allocator& allocator() {
  static Allocator current{systemAllocate, systemReallocate, systemRelease};
  return current;
}

void allocationError(const char* operation) {
  ringBell(1);
  std::fprintf(stderr, _("Zib: error in '%s', no space left for allocation\nZib: Insufficient memory\n"),
               operation);
  std::exit(kExitNoMemory);
}

void ringBell(int count) {
  for (int i = 0; i < count; ++i) std::fputc(kBell, stderr);
}

text textNewSize(int size) {
  if (size <= 0) return nullptr;
  auto block = static_cast<text>(allocator().allocate(static_cast<std::size_t>(size)));
  if (!block) allocationError("textNewSize(size)");
  return block;
}

text textNew(const char* t) {
  if (!t) return nullptr;
  std::size_t length = std::strlen(t);
  // A text too long for an int size cannot be asked of textNewSize: no block comes back.
  if (length >= static_cast<std::size_t>(INT_MAX)) allocationError("textNew(text)");
  text copy = textNewSize(static_cast<int>(length) + 1);
  std::memcpy(copy, t, length + 1);
  return copy;
}

void freeText(text t) {
  if (t) allocator().release(t);
}

int textsEqual(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0 ? 1 : 0; }

int indexOfTextInNameset(const char* t, const nameset* list) {
  for (int i = 0; i < getSizeOfNamesetArray(list); ++i) {
    if (textsEqual(t, list->array[i])) return i;
  }
  return -1;
}

intset* indexesOfTextInNameset(const char* t, const nameset* list) {
  static intset* positions = nullptr;
  if (!positions) {
    positions = intsetNew();
  } else {
    setSizeOfIntset(positions, 0);
  }
  for (int i = 0; i < getSizeOfNamesetArray(list); ++i) {
    if (textsEqual(t, list->array[i])) addToIntset(i, positions);
  }
  return positions;
}

int countTextInNameset(const char* t, const nameset* list) {
  int count = 0;
  for (int i = 0; i < getSizeOfNamesetArray(list); ++i) count += textsEqual(t, list->array[i]);
  return count;
}

text concat(const char* a, const char* b) { return joinTexts({a, b}, "concat()"); }

text concat3(const char* a, const char* b, const char* c) { return joinTexts({a, b, c}, "concat3()"); }

text concat4(const char* a, const char* b, const char* c, const char* d) {
  return joinTexts({a, b, c, d}, "concat4()");
}

const char* repeatText(const char* t, int count, int slot) {
  static nameset* table = nullptr;
  if (!table) table = namesetNew();
  if (slot < 0) slot = 0;
  if (count < 0) count = 0;
  // A null text repeats as the empty text.
  std::size_t length = t ? std::strlen(t) : 0;
  text buffer = slotBuffer(table, slot, repeatLength(length, count));
  for (int i = 0; length > 0 && i < count; ++i) {
    std::memcpy(buffer + length * static_cast<std::size_t>(i), t, length);
  }
  buffer[length * static_cast<std::size_t>(count)] = '\0';
  return buffer;
}

const char* repeatTextDefault(const char* t, int count) { return repeatText(t, count, 0); }

const char* spacesText(int count, int slot) { return repeatText(" ", count, slot); }

const char* spacesTextDefault(int count) { return spacesText(count, 0); }

const char* indentText(int level, int slot) {
  // Three blanks per level; a level whose count would pass the largest int is out of memory too.
  long long count = 3LL * level;
  if (count > INT_MAX) allocationError("textNewSize(size)");
  return repeatText(" ", count < 0 ? 0 : static_cast<int>(count), slot);
}

const char* indentTextDefault(int level) { return indentText(level, 0); }

text intToText(int value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%d", value);
  return textNew(buffer);
}

text doubleToText(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return textNew(buffer);
}

}  // namespace zib
