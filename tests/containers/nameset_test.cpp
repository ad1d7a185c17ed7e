// The container family, on the list of texts and the list of ints.
#include "containers/nameset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "containers/intset.h"
#include "container_test_support.h"

using namespace zib;

namespace {

// A list of fresh copies of `items` (nullptr for a null slot). The copies are also kept in `pool`.
nameset* listOf(const std::vector<const char*>& items, std::vector<text>& pool) {
  // The list and the pool end up holding the same pointers, so a caller frees the texts through
  // one of them: freeNameset(n, 0) together with freePool, or freeNameset(n, 1) alone. Using both
  // would free each text twice.
  nameset* n = namesetNew();
  for (const char* item : items) {
    text t = textNew(item);
    // A null item becomes a null slot but gets no pool entry, so pool positions count texts only:
    // for a, null, b the pool holds a at 0 and b at 1, while b sits in slot 2 of the list.
    if (t) pool.push_back(t);
    addToNamesetArray(t, n);
  }
  return n;
}

void freePool(std::vector<text>& pool) {
  // The vector keeps its pointers after their texts are gone, so this has to come after the last
  // lookup in the pool.
  for (text t : pool) freeText(t);
}

TEST(Nameset, NewAndNullListReads) {
  nameset* n = namesetNew();
  EXPECT_EQ(getSizeOfNamesetArray(n), 0);
  EXPECT_EQ(getArrayOfNameset(n), nullptr);
  EXPECT_EQ(isEmptyNamesetArray(n), 1);
  EXPECT_EQ(isNotEmptyNamesetArray(n), 0);
  EXPECT_EQ(elementAtNamesetArray(0, n), nullptr);
  // A null text is still an element: it takes slot 0 and makes the list non-empty, although the
  // slot holds the same null that a read past the end returns.
  addToNamesetArray(nullptr, n);
  EXPECT_EQ(isEmptyNamesetArray(n), 0);
  EXPECT_EQ(isNotEmptyNamesetArray(n), 1);
  freeNameset(n, 1);

  // Reads of a null list answer like reads of an empty one: size 0, no array, empty. A copy of a
  // null list is null, not a new empty list.
  EXPECT_EQ(getSizeOfNamesetArray(nullptr), 0);
  EXPECT_EQ(getArrayOfNameset(nullptr), nullptr);
  EXPECT_EQ(isEmptyNamesetArray(nullptr), 1);
  EXPECT_EQ(isNotEmptyNamesetArray(nullptr), 0);
  EXPECT_EQ(elementAtNamesetArray(0, nullptr), nullptr);
  EXPECT_EQ(copyNameset(nullptr, 1), nullptr);
  // Changes of a null list do nothing and must not crash.
  char t[] = "t";
  // The text is a local array, not a heap block, so none of these calls may release it, not even
  // those that pass cleanup 1.
  setSizeOfNamesetArray(nullptr, 3);
  addToNamesetArray(t, nullptr);
  putElementAtNamesetArray(t, 2, nullptr);
  insertElementAtNamesetArray(t, 0, nullptr);
  removeElementAtNamesetArray(0, nullptr, 1);
  appendNamesetArray(nullptr, nullptr);
  appendCopyNamesetArray(nullptr, nullptr);
  freeNameset(nullptr, 1);
}

TEST(Nameset, ChangesKeepExactSizeAndFillGaps) {
  using Row = ArrayChange<nameset>;
  // The rows fix how positions are treated. A negative one leaves the list as it was. Put and
  // insert past the end grow the list to position + 1 and leave null slots between, so an insert
  // at 5 into a, b, c gives six slots with 3 and 4 null. Remove at the size or beyond does
  // nothing. A new size of 0 or less empties the list.
  const std::vector<Row> rows = {
      // add
      {"add to empty", {}, [](nameset* n, text t) { addToNamesetArray(t, n); }, {"t"}},
      {"add null", {"a"}, [](nameset* n, text) { addToNamesetArray(nullptr, n); }, {"a", kNullSlot}},
      // put
      {"put past end fills gap", {}, [](nameset* n, text t) { putElementAtNamesetArray(t, 3, n); },
       {kNullSlot, kNullSlot, kNullSlot, "t"}},
      {"put overwrites", {"a", "b", "c"}, [](nameset* n, text t) { putElementAtNamesetArray(t, 1, n); },
       {"a", "t", "c"}},
      {"put at end grows by one", {"a"}, [](nameset* n, text t) { putElementAtNamesetArray(t, 1, n); },
       {"a", "t"}},
      {"put at negative position", {"a"}, [](nameset* n, text t) { putElementAtNamesetArray(t, -1, n); },
       {"a"}},
      // insert
      {"insert in the middle", {"a", "b", "c"},
       [](nameset* n, text t) { insertElementAtNamesetArray(t, 1, n); }, {"a", "t", "b", "c"}},
      {"insert at front", {"a", "b"}, [](nameset* n, text t) { insertElementAtNamesetArray(t, 0, n); },
       {"t", "a", "b"}},
      {"insert at end", {"a", "b"}, [](nameset* n, text t) { insertElementAtNamesetArray(t, 2, n); },
       {"a", "b", "t"}},
      {"insert past end", {"a", "b", "c"}, [](nameset* n, text t) { insertElementAtNamesetArray(t, 5, n); },
       {"a", "b", "c", kNullSlot, kNullSlot, "t"}},
      {"insert at negative position", {"a", "b"},
       [](nameset* n, text t) { insertElementAtNamesetArray(t, -2, n); }, {"a", "b"}},
      // remove
      {"remove in the middle", {"a", "b", "c"}, [](nameset* n, text) { removeElementAtNamesetArray(1, n, 0); },
       {"a", "c"}},
      {"remove past end", {"a", "b", "c"}, [](nameset* n, text) { removeElementAtNamesetArray(5, n, 0); },
       {"a", "b", "c"}},
      {"remove at end", {"a", "b", "c"}, [](nameset* n, text) { removeElementAtNamesetArray(3, n, 0); },
       {"a", "b", "c"}},
      {"remove negative", {"a", "b", "c"}, [](nameset* n, text) { removeElementAtNamesetArray(-1, n, 0); },
       {"a", "b", "c"}},
      {"remove only element", {"a"}, [](nameset* n, text) { removeElementAtNamesetArray(0, n, 0); }, {}},
      // resize
      {"resize to 0", {"a", "b"}, [](nameset* n, text) { setSizeOfNamesetArray(n, 0); }, {}},
      {"resize to -3", {"a", "b"}, [](nameset* n, text) { setSizeOfNamesetArray(n, -3); }, {}},
      {"resize empty to 0", {}, [](nameset* n, text) { setSizeOfNamesetArray(n, 0); }, {}},
      {"resize to same", {"a", "b"}, [](nameset* n, text) { setSizeOfNamesetArray(n, 2); }, {"a", "b"}},
      {"grow", {"a"}, [](nameset* n, text) { setSizeOfNamesetArray(n, 3); }, {"a", kNullSlot, kNullSlot}},
      {"shrink", {"a", "b", "c"}, [](nameset* n, text) { setSizeOfNamesetArray(n, 1); }, {"a"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<text> pool;
    nameset* n = listOf(row.before, pool);
    text t = textNew("t");
    // The fresh text joins the pool even in rows that ignore it, so it is freed exactly once
    // whether or not the change stored it.
    pool.push_back(t);
    row.change(n, t);
    // Null slots are compared too, as kNullSlot, so a gap of the wrong length fails here.
    EXPECT_EQ(contentsOf(n), row.after);
    EXPECT_EQ(n->size, static_cast<int>(row.after.size()));
    EXPECT_EQ(n->array == nullptr, row.after.empty()) << "no storage exactly when empty";
    // Texts dropped by a change still belong to the pool: freeing them here proves none was released.
    freeNameset(n, 0);
    freePool(pool);
  }
}

TEST(Nameset, CleanupReleasesOnlyWithOne) {
  struct Row {
    const char* name;
    std::function<void(nameset*)> change;
    std::vector<bool> released;  // per text of the list a, null, b
  };
  // Cleanup counts only when it is exactly 1; it is not a true or false flag, so 2 releases
  // nothing. Resizing takes no cleanup argument and leaves the dropped texts to whoever else holds
  // them.
  const std::vector<Row> rows = {
      {"remove cleanup 1", [](nameset* n) { removeElementAtNamesetArray(0, n, 1); }, {true, false}},
      {"remove cleanup 0", [](nameset* n) { removeElementAtNamesetArray(0, n, 0); }, {false, false}},
      {"remove cleanup 2 acts as 0", [](nameset* n) { removeElementAtNamesetArray(0, n, 2); }, {false, false}},
      {"free cleanup 1", [](nameset* n) { freeNameset(n, 1); }, {true, true}},
      {"free cleanup 0", [](nameset* n) { freeNameset(n, 0); }, {false, false}},
      {"free cleanup 2 acts as 0", [](nameset* n) { freeNameset(n, 2); }, {false, false}},
      {"resize to 0", [](nameset* n) { setSizeOfNamesetArray(n, 0); }, {false, false}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<text> pool;
    nameset* n = listOf({"a", nullptr, "b"}, pool);
    {
      // The log starts after the list is built, so blocks released while building are not counted,
      // and its scope ends before the test's own cleanup, which then runs on the restored
      // allocator.
      ReleaseLog log;
      row.change(n);
      // The row's flags line up with the pool because the null slot has no pool entry. The
      // pointers are only compared with the logged addresses, never read, since some of these
      // texts are already gone.
      for (std::size_t i = 0; i < pool.size(); ++i) {
        EXPECT_EQ(ReleaseLog::released(pool[i]), row.released[i]) << "element " << i;
      }
    }
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // row name begins with "free". A new row whose change frees the list needs such a name, or the
    // list would be freed a second time below.
    bool listFreed = std::string(row.name).rfind("free", 0) == 0;
    if (!listFreed) freeNameset(n, 0);
    for (std::size_t i = 0; i < pool.size(); ++i) {
      // Texts the change has released must be skipped here; the others lost their list without
      // being freed and are released now.
      if (!row.released[i]) freeText(pool[i]);
    }
  }
}

TEST(Nameset, AppendAndCopy) {
  struct Row {
    const char* name;
    std::function<nameset*(nameset* source, nameset* target)> act;  // returns the list to check
    std::vector<std::string> expected;
    std::size_t freshTexts;  // elements of the checked list that are new copies, not pool texts
  };
  // A plain append stores the source's own pointers in the target, so both lists then share the
  // texts; the copying append makes new ones, two here because the null slot stays null. Appending
  // a list to itself must stop at the size it had before growing: 3 slots become 6. A deep copy
  // needs exactly 1 as its argument, and 2 gives a shallow one.
  const std::vector<Row> rows = {
      {"append", [](nameset* s, nameset* t) { appendNamesetArray(s, t); return t; },
       {"c", "a", kNullSlot, "b"}, 0},
      {"append copies", [](nameset* s, nameset* t) { appendCopyNamesetArray(s, t); return t; },
       {"c", "a", kNullSlot, "b"}, 2},
      {"append to itself doubles once", [](nameset* s, nameset*) { appendNamesetArray(s, s); return s; },
       {"a", kNullSlot, "b", "a", kNullSlot, "b"}, 0},
      {"append null source", [](nameset*, nameset* t) { appendNamesetArray(nullptr, t); return t; }, {"c"},
       0},
      {"append copies to null target", [](nameset* s, nameset*) { appendCopyNamesetArray(s, nullptr); return s; },
       {"a", kNullSlot, "b"}, 0},
      {"deep copy", [](nameset* s, nameset*) { return copyNameset(s, 1); }, {"a", kNullSlot, "b"}, 2},
      {"shallow copy", [](nameset* s, nameset*) { return copyNameset(s, 0); }, {"a", kNullSlot, "b"}, 0},
      {"deep 2 acts as 0", [](nameset* s, nameset*) { return copyNameset(s, 2); }, {"a", kNullSlot, "b"}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<text> pool;
    nameset* source = listOf({"a", nullptr, "b"}, pool);
    nameset* target = listOf({"c"}, pool);
    // This is the source, the target or, in the copy rows, a third list that the test has to free
    // as well.
    nameset* checked = row.act(source, target);
    EXPECT_EQ(contentsOf(checked), row.expected);
    // Every non-null element is either one of the pool's texts or a fresh copy.
    std::vector<text> fresh;
    for (int i = 0; i < checked->size; ++i) {
      text t = checked->array[i];
      if (!t) continue;
      // The search compares addresses, not characters, so a copy of a pool text counts as fresh
      // even though it reads the same.
      if (std::find(pool.begin(), pool.end(), t) == pool.end()) fresh.push_back(t);
    }
    EXPECT_EQ(fresh.size(), row.freshTexts);
    // Only a copy gets here. Even a shallow one must have its own array, since freeing both lists
    // would otherwise free one array twice.
    if (checked != source && checked != target) {
      EXPECT_NE(checked->array, source->array);
      freeNameset(checked, 0);
    }
    // The lists may share texts with each other, so all of them are freed with cleanup 0 and each
    // text is then freed once, through the pool or through the fresh copies.
    freeNameset(source, 0);
    freeNameset(target, 0);
    freePool(pool);
    freePool(fresh);
  }
}

TEST(Nameset, Dump) {
  struct Row {
    const char* name;
    std::vector<const char*> items;  // empty with isNull: a null list
    bool isNull;
    const char* prefix;
    int showNull;
    const char* expected;
  };
  // Null elements and missing storage are printed only when showNull is exactly 1. A skipped null
  // element does not renumber the rest: a, null, b prints positions 0 and 2. The size line appears
  // only for a list with elements, and the prefix starts each line, braces included.
  const std::vector<Row> rows = {
      {"null list", {}, true, "", 0, ""},
      {"null list shown", {}, true, "", 1, "{\n NULL\n}\n"},
      {"null list, showNull 2", {}, true, "", 2, ""},
      {"empty list", {}, false, "", 0, "{\n}\n"},
      {"empty list shown", {}, false, "", 1, "{\n text array : NULL\n}\n"},
      {"a, null, b", {"a", nullptr, "b"}, false, "", 0,
       "{\n int size : 3\n text array[0] : a\n text array[2] : b\n}\n"},
      {"a, null, b shown", {"a", nullptr, "b"}, false, "", 1,
       "{\n int size : 3\n text array[0] : a\n text array[1] : NULL\n text array[2] : b\n}\n"},
      {"with a prefix", {"x y"}, false, "> ", 0, "> {\n>  int size : 1\n>  text array[0] : x y\n> }\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<text> pool;
    nameset* n = row.isNull ? nullptr : listOf(row.items, pool);
    EXPECT_EQ(captureStream([&](FILE* f) { printNameset(row.prefix, n, f, row.showNull); }), row.expected);
    // Cleanup 1 frees the texts together with the list, so the pool must not be freed here. For
    // the null rows the call does nothing.
    freeNameset(n, 1);
  }
}

std::vector<int> valuesOf(const intset* i) {
  std::vector<int> values;
  // Reading through the accessors instead of the array makes every comparison of contents a test
  // of getSizeOfIntset and elementAtIntset as well.
  for (int p = 0; p < getSizeOfIntset(i); ++p) values.push_back(elementAtIntset(p, i));
  return values;
}

intset* intsOf(const std::vector<int>& values) {
  // The caller owns the result and frees the array before the record, because the array's address
  // is stored in the record.
  intset* i = intsetNew();
  for (int v : values) addToIntset(v, i);
  return i;
}

TEST(Intset, ChangesReadsAndCopies) {
  struct Row {
    const char* name;
    std::vector<int> before;
    std::function<intset*(intset*)> act;  // returns the set to check
    std::vector<int> after;
  };
  // An int slot has no null, so gaps are filled with 0: putting 9 at position 2 of an empty set
  // gives 0, 0, 9. Otherwise positions and sizes follow the rules of the list of texts, and a set
  // appended to itself again doubles just once.
  const std::vector<Row> rows = {
      {"put past end fills 0", {}, [](intset* i) { putElementAtIntset(9, 2, i); return i; }, {0, 0, 9}},
      {"put negative", {1}, [](intset* i) { putElementAtIntset(9, -1, i); return i; }, {1}},
      {"insert", {1, 2}, [](intset* i) { insertElementAtIntset(5, 1, i); return i; }, {1, 5, 2}},
      {"insert past end", {1}, [](intset* i) { insertElementAtIntset(5, 3, i); return i; }, {1, 0, 0, 5}},
      {"remove", {1, 2, 3}, [](intset* i) { removeElementAtIntset(0, i); return i; }, {2, 3}},
      {"remove out of range", {1, 2}, [](intset* i) { removeElementAtIntset(2, i); return i; }, {1, 2}},
      {"resize -3", {1, 2}, [](intset* i) { setSizeOfIntset(i, -3); return i; }, {}},
      {"grow", {4}, [](intset* i) { setSizeOfIntset(i, 3); return i; }, {4, 0, 0}},
      {"append to itself", {1, 2}, [](intset* i) { appendIntset(i, i); return i; }, {1, 2, 1, 2}},
      {"copy", {0, 7}, [](intset* i) { return copyIntset(i); }, {0, 7}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    intset* i = intsOf(row.before);
    intset* checked = row.act(i);
    EXPECT_EQ(valuesOf(checked), row.after);
    EXPECT_EQ(checked->array == nullptr, row.after.empty());
    // Most rows return the set they were given; only the copy has a record and an array of its own
    // to check and free.
    if (checked != i) {
      EXPECT_NE(checked->array, i->array);
      std::free(checked->array);
      std::free(checked);
    }
    std::free(i->array);
    std::free(i);
  }
  intset* i = intsOf({3});
  // Reads outside the set, or of a null set, give 0, which cannot be told from a stored 0; a
  // caller that cares has to check the size first.
  EXPECT_EQ(elementAtIntset(-1, i), 0);
  EXPECT_EQ(elementAtIntset(1, i), 0);
  EXPECT_EQ(elementAtIntset(0, nullptr), 0);
  // Both answers are folded into one number, empty as the tens and not empty as the ones: one
  // element gives 0 * 10 + 1 = 1, and a null set gives 1 * 10 + 0 = 10. Any other sum means that
  // the two disagree.
  EXPECT_EQ(isEmptyIntset(i) * 10 + isNotEmptyIntset(i), 1);
  EXPECT_EQ(isEmptyIntset(nullptr) * 10 + isNotEmptyIntset(nullptr), 10);
  EXPECT_EQ(copyIntset(nullptr), nullptr);
  std::free(i->array);
  std::free(i);
}

TEST(Intset, Dump) {
  struct Row {
    std::vector<int> values;
    int showNull;
    const char* expected;
  };
  // A stored 0 is a value, not a null, so it is printed even with showNull 0.
  const Row rows[] = {
      {{0, 7}, 0, "{\n int size : 2\n int array[0] : 0\n int array[1] : 7\n}\n"},
      {{}, 0, "{\n}\n"},
      {{}, 1, "{\n int array : NULL\n}\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.expected);
    intset* i = intsOf(row.values);
    EXPECT_EQ(captureStream([&](FILE* f) { printIntset("", i, f, row.showNull); }), row.expected);
    std::free(i->array);
    std::free(i);
  }
  EXPECT_EQ(captureStream([](FILE* f) { printIntset("", nullptr, f, 1); }), "{\n NULL\n}\n");
}

// A list whose size claims the largest int, over one real slot, so that one more cannot be held.
nameset* fullList() {
  nameset* n = namesetNew();
  addToNamesetArray(nullptr, n);
  // Only one slot is really there, so this list must not be walked, dumped or freed with cleanup.
  // It is meant for a child process that ends in the add.
  n->size = INT_MAX;
  return n;
}

// A death-test action on a list of fresh copies of `items` (nullptr for a null slot).
std::function<void()> onList(std::vector<const char*> items, int allowed, std::function<void(nameset*)> act) {
  // The list is built when the action runs, before the limit is set, so building it uses up none
  // of the allowed allocations. The local pool can be dropped because the child process exits with
  // the report. Naming the record type lets the lambdas convert to the std::function parameters.
  return failingAfter<nameset>(allowed, [items] {
    std::vector<text> pool;
    return listOf(items, pool);
  }, act);
}

// A death-test action on a set of `values`.
std::function<void()> onInts(std::vector<int> values, int allowed, std::function<void(intset*)> act) {
  return failingAfter<intset>(allowed, [values] { return intsOf(values); }, act);
}

// The allocator is changed only inside the child of each death test, so the limits do not reach
// the next row or the other tests.
TEST(NamesetDeathTest, OutOfMemoryNames) {
  // The allowed count picks the step that fails. With 1, copying a list takes its record from it;
  // a shallow copy then fails in its storage, while a deep copy fails in the text, which is
  // therefore copied before storage is requested. The remove row starts with two slots so that one
  // is left and the shrink still needs a block. Position INT_MAX would need INT_MAX + 1 slots, so
  // it fails with no limit set, and an insert there reports the put, which does the work past the
  // end.
  expectOutOfMemoryRows({
      {[] { failAllocationsAfter(0), namesetNew(); }, "namesetNew()"},
      // growth and shrink steps
      {onList({}, 0, [](nameset* n) { addToNamesetArray(nullptr, n); }), "setSizeOfNamesetArray(n, size)"},
      {onList({nullptr, nullptr}, 0, [](nameset* n) { removeElementAtNamesetArray(0, n, 0); }),
       "setSizeOfNamesetArray(n, size)"},
      {onList({}, 0, [](nameset* n) { putElementAtNamesetArray(nullptr, 4, n); }),
       "setSizeOfNamesetArray(n, size)"},
      // a copy: its record, its storage, a text copy; the target of an append copy
      {onList({nullptr}, 0, [](nameset* n) { copyNameset(n, 0); }), "copyNameset()"},
      {onList({nullptr}, 1, [](nameset* n) { copyNameset(n, 0); }), "setSizeOfNamesetArray(n, size)"},
      {onList({"a"}, 1, [](nameset* n) { copyNameset(n, 1); }), "textNewSize(size)"},
      {onList({"a"}, 1, [](nameset* n) { appendCopyNamesetArray(n, namesetNew()); }), "textNewSize(size)"},
      // counts past the largest int
      {[] { putElementAtNamesetArray(nullptr, INT_MAX, namesetNew()); },
       "putElementAtNamesetArray(t, position, set)"},
      {[] { insertElementAtNamesetArray(nullptr, INT_MAX, namesetNew()); },
       "putElementAtNamesetArray(t, position, set)"},
      {[] { addToNamesetArray(nullptr, fullList()); }, "addToNamesetArray()"},
      // the list of ints
      {[] { failAllocationsAfter(0), intsetNew(); }, "intsetNew()"},
      {onInts({}, 0, [](intset* i) { addToIntset(1, i); }), "setSizeOfIntset(i, size)"},
      {onInts({}, 0, [](intset* i) { copyIntset(i); }), "copyIntset()"},
      {[] { putElementAtIntset(1, INT_MAX, intsetNew()); }, "putElementAtIntset(i, position, set)"},
      {onInts({1}, 0, [](intset* i) {
         // The size is raised only after the set is built. The report names the add, not the
         // resize, so the count is checked before storage is requested.
         i->size = INT_MAX;
         addToIntset(2, i);
       }),
       "addToIntset()"},
  });
}

}  // namespace
