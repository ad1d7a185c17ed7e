#include "chooser/list_sort.h"

#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "chooser/text_columns.h"
#include "containers/i18n.h"

namespace zib {
namespace {

constexpr int kMinimumWidth = 32;

// Ranges at least this long are sorted on packed keys when texts collate as bytes.
constexpr int kKeyedSortMinimum = 64;
// Below this many entries the keyed sort uses insertion.
constexpr int kInsertionMaximum = 16;
constexpr std::size_t kKeyBytes = 8;

// The widest of `count` texts in display columns, at least kMinimumWidth.
int widestText(const text* texts, int count) {
  int widest = kMinimumWidth;
  for (int i = 0; i < count; ++i) {
    const int columns = textColumns(texts[i]);
    if (columns > widest) widest = columns;
  }
  return widest;
}

// In the C and POSIX locales strcoll orders texts as strcmp does, and texts that collate equal are
// the same bytes, so the order among equal entries cannot show.
int collatesAsBytes() {
  const char* name = std::setlocale(LC_COLLATE, nullptr);
  return name != nullptr && (std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0);
}

// Quicksort with the middle entry as pivot, recursive on the left part and a loop on the right part.
// Only entries below the pivot move left of it. Where different texts collate equal, their order in
// the result is the one this gives.
template <typename Compare>
void quicksort(text* array, int left, int right, Compare compare) {
  while (left < right) {
    std::swap(array[left], array[left + (right - left) / 2]);
    const char* pivot = array[left];
    int last = left;
    for (int i = left + 1; i <= right; ++i) {
      if (compare(array[i], pivot) < 0) std::swap(array[++last], array[i]);
    }
    std::swap(array[left], array[last]);
    quicksort(array, left, last - 1, compare);
    left = last + 1;
  }
}

int compareBytes(const char* a, const char* b) { return std::strcmp(a, b); }

// A text with its next kKeyBytes bytes from some depth on, packed big-endian, so that keys compare
// as those bytes do under strcmp; bytes past the end of the text are 0. Comparing the packed keys
// spares most visits to the texts themselves, which lie all over the heap.
struct KeyedText {
  std::uint64_t key;
  text t;
};

std::uint64_t keyAt(const char* bytes) {
  std::uint64_t key = 0;
  std::size_t i = 0;
  for (; i < kKeyBytes && bytes[i] != '\0'; ++i) key = key << 8 | static_cast<unsigned char>(bytes[i]);
  return i == 0 ? 0 : key << (8 * (kKeyBytes - i));
}

// The text ended within its key: texts with that key are all the same.
int endsInKey(std::uint64_t key) { return (key & 0xff) == 0; }

// a < b for texts that agree on their first `depth` bytes and carry their keys from there.
int keyedLess(const KeyedText& a, const KeyedText& b, std::size_t depth) {
  if (a.key != b.key) return a.key < b.key;
  return !endsInKey(a.key) && std::strcmp(a.t + depth + kKeyBytes, b.t + depth + kKeyBytes) < 0;
}

void insertionSort(KeyedText* a, int n, std::size_t depth) {
  for (int i = 1; i < n; ++i) {
    const KeyedText moving = a[i];
    int j = i;
    for (; j > 0 && keyedLess(moving, a[j - 1], depth); --j) a[j] = a[j - 1];
    a[j] = moving;
  }
}

void multikeySort(KeyedText* a, int n, std::size_t depth);

// Sorts the entries whose keys equal: they go on with the next bytes of their texts.
void sortEqualKeys(KeyedText* a, int n, std::size_t depth) {
  if (n < 2 || endsInKey(a[0].key)) return;
  for (int i = 0; i < n; ++i) a[i].key = keyAt(a[i].t + depth + kKeyBytes);
  multikeySort(a, n, depth + kKeyBytes);
}

// Multikey quicksort of texts that agree on their first `depth` bytes: a three-way partition on the
// keys, then the smaller outer part by recursion and the larger one by the loop.
void multikeySort(KeyedText* a, int n, std::size_t depth) {
  while (n >= kInsertionMaximum) {
    const std::uint64_t pivot = a[n / 2].key;
    int below = 0;
    int i = 0;
    int above = n - 1;
    while (i <= above) {
      if (a[i].key < pivot)
        std::swap(a[below++], a[i++]);
      else if (a[i].key > pivot)
        std::swap(a[i], a[above--]);
      else
        ++i;
    }
    sortEqualKeys(a + below, above + 1 - below, depth);
    const int aboveCount = n - (above + 1);
    if (below < aboveCount) {
      multikeySort(a, below, depth);
      a += above + 1;
      n = aboveCount;
    } else {
      multikeySort(a + above + 1, aboveCount, depth);
      n = below;
    }
  }
  insertionSort(a, n, depth);
}

// The bytewise sort of array[left..right]; the pointer quicksort when the keys find no room.
void sortBytewise(text* array, int left, int right) {
  const int n = right - left + 1;
  KeyedText* keyed = nullptr;
  if (n >= kKeyedSortMinimum)
    keyed = static_cast<KeyedText*>(std::malloc(sizeof(KeyedText) * static_cast<std::size_t>(n)));
  if (keyed == nullptr) {
    quicksort(array, left, right, compareBytes);
    return;
  }
  for (int i = 0; i < n; ++i) keyed[i] = {keyAt(array[left + i]), array[left + i]};
  multikeySort(keyed, n, 0);
  for (int i = 0; i < n; ++i) array[left + i] = keyed[i].t;
  std::free(keyed);
}

}  // namespace

void sortNameset(nameset* n) { sortNamesetRange(n, 0, n->size - 1); }

void sortNamesetRange(nameset* n, int left, int right) {
  if (left >= right) return;
  if (collatesAsBytes())
    sortBytewise(n->array, left, right);
  else
    quicksort(n->array, left, right, [](const char* a, const char* b) { return std::strcoll(a, b); });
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
