// The directory-stack record: its ring fields and the container family over `ZibStack::dir`.
#include "containers/zib_stack.h"

#include "containers/container_family.h"

namespace zib {

namespace {

// Supplies what differs for this record to the shared container code; the Family alias below binds
// it to the dir member, and the wrappers for dir further down forward to that alias.
struct ZibStackPolicy : TextElements {
  static constexpr const char* newName = "ZibStackNew()";
  static constexpr const char* copyName = "copyZibStack()";
  static constexpr const char* resizeName = "setSizeOfZibStackDir(w, size)";
  static constexpr const char* addName = "addToZibStackDir()";
  static constexpr const char* putName = "putElementAtZibStackDir(t, position, set)";
  static constexpr const char* arrayLabel = "text dir";

  static void dumpElement(const char* inner, int position, const char* t, FILE* stream, int showNull) {
    dumpText(inner, arrayLabel, position, t, stream, showNull);
  }

  // Each of the three lines gets its own inner prefix: with two blanks and a maxsize of 10 the
  // first reads "  int maxsize : 10". The flag for nulls is unused because an int is never null.
  static void dumpFields(const char* inner, const ZibStack& w, FILE* stream, int) {
    std::fprintf(stream, "%sint maxsize : %d\n%sint lastadded : %d\n%sint current : %d\n", inner, w.maxsize,
                 inner, w.lastadded, inner, w.current);
  }

  // Carries over the plain ints only, so the depth of the copy makes no difference here. dir and
  // size are left out: assigning the pointer would make both records share one array. A new scalar
  // field has to be added here and in dumpFields.
  static void copyFields(const ZibStack& from, ZibStack& to, int) {
    to.maxsize = from.maxsize;
    to.lastadded = from.lastadded;
    to.current = from.current;
  }
};

using Family = ContainerFamily<ZibStack, &ZibStack::dir, ZibStackPolicy>;

}  // namespace

// maxsize is stored as given and does not size dir.
ZibStack* ZibStackNew(int maxsize) {
  ZibStack* w = Family::create();
  w->maxsize = maxsize;
  return w;
}

int getMaxsizeOfZibStack(const ZibStack* w) { return getField(w, &ZibStack::maxsize); }

int getLastaddedOfZibStack(const ZibStack* w) { return getField(w, &ZibStack::lastadded); }

int getCurrentOfZibStack(const ZibStack* w) { return getField(w, &ZibStack::current); }

text* getDirOfZibStack(const ZibStack* w) { return Family::array(w); }

int getSizeOfZibStackDir(const ZibStack* w) { return Family::size(w); }

ZibStack* setMaxsizeOfZibStack(int value, ZibStack* w) { return setField(w, &ZibStack::maxsize, value); }

ZibStack* setLastaddedOfZibStack(int value, ZibStack* w) { return setField(w, &ZibStack::lastadded, value); }

// The value is not checked here against size or maxsize, so the caller must pass a usable slot.
ZibStack* setCurrentOfZibStack(int value, ZibStack* w) { return setField(w, &ZibStack::current, value); }

int isEmptyZibStackDir(const ZibStack* w) { return Family::isEmpty(w); }

int isNotEmptyZibStackDir(const ZibStack* w) { return Family::isNotEmpty(w); }

void setSizeOfZibStackDir(ZibStack* w, int size) { Family::resize(w, size); }

// maxsize is not consulted; keeping the ring within its capacity is up to the caller.
void addToZibStackDir(text t, ZibStack* w) { Family::add(t, w); }

void putElementAtZibStackDir(text t, int position, ZibStack* w) { Family::put(t, position, w); }

void insertElementAtZibStackDir(text t, int position, ZibStack* w) { Family::insert(t, position, w); }

// lastadded and current are not adjusted here; a caller that removes a slot must bring them back
// in line itself.
void removeElementAtZibStackDir(int position, ZibStack* w, int cleanup) {
  Family::remove(position, w, cleanup, 0);
}

text elementAtZibStackDir(int position, const ZibStack* w) { return Family::element(position, w); }

void appendZibStackDir(const ZibStack* source, ZibStack* target) { Family::append(source, target, 0); }

// Differs from appendZibStackDir only in the final flag, 1 instead of 0.
void appendCopyZibStackDir(const ZibStack* source, ZibStack* target) { Family::append(source, target, 1); }

ZibStack* copyZibStack(const ZibStack* w, int deep) { return Family::copy(w, deep); }

void printZibStack(const char* prefix, const ZibStack* w, FILE* stream, int showNull) {
  Family::dump(prefix, w, stream, showNull);
}

void freeZibStack(ZibStack* w, int cleanup) { Family::release(w, cleanup, 0); }

}  // namespace zib
