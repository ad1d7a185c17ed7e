#include "chooser/stack_ring.h"

namespace zib {

int stackRingStart(const ZibStack* stack) {
  if (stack->size == stack->maxsize && stack->lastadded < stack->maxsize)
    return stack->lastadded + 1;
  return 0;
}

int stackRingSlot(int start, int i, int size) {
  if (size < 1) return 0;
  // In long long, so that a start near INT_MAX cannot overflow.
  const long long slot = (static_cast<long long>(start) + i) % size;
  return static_cast<int>(slot < 0 ? slot + size : slot);
}

}  // namespace zib
