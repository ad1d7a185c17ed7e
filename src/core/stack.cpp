#include "core/stack.h"

#include <cctype>
#include <climits>
#include <cstdio>

#include "chooser/list_chooser_screen.h"
#include "chooser/stdout_chooser.h"
#include "containers/i18n.h"
#include "core/line_stream.h"
#include "paths/file_rewrite.h"
#include "paths/fs.h"
#include "paths/path_rules.h"

namespace zib {
namespace {

// `value` modulo `size` (> 0) as a slot from 0 to size - 1, also for negative values.
int ringSlot(long long value, int size) {
  long long slot = value % size;
  return static_cast<int>(slot < 0 ? slot + size : slot);
}

// Adds `digit` to the decimal number in `value`, saturating at INT_MAX.
int addDigitSaturating(int value, int digit) {
  if (value > (INT_MAX - digit) / 10) return INT_MAX;
  return value * 10 + digit;
}

// Reads one decimal number as "%d" would (white space skipped, an optional sign), but an
// overflowing number saturates at INT_MAX or INT_MIN. 1 read, 0 no number there.
int readHeaderNumber(FILE* stream, int* value) {
  int c = std::fgetc(stream);
  while (c != EOF && std::isspace(c)) c = std::fgetc(stream);
  int negative = (c == '-');
  if (c == '-' || c == '+') c = std::fgetc(stream);
  if (c == EOF || !std::isdigit(c)) return 0;
  int magnitude = 0;
  for (; c != EOF && std::isdigit(c); c = std::fgetc(stream)) magnitude = addDigitSaturating(magnitude, c - '0');
  if (c != EOF) std::ungetc(c, stream);
  *value = negative ? (magnitude == INT_MAX ? INT_MIN : -magnitude) : magnitude;
  return 1;
}

// Stack entries are directories the program changed to: absolute paths. Anything else in a
// hand-edited file would make the go script change somewhere relative to the caller.
int isAbsoluteEntry(const char* line) {
  if (line[0] == '/') return 1;
  return hasDrivePrefix(line) && line[2] == '/';
}

// Appends one line as an entry while the ring has room: a line that names no directory (a piece of
// a line too long for a path, or one holding a NUL) is passed over, and so is one that is no
// absolute path. Stops the reading once the ring is full.
int takeEntry(char* line, std::size_t length, int unusable, void* context) {
  ZibStack* stack = static_cast<ZibStack*>(context);
  if (!unusable && length != 0 && isAbsoluteEntry(line)) addToZibStackDir(textNew(line), stack);
  return stack->size < stack->maxsize;
}

// Keeps both slots on an entry that exists: no entries give the empty stack (-1, -1); a slot
// outside the entries read goes to 0.
void clampSlots(ZibStack* stack) {
  if (stack->size == 0) {
    stack->lastadded = stack->current = -1;
    return;
  }
  if (stack->lastadded < 0 || stack->lastadded >= stack->size) stack->lastadded = 0;
  if (stack->current < 0 || stack->current >= stack->size) stack->current = 0;
}

// A stack that moves can name an entry: not null, not empty, not larger than its ring.
int canMove(const ZibStack* stack) {
  return stack && stack->size > 0 && stack->size <= stack->maxsize;
}

text moveTo(ZibStack* stack, long long slot) {
  stack->current = ringSlot(slot, stack->size);
  return stack->dir[stack->current];
}

}  // namespace

int stackRead(ZibStack* stack, const char* stackFile) {
  stack->lastadded = stack->current = -1;
  if (stack->maxsize <= 0) return 0;
  ScopedFile file(stackFile, "r");
  if (!file.stream) return 0;
  int lastadded = 0;
  int current = 0;
  if (!readHeaderNumber(file.stream, &lastadded) || !readHeaderNumber(file.stream, &current)) {
    // A file that cannot be read at all (a directory) is unreadable, not malformed.
    if (!std::ferror(file.stream)) std::fprintf(stderr, "%s", _("Zib: Error parsing stack\n"));
    return 0;
  }
  forEachLine(file.stream, LongLines::passOver, takeEntry, stack);
  stack->lastadded = lastadded;
  stack->current = current;
  clampSlots(stack);
  return 0;
}

int stackWrite(const ZibStack* stack, const char* stackFile) {
  if (stack->maxsize <= 0) return 0;
  // The file could be made but not filled (a full disk): the old file stays, and the message says why.
  rewriteFile(stackFile, [stack](FILE* out) {
    std::fprintf(out, "%d %d\n", stack->lastadded, stack->current);
    for (int i = 0; i < stack->size && i < stack->maxsize; i++) std::fprintf(out, "%s\n", stack->dir[i]);
    return true;
  });
  return 0;
}

int stackAdd(ZibStack* stack, const char* directory) {
  if (stack->maxsize <= 0) return 0;
  // While the ring has a free slot nothing is replaced: the new entry takes the next free slot, also
  // when lastadded is not the last entry (a smaller ring written before, a hand-made header).
  int slot = stack->size;
  if (stack->size >= stack->maxsize) {
    slot = stack->lastadded + 1;
    if (slot >= stack->maxsize || slot < 0) slot = 0;
    freeText(stack->dir[slot]);
  }
  putElementAtZibStackDir(textNew(directory), slot, stack);
  stack->lastadded = stack->current = slot;
  return 0;
}

text stackPush(ZibStack* stack, int steps) {
  if (!canMove(stack)) return nullptr;
  return moveTo(stack, static_cast<long long>(stack->current) - ringSlot(steps, stack->size));
}

text stackPop(ZibStack* stack, int steps) {
  if (!canMove(stack)) return nullptr;
  return moveTo(stack, static_cast<long long>(stack->current) + ringSlot(steps, stack->size));
}

int stackStepsOf(const char* digits) {
  if (digits[0] == '\0') return 1;
  int steps = 0;
  for (const char* p = digits; std::isdigit(static_cast<unsigned char>(*p)); p++) steps = addDigitSaturating(steps, *p - '0');
  return steps;
}

int displayStack(ZibStack* stack, int useNumbers, int stdoutMode) {
  if (stdoutMode == 0) {
    int chosen = displayListCurses(nullptr, stack, 0, useNumbers);
    if (chosen != -2) return chosen;
  }
  return displayListStdout(nullptr, stack, 0, stdoutMode);
}

}  // namespace zib
