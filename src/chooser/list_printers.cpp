/*
 * Turns list and stack entries into row strings with entryRow and entryText and writes them to the
 * caller's curses window. The page printers walk positions first to last inclusive. For the stack,
 * each position is first mapped to a slot of the ring: row and label follow the position, text and
 * " *" mark follow the slot. Nothing here refreshes the window, so the caller must do that.
 */
#include "chooser/list_printers.h"

#include <string>

#include "chooser/list_chooser_model.h"
#include "chooser/stack_ring.h"

namespace zib {
namespace {

// The label number of entry `i` on a page that starts at `first`.
int pagePlace(int i, int first, int perPage) {
  // Tested so that a perPage of 0 cannot divide by zero. With first 0 and perPage 22, entry 23
  // gets place 1.
  return perPage > 0 ? (i - first) % perPage : i - first;
}

text stackText(const ZibStack* stack, int slot) {
  // A slot outside 0 to size - 1 gives null rather than a read outside the used part of dir.
  return slot >= 0 && slot < stack->size ? stack->dir[slot] : nullptr;
}

}  // namespace

void printList(WINDOW* win, int perPage, int top, const nameset* list, int first, int last,
               int useNumbers, int offset) {
  for (int i = first; i <= last; ++i) {
    const std::string row = entryRow(elementAtNamesetArray(i, list), pagePlace(i, first, perPage),
                                     useNumbers, offset, COLS, 0);
    mvwaddstr(win, top + (i - first), 0, row.c_str());
  }
}

void printStack(WINDOW* win, int perPage, int top, const ZibStack* stack, int start, int first,
                int last, int useNumbers, int offset) {
  for (int i = first; i <= last; ++i) {
    // With start 3 and size 5, position 2 wraps to slot 0.
    const int slot = stackRingSlot(start, i, stack->size);
    const std::string row = entryRow(stackText(stack, slot), pagePlace(i, first, perPage),
                                     useNumbers, offset, COLS, slot == stack->current);
    mvwaddstr(win, top + (i - first), 0, row.c_str());
  }
}

void printListOrStack(WINDOW* win, int perPage, int top, const nameset* list,
                      const ZibStack* stack, int start, int first, int last, int useNumbers,
                      int offset) {
  // Without this, a page with fewer entries would leave rows of the previous one standing below
  // it.
  werase(win);
  if (list != nullptr)
    printList(win, perPage, top, list, first, last, useNumbers, offset);
  else if (stack != nullptr)
    printStack(win, perPage, top, stack, start, first, last, useNumbers, offset);
}

void printListLine(WINDOW* win, const nameset* list, int i, int row, int offset,
                   const int* useNumbersRef) {
  const std::string shown =
      entryText(elementAtNamesetArray(i, list), *useNumbersRef, offset, COLS, 0);
  mvwaddstr(win, row, entryTextColumn(*useNumbersRef), shown.c_str());
}

void printStackLine(WINDOW* win, const ZibStack* stack, int slot, int row, int offset,
                    const int* useNumbersRef) {
  const std::string shown = entryText(stackText(stack, slot), *useNumbersRef, offset, COLS,
                                      slot == stack->current);
  mvwaddstr(win, row, entryTextColumn(*useNumbersRef), shown.c_str());
}

}  // namespace zib
