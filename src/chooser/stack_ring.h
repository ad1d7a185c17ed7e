#pragma once
// The order in which both choosers show the directory stack: from the oldest entry to the newest.
#include "containers/zib_stack.h"

namespace zib {

// The slot shown first: lastadded + 1 when the ring is full (size == maxsize) and lastadded <
// maxsize, else 0.
int stackRingStart(const ZibStack* stack);

// The slot of the entry shown in place `i` (from 0): (start + i) mod size, never negative; 0 for a
// size below 1.
int stackRingSlot(int start, int i, int size);

}  // namespace zib
