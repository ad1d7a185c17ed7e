#pragma once
// Heap texts, the bell and the one report that ends the program when memory runs out.
#include <cstddef>

namespace zib {

// A heap block holding a NUL-terminated byte string; null stands for no text.
using text = char*;

struct nameset;
struct intset;

// Writes the out-of-memory report naming `operation` and ends the program with status 1.
[[noreturn]] void allocationError(const char* operation);
// Writes `count` BEL characters to standard error.
void ringBell(int count);

// A new block of exactly `size` bytes (contents unset), owned by the caller; null for size <= 0.
text textNewSize(int size);
// A new copy of `t`, owned by the caller; null for null.
text textNew(const char* t);
// Releases a text; null is ignored.
void freeText(text t);
// 1 when both texts are non-null and byte-equal, else 0.
int textsEqual(const char* a, const char* b);

// First position of `list` whose element equals `t`, else -1.
int indexOfTextInNameset(const char* t, const nameset* list);
// Every position whose element equals `t`, ascending; the set is shared and overwritten by the next call.
intset* indexesOfTextInNameset(const char* t, const nameset* list);
// Number of positions whose element equals `t`.
int countTextInNameset(const char* t, const nameset* list);

// New texts owned by the caller: the arguments joined in order, a null argument as the empty text.
text concat(const char* a, const char* b);
text concat3(const char* a, const char* b, const char* c);
text concat4(const char* a, const char* b, const char* c, const char* d);

// `t` repeated `count` times (a null `t` or a count below 1 gives the empty text), in the buffer of
// `slot` (a negative slot is slot 0); owned by the module, overwritten by the next call with that slot.
const char* repeatText(const char* t, int count, int slot);
const char* repeatTextDefault(const char* t, int count);
const char* spacesText(int count, int slot);
const char* spacesTextDefault(int count);
// Three blanks per level.
const char* indentText(int level, int slot);
const char* indentTextDefault(int level);

// New texts owned by the caller: the value formatted with "%d" or "%g".
text intToText(int value);
text doubleToText(double value);

// The allocator behind every container and text operation; tests replace it to make it fail.
// Each has the contract of the C library function it stands for.
struct Allocator {
  void* (*allocate)(std::size_t size);
  void* (*reallocate)(void* block, std::size_t size);
  void (*release)(void* block);
};
// The allocator in use (malloc, realloc, free unless a test replaced it).
Allocator& allocator();

}  // namespace zib
