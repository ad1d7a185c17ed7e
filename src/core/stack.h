#pragma once
// The directory stack: a ring of the directories changed to last, kept in the stack file.
#include "containers/text.h"
#include "containers/zib_stack.h"

namespace zib {

// Fills `stack` from `stackFile` (header "lastadded current", then one absolute directory per
// line). A missing file or maxsize <= 0 leaves an empty stack (-1, -1) silently; a header without
// two numbers prints "Zib: Error parsing stack" and leaves it empty. Header numbers saturate; lines
// that are no absolute path or too long for a path buffer are passed over; a slot outside the
// entries read becomes 0, and without entries both are -1. Always 0.
int stackRead(ZibStack* stack, const char* stackFile);

// Replaces `stackFile` whole with the header and the entries in slot order; nothing when maxsize
// <= 0; on failure prints the write-access message and leaves the old file. Always 0.
int stackWrite(const ZibStack* stack, const char* stackFile);

// Puts a copy of `directory` in the next free slot while the ring is not full, else in the slot
// after lastadded (wrapping at maxsize), replacing the oldest entry; makes it lastadded and current.
// Always 0.
int stackAdd(ZibStack* stack, const char* directory);

// Moves current `steps` entries back (stackPush, "-") or forward (stackPop, "+") around the ring
// and returns the entry reached, owned by the stack; null for a null or empty stack.
text stackPush(ZibStack* stack, int steps);
text stackPop(ZibStack* stack, int steps);

// The count of a stack word: `digits` is the text after the '-' or '+'; empty gives 1, else its
// leading decimal digits (none gives 0), saturating at INT_MAX.
int stackStepsOf(const char* digits);

// Lets the user choose a stack entry: the full-screen chooser unless `stdoutMode` is set, the
// standard-output form with `stdoutMode` or when the screen cannot be used. Returns the chosen slot
// (also stored in current), or -1 (abort, empty stack, print only with -od).
int displayStack(ZibStack* stack, int useNumbers, int stdoutMode);

}  // namespace zib
