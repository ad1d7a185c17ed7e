// The list of texts: the container family over `nameset::array`.
#include "containers/nameset.h"

#include "containers/container_family.h"

namespace zib {

namespace {

// The null gap, release and copyElement come from TextElements; having the last two is what lets
// the family free removed texts and make deep copies.
struct NamesetPolicy : TextElements {
  static constexpr const char* newName = "namesetNew()";
  static constexpr const char* copyName = "copyNameset()";
  static constexpr const char* resizeName = "setSizeOfNamesetArray(n, size)";
  static constexpr const char* addName = "addToNamesetArray()";
  static constexpr const char* putName = "putElementAtNamesetArray(t, position, set)";
  static constexpr const char* arrayLabel = "text array";

  static void dumpElement(const char* inner, int position, const char* t, FILE* stream, int showNull) {
    dumpText(inner, arrayLabel, position, t, stream, showNull);
  }

  static void dumpFields(const char*, const nameset&, FILE*, int) {}

  static void copyFields(const nameset&, nameset&, int) {}
};

using Family = ContainerFamily<nameset, &nameset::array, NamesetPolicy>;

}  // namespace

nameset* namesetNew() { return Family::create(); }

// The pointer holds only until the next change of size, which may move the storage.
text* getArrayOfNameset(const nameset* n) { return Family::array(n); }

int getSizeOfNamesetArray(const nameset* n) { return Family::size(n); }

int isEmptyNamesetArray(const nameset* n) { return Family::isEmpty(n); }

int isNotEmptyNamesetArray(const nameset* n) { return Family::isNotEmpty(n); }

void setSizeOfNamesetArray(nameset* n, int size) { Family::resize(n, size); }

// The list keeps the pointer itself, so a text that will be freed with cleanup 1 must not be freed
// elsewhere.
void addToNamesetArray(text t, nameset* n) { Family::add(t, n); }

// A text already at that position is overwritten without being freed; fetch it first if the list
// held the only pointer.
void putElementAtNamesetArray(text t, int position, nameset* n) { Family::put(t, position, n); }

void insertElementAtNamesetArray(text t, int position, nameset* n) { Family::insert(t, position, n); }

// With cleanup 0 the text lives on and is the caller's to free. The final 0 has no effect, since
// releasing a text ignores deep.
void removeElementAtNamesetArray(int position, nameset* n, int cleanup) {
  Family::remove(position, n, cleanup, 0);
}

text elementAtNamesetArray(int position, const nameset* n) { return Family::element(position, n); }

void appendNamesetArray(const nameset* source, nameset* target) { Family::append(source, target, 0); }

void appendCopyNamesetArray(const nameset* source, nameset* target) { Family::append(source, target, 1); }

// With deep 0 both lists share their texts, so at most one may be freed with cleanup 1.
nameset* copyNameset(const nameset* n, int deep) { return Family::copy(n, deep); }

void printNameset(const char* prefix, const nameset* n, FILE* stream, int showNull) {
  Family::dump(prefix, n, stream, showNull);
}

// With cleanup 0 the array and the record go, and the texts stay with whoever else holds them.
void freeNameset(nameset* n, int cleanup) { Family::release(n, cleanup, 0); }

}  // namespace zib
