#pragma once
// Sorting a list of texts in place, and the widest entry of a list or of the directory stack.
#include "containers/nameset.h"
#include "containers/zib_stack.h"

namespace zib {

// Sorts the entries of `n` ascending by strcoll, in place (only the pointers in `array` move; no
// text is copied or freed). Not stable: entries that collate equal come out in the order of a
// quicksort with the middle entry as pivot (in the C and POSIX locales only equal texts collate
// equal). `n` must not be null and its entries must not be null.
void sortNameset(nameset* n);

// Sorts the entries `left` to `right` (positions, inclusive) of `n` in place, as sortNameset; does
// nothing when left >= right. The positions must lie inside the list.
void sortNamesetRange(nameset* n, int left, int right);

// Exchanges the entries at positions `i` and `j` of `set`'s array; no range test.
void swapElements(nameset* set, int i, int j);

// The display columns (textColumns) of the widest entry of `list`, but at least 32; 32 for an empty
// list. A null list writes "Zib: error in maxLength(), list == NULL\n" to standard error and gives 32.
int maxLength(const nameset* list);

// The same over the `size` entries of the stack's `dir`; a null stack writes
// "Zib: error in maxLengthStack(), s == NULL\n" to standard error and gives 32.
int maxLengthStack(const ZibStack* stack);

}  // namespace zib
