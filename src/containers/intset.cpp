// The list of ints: the container family over `intset::array`.
#include "containers/intset.h"

#include "containers/container_family.h"

namespace zib {

namespace {

// There is no release or copyElement here, and the family tests for both when it removes or
// duplicates, so ints are simply copied. The family's own release calls Policy::release without
// such a test and would not compile with this policy.
struct IntsetPolicy {
  static constexpr int gap = 0;
  static constexpr const char* newName = "intsetNew()";
  static constexpr const char* copyName = "copyIntset()";
  static constexpr const char* resizeName = "setSizeOfIntset(i, size)";
  static constexpr const char* addName = "addToIntset()";
  static constexpr const char* putName = "putElementAtIntset(i, position, set)";
  static constexpr const char* arrayLabel = "int array";

  // Every slot is listed, a 0 included: an int is never null.
  static void dumpElement(const char* inner, int position, int value, FILE* stream, int) {
    std::fprintf(stream, "%s%s[%d] : %d\n", inner, arrayLabel, position, value);
  }

  static void dumpFields(const char*, const intset&, FILE*, int) {}

  static void copyFields(const intset&, intset&, int) {}
};

using Family = ContainerFamily<intset, &intset::array, IntsetPolicy>;

}  // namespace

intset* intsetNew() { return Family::create(); }

// Any call that changes the size may move the storage, so fetch this pointer again afterwards.
int* getArrayOfIntset(const intset* i) { return Family::array(i); }

int getSizeOfIntset(const intset* i) { return Family::size(i); }

int isEmptyIntset(const intset* i) { return Family::isEmpty(i); }

int isNotEmptyIntset(const intset* i) { return Family::isNotEmpty(i); }

void setSizeOfIntset(intset* i, int size) { Family::resize(i, size); }

void addToIntset(int value, intset* i) { Family::add(value, i); }

// Putting 7 at position 3 of a list holding just 1 gives 1, 0, 0, 7.
void putElementAtIntset(int value, int position, intset* i) { Family::put(value, position, i); }

void insertElementAtIntset(int value, int position, intset* i) { Family::insert(value, position, i); }

// Removing position 1 from 4, 5, 6 moves 6 down and shrinks the storage to two slots.
void removeElementAtIntset(int position, intset* i) { Family::remove(position, i, 0, 0); }

// A stored 0 looks the same as a position out of range; compare with the size to tell them apart.
int elementAtIntset(int position, const intset* i) { return Family::element(position, i); }

void appendIntset(const intset* source, intset* target) { Family::append(source, target, 0); }

intset* copyIntset(const intset* i) { return Family::copy(i, 0); }

void printIntset(const char* prefix, const intset* i, FILE* stream, int showNull) {
  Family::dump(prefix, i, stream, showNull);
}

}  // namespace zib
