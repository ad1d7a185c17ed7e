#include "chooser/list_sort.h"

#include <cstdio>
#include <cstring>

#include "chooser/text_columns.h"
#include "containers/i18n.h"

namespace zib {
namespace {

constexpr int kMinimumWidth = 32;

// The widest of `count` texts in display columns, at least kMinimumWidth.
int widestText(const text* texts, int count) {
  int widest = kMinimumWidth;
  for (int i = 0; i < count; ++i) {
    const int columns = textColumns(texts[i]);
    if (columns > widest) widest = columns;
  }
  return widest;
}

}  // namespace

void sortNameset(nameset* n) { sortNamesetRange(n, 0, n->size - 1); }

void sortNamesetRange(nameset* n, int left, int right) {
  // Recursion on the left part only, a loop on the right part.
  while (left < right) {
    swapElements(n, left, left + (right - left) / 2);
    int last = left;
    for (int i = left + 1; i <= right; ++i) {
      if (std::strcoll(n->array[i], n->array[left]) < 0) swapElements(n, ++last, i);
    }
    swapElements(n, left, last);
    sortNamesetRange(n, left, last - 1);
    left = last + 1;
  }
}

void swapElements(nameset* set, int i, int j) {
  text kept = set->array[i];
  set->array[i] = set->array[j];
  set->array[j] = kept;
}

int maxLength(const nameset* list) {
  if (list == nullptr) {
    std::fputs(_("Zib: error in maxLength(), list == NULL\n"), stderr);
    return kMinimumWidth;
  }
  return widestText(list->array, list->size);
}

int maxLengthStack(const ZibStack* stack) {
  if (stack == nullptr) {
    std::fputs(_("Zib: error in maxLengthStack(), s == NULL\n"), stderr);
    return kMinimumWidth;
  }
  return widestText(stack->dir, stack->size);
}

}  // namespace zib
