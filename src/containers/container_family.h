#pragma once
// The one family of growable-array operations shared by every container record: exact growth (no spare
// capacity), gap fill on a write past the end, null records accepted everywhere, and the out-of-memory
// report under the record's own operation names.
//
// A policy names the record's element handling:
//   Element gap                          value of a slot that was never stored
//   const char* newName, copyName        reported when the record itself cannot be allocated
//   const char* resizeName, addName, putName   reported by the growth, add and put steps
//   const char* arrayLabel               the array's label in the dump ("text array", ...)
//   void dumpElement(inner, position, element, stream, showNull)   one slot of the dump
//   void dumpFields(inner, record, stream, showNull)   the record's other fields, before the array
//   void copyFields(from, to, deep)      the record's other fields, in a copy
// and, when the elements own something:
//   void release(element, deep)          frees an element (cleanup 1)
//   Element copyElement(element)         a fresh deep copy (append copies, copy with deep 1)
#include <climits>
#include <cstdint>
#include <cstdio>
#include <new>
#include <type_traits>
#include <utility>

#include "containers/text.h"

namespace zib {

template <typename Record, auto ArrayMember, typename Policy>
class ContainerFamily {
  using Element = std::remove_pointer_t<std::remove_reference_t<decltype(std::declval<Record&>().*ArrayMember)>>;

 public:
  // A new record with every field zero and no storage, owned by the caller.
  static Record* create() { return allocateRecord(Policy::newName); }

  // The storage, still owned by the record; null for a null record.
  static Element* array(const Record* r) { return r ? r->*ArrayMember : nullptr; }

  static int size(const Record* r) { return r ? r->size : 0; }

  static int isEmpty(const Record* r) { return !r || r->size <= 0 ? 1 : 0; }

  static int isNotEmpty(const Record* r) { return 1 - isEmpty(r); }

  // Resizes the storage to exactly `count` slots; new slots hold the gap value, dropped slots are not
  // released. A count of 0 or less releases the storage.
  static void resize(Record* r, int count) {
    if (!r) return;
    if (count <= 0) {
      dropStorage(r);
      return;
    }
    if (count == r->size) return;
    Element*& slots = r->*ArrayMember;
    // Where a byte count of that many slots cannot be expressed, no block can be had either.
    bool representable = static_cast<std::size_t>(count) <= SIZE_MAX / sizeof(Element);
    std::size_t bytes = sizeof(Element) * static_cast<std::size_t>(count);
    void* block = !representable ? nullptr
                  : slots        ? allocator().reallocate(slots, bytes)
                                 : allocator().allocate(bytes);
    if (!block) {
      dropStorage(r);
      allocationError(Policy::resizeName);
    }
    slots = static_cast<Element*>(block);
    for (int i = r->size; i < count; ++i) slots[i] = Policy::gap;
    r->size = count;
  }

  // Stores `e` in a new last slot.
  static void add(Element e, Record* r) {
    if (!r) return;
    grow(r, static_cast<long long>(r->size) + 1);
    if (!(r->*ArrayMember)) allocationError(Policy::addName);
    (r->*ArrayMember)[r->size - 1] = e;
  }

  // Stores `e` at `position`, growing with gap slots when it lies at or past the end; the old element is
  // overwritten, not released. A negative position does nothing.
  static void put(Element e, int position, Record* r) {
    if (!r || position < 0) return;
    if (position >= r->size) grow(r, static_cast<long long>(position) + 1);
    if (!(r->*ArrayMember)) allocationError(Policy::putName);
    (r->*ArrayMember)[position] = e;
  }

  // Moves the elements from `position` on up by one slot and stores `e` there; past the end it is a put.
  static void insert(Element e, int position, Record* r) {
    if (!r || position < 0) return;
    for (int i = r->size; i > position; --i) {
      Element moved = (r->*ArrayMember)[i - 1];
      put(moved, i, r);
    }
    put(e, position, r);
  }

  // Removes the element at `position`, releasing it with `deep` when `cleanup` is 1, and moves the later
  // ones down; out of range does nothing.
  static void remove(int position, Record* r, int cleanup, int deep) {
    if (!r || position < 0 || position >= r->size) return;
    // Records of ints have no release: their elements own nothing.
    if constexpr (requires(Element e) { Policy::release(e, 0); }) {
      Element removed = (r->*ArrayMember)[position];
      if (cleanup == 1 && removed) Policy::release(removed, deep);
    }
    for (int i = position + 1; i < r->size; ++i) put((r->*ArrayMember)[i], i - 1, r);
    resize(r, r->size - 1);
  }

  // The element at `position`, still owned by the record; the gap value outside 0 to size - 1.
  static Element element(int position, const Record* r) {
    if (!r || position < 0 || position >= r->size) return Policy::gap;
    return (r->*ArrayMember)[position];
  }

  // Adds every element of `source` (the pointer itself, or a deep copy with `deep` 1) to the end of
  // `target`. The source size is taken once, so a record appended to itself doubles.
  static void append(const Record* source, Record* target, int deep) {
    if (!source || !target) return;
    int count = source->size;
    for (int i = 0; i < count; ++i) add(duplicate(element(i, source), deep), target);
  }

  // A new record with the other fields of `r` and its elements (deep copies with `deep` 1), owned by the
  // caller; null for null.
  static Record* copy(const Record* r, int deep) {
    if (!r) return nullptr;
    Record* fresh = allocateRecord(Policy::copyName);
    Policy::copyFields(*r, *fresh, deep);
    for (int i = 0; i < r->size; ++i) add(duplicate((r->*ArrayMember)[i], deep), fresh);
    return fresh;
  }

  // Writes the dump: the brace lines at `prefix`, the other fields, the size and the slots one blank in.
  static void dump(const char* prefix, const Record* r, FILE* stream, int showNull) {
    if (!prefix) prefix = "";
    text inner = concat(prefix, " ");
    if (!r) {
      if (showNull == 1) std::fprintf(stream, "%s{\n%sNULL\n%s}\n", prefix, inner, prefix);
    } else {
      std::fprintf(stream, "%s{\n", prefix);
      Policy::dumpFields(inner, *r, stream, showNull);
      dumpArray(inner, r, stream, showNull);
      std::fprintf(stream, "%s}\n", prefix);
    }
    freeText(inner);
  }

  // Releases the storage and the record, and first every non-null element (with `deep`) when `cleanup`
  // is 1.
  static void release(Record* r, int cleanup, int deep) {
    if (!r) return;
    if (cleanup == 1) {
      // Each release may look at the record again, so the size is read on every pass.
      for (int i = 0; i < r->size; ++i) {
        if ((r->*ArrayMember)[i]) Policy::release((r->*ArrayMember)[i], deep);
      }
    }
    if (r->*ArrayMember) allocator().release(r->*ArrayMember);
    allocator().release(r);
  }

 private:
  static Record* allocateRecord(const char* operation) {
    void* block = allocator().allocate(sizeof(Record));
    if (!block) allocationError(operation);
    return ::new (block) Record{};
  }

  static void dropStorage(Record* r) {
    if (r->*ArrayMember) allocator().release(r->*ArrayMember);
    r->*ArrayMember = nullptr;
    r->size = 0;
  }

  // The growth step of add and put: a count past the largest int cannot be held, so the storage is
  // released and the caller's store step reports the failure.
  static void grow(Record* r, long long count) {
    if (count > INT_MAX) {
      dropStorage(r);
      return;
    }
    resize(r, static_cast<int>(count));
  }

  // Records of ints have no copyElement: their values are copied as they are.
  static Element duplicate(Element e, int deep) {
    if constexpr (requires { Policy::copyElement(e); }) {
      if (deep == 1) return Policy::copyElement(e);
    }
    return e;
  }

  static void dumpArray(const char* inner, const Record* r, FILE* stream, int showNull) {
    if (!(r->*ArrayMember)) {
      if (showNull == 1) std::fprintf(stream, "%s%s : NULL\n", inner, Policy::arrayLabel);
      return;
    }
    if (r->size <= 0 && showNull != 1) return;
    std::fprintf(stream, "%sint size : %d\n", inner, r->size);
    for (int i = 0; i < r->size; ++i) Policy::dumpElement(inner, i, (r->*ArrayMember)[i], stream, showNull);
  }
};

// The field `member` of `r`, or zero (null) for a null record.
template <typename Record, typename Value>
Value getField(const Record* r, Value Record::*member) {
  return r ? r->*member : Value{};
}

// Stores `value` in the field `member` of `r` when `r` is not null; returns `r`.
template <typename Record, typename Value>
Record* setField(Record* r, Value Record::*member, Value value) {
  if (r) r->*member = value;
  return r;
}

// The element handling of the two records whose elements are texts.
struct TextElements {
  static constexpr text gap = nullptr;

  static void release(text t, int) { freeText(t); }

  static text copyElement(const char* t) { return textNew(t); }

  // "text array[3] : a" for a text, "... : NULL" for a null slot only when showNull is 1.
  static void dumpText(const char* inner, const char* label, int position, const char* t, FILE* stream,
                       int showNull) {
    if (t) {
      std::fprintf(stream, "%s%s[%d] : %s\n", inner, label, position, t);
    } else if (showNull == 1) {
      std::fprintf(stream, "%s%s[%d] : NULL\n", inner, label, position);
    }
  }
};

}  // namespace zib
