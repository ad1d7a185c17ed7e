// The directory-stack record: its ring fields, its array family, copy, dump and release.
#include "containers/zib_stack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "container_test_support.h"

using namespace zib;

namespace {

// Checks that a ZibStack keeps two independent halves: the numbers maxsize, lastadded and current,
// and the array dir with its size, which grows on its own and never consults maxsize. Apart from
// the first two tests, records come from stackOf, whose arguments are maxsize, the entries,
// lastadded and current. Ownership links the tests: dir holds pointers to texts, and freeZibStack
// frees those texts only when its second argument is exactly 1. Each test therefore picks that
// argument so that a text shared by two records is freed once.
TEST(ZibStack, NewStoresCapacityUnchanged) {
  const int capacities[] = {10, 0, -3, INT_MAX};
  for (int capacity : capacities) {
    SCOPED_TRACE(capacity);
    ZibStack* w = ZibStackNew(capacity);
    EXPECT_EQ(getMaxsizeOfZibStack(w), capacity);
    EXPECT_EQ(getLastaddedOfZibStack(w), 0);
    EXPECT_EQ(getCurrentOfZibStack(w), 0);
    EXPECT_EQ(getDirOfZibStack(w), nullptr);
    EXPECT_EQ(getSizeOfZibStackDir(w), 0);
    EXPECT_EQ(isEmptyZibStackDir(w), 1);
    EXPECT_EQ(isNotEmptyZibStackDir(w), 0);
    // The add succeeds even for capacities 0 and -3, because maxsize is only a stored number and
    // does not limit the array.
    addToZibStackDir(textNew("/a"), w);
    EXPECT_STREQ(elementAtZibStackDir(0, w), "/a");
    EXPECT_EQ(isNotEmptyZibStackDir(w), 1);
    freeZibStack(w, 1);
  }
}

TEST(ZibStack, SettersAndNullRecord) {
  ZibStack* w = ZibStackNew(10);
  EXPECT_EQ(setMaxsizeOfZibStack(4, w), w);
  EXPECT_EQ(setLastaddedOfZibStack(2, w), w);
  EXPECT_EQ(setCurrentOfZibStack(3, w), w);
  // One number checks three fields: 4 * 100 + 2 * 10 + 3 = 423. The digits stay separable only
  // while lastadded and current are below 10.
  EXPECT_EQ(w->maxsize * 100 + w->lastadded * 10 + w->current, 423);
  freeZibStack(w, 1);

  // A null record is valid input throughout: setters hand the null back, numeric getters give 0,
  // and the array counts as empty.
  EXPECT_EQ(setMaxsizeOfZibStack(4, nullptr), nullptr);
  EXPECT_EQ(setLastaddedOfZibStack(4, nullptr), nullptr);
  EXPECT_EQ(setCurrentOfZibStack(4, nullptr), nullptr);
  EXPECT_EQ(getMaxsizeOfZibStack(nullptr), 0);
  EXPECT_EQ(getLastaddedOfZibStack(nullptr), 0);
  EXPECT_EQ(getCurrentOfZibStack(nullptr), 0);
  EXPECT_EQ(getDirOfZibStack(nullptr), nullptr);
  EXPECT_EQ(getSizeOfZibStackDir(nullptr), 0);
  EXPECT_EQ(isEmptyZibStackDir(nullptr), 1);
  EXPECT_EQ(elementAtZibStackDir(0, nullptr), nullptr);
  EXPECT_EQ(copyZibStack(nullptr, 1), nullptr);
  freeZibStack(nullptr, 1);
}

TEST(ZibStack, ArrayChangesLeaveTheRingFields) {
  using Row = ArrayChange<ZibStack>;
  // Putting at index 12 of an empty array makes 13 entries: null slots at 0 to 11, then the text.
  // entriesOf reports a null slot as kNullSlot.
  std::vector<std::string> twelveGapsThenT(12, kNullSlot);
  twelveGapsThenT.push_back("t");
  const std::vector<Row> rows = {
      {"put past maxsize", {}, [](ZibStack* w, text t) { putElementAtZibStackDir(t, 12, w); }, twelveGapsThenT},
      {"insert", {"/a", "/b"}, [](ZibStack* w, text t) { insertElementAtZibStackDir(t, 1, w); },
       {"/a", "t", "/b"}},
      {"remove the only entry", {"/a"}, [](ZibStack* w, text) { removeElementAtZibStackDir(0, w, 1); }, {}},
      {"remove out of range", {"/a"}, [](ZibStack* w, text) { removeElementAtZibStackDir(1, w, 1); }, {"/a"}},
      {"append to itself", {"/a", "/b"}, [](ZibStack* w, text) { appendCopyZibStackDir(w, w); },
       {"/a", "/b", "/a", "/b"}},
      {"resize", {"/a"}, [](ZibStack* w, text) { setSizeOfZibStackDir(w, 2); }, {"/a", kNullSlot}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZibStack* w = stackOf(10, row.before, 4, 5);
    text t = textNew("t");
    row.change(w, t);
    EXPECT_EQ(entriesOf(w), row.after);
    // An empty array is represented by a null dir, so removing the last entry must also drop the
    // array itself.
    EXPECT_EQ(w->dir == nullptr, row.after.empty());
    // 10 * 100 + 4 * 10 + 5 = 1045 for every row: a removal or resize does not pull lastadded or
    // current back into range.
    EXPECT_EQ(w->maxsize * 100 + w->lastadded * 10 + w->current, 1045);
    // The stack releases t with its entries only where the change stored it.
    if (std::find(w->dir, w->dir + w->size, t) == w->dir + w->size) freeText(t);
    // Cleanup 1 also suits the self-append row, since that call duplicated the texts; repeated
    // pointers would be freed twice here.
    freeZibStack(w, 1);
  }
}

TEST(ZibStack, AppendMovesPointersBetweenRecords) {
  ZibStack* source = stackOf(3, {"/a", nullptr}, 0, 0);
  ZibStack* target = stackOf(7, {"/t"}, 1, 1);
  appendZibStackDir(source, target);
  // The null slot of the source counts as an entry: 1 + 2 = 3.
  ASSERT_EQ(getSizeOfZibStackDir(target), 3);
  EXPECT_EQ(target->dir[1], source->dir[0]);
  EXPECT_EQ(target->dir[2], nullptr);
  EXPECT_EQ(target->maxsize, 7);
  appendCopyZibStackDir(source, target);
  ASSERT_EQ(getSizeOfZibStackDir(target), 5);
  EXPECT_NE(target->dir[3], source->dir[0]);
  EXPECT_STREQ(target->dir[3], "/a");
  EXPECT_EQ(target->dir[4], nullptr);
  // The target also holds the source's "/a" pointer, at index 1, so the source gives up only its
  // array and record. Cleanup 1 on both would free that text twice.
  freeZibStack(source, 0);
  freeZibStack(target, 1);
}

TEST(ZibStack, CopyDeepOnlyWithOne) {
  struct Row {
    int deep;
    bool freshTexts;
  };
  const Row rows[] = {{1, true}, {0, false}, {2, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.deep);
    ZibStack* w = stackOf(10, {"/home/x y", nullptr}, 1, 0);
    ZibStack* copy = copyZibStack(w, row.deep);
    ASSERT_NE(copy, w);
    EXPECT_EQ(copy->maxsize * 100 + copy->lastadded * 10 + copy->current, 1010);
    ASSERT_EQ(copy->size, 2);
    // Even a shallow copy gets its own array; only the texts in it are shared.
    EXPECT_NE(copy->dir, w->dir);
    EXPECT_STREQ(copy->dir[0], "/home/x y");
    EXPECT_EQ(copy->dir[0] != w->dir[0], row.freshTexts);
    EXPECT_EQ(copy->dir[1], nullptr);
    // A shallow copy must leave the texts alone, because the release of w below frees them.
    freeZibStack(copy, row.freshTexts ? 1 : 0);
    freeZibStack(w, 1);
  }
}

TEST(ZibStack, ReleaseFreesTextsOnlyWithCleanupOne) {
  const int cleanups[] = {1, 0, 2};
  for (int cleanup : cleanups) {
    SCOPED_TRACE(cleanup);
    ZibStack* w = stackOf(10, {"/a", nullptr, "/b"}, 0, 0);
    // The pointers are saved first, as w and its array cannot be read after the release.
    text a = w->dir[0];
    text b = w->dir[2];
    text* dir = w->dir;
    {
      ReleaseLog log;
      freeZibStack(w, cleanup);
      EXPECT_TRUE(ReleaseLog::released(dir));
      EXPECT_TRUE(ReleaseLog::released(w));
      EXPECT_EQ(ReleaseLog::released(a), cleanup == 1);
      EXPECT_EQ(ReleaseLog::released(b), cleanup == 1);
    }
    // With 0 or 2 the texts outlive the record and these saved pointers are the last way to free
    // them; with 1 they are already gone.
    if (cleanup != 1) {
      freeText(a);
      freeText(b);
    }
  }
}

TEST(ZibStack, Dump) {
  struct Row {
    const char* name;
    bool isNull;
    std::vector<const char*> entries;
    int showNull;
    const char* expected;
  };
  // Printed indices are array positions: hiding the null slot 1 of three leaves dir[0] and dir[2],
  // and size still says 3. The size line is absent when there are no entries.
  const std::vector<Row> rows = {
      {"null", true, {}, 0, ""},
      {"null shown", true, {}, 1, "{\n NULL\n}\n"},
      {"no entries", false, {}, 0, "{\n int maxsize : 10\n int lastadded : 2\n int current : 1\n}\n"},
      {"no entries shown", false, {}, 1,
       "{\n int maxsize : 10\n int lastadded : 2\n int current : 1\n text dir : NULL\n}\n"},
      {"null slot hidden", false, {"/a", nullptr, "/c"}, 0,
       "{\n int maxsize : 10\n int lastadded : 2\n int current : 1\n int size : 3\n text dir[0] : /a\n"
       " text dir[2] : /c\n}\n"},
      {"null slot shown", false, {"/a", nullptr, "/c"}, 1,
       "{\n int maxsize : 10\n int lastadded : 2\n int current : 1\n int size : 3\n text dir[0] : /a\n"
       " text dir[1] : NULL\n text dir[2] : /c\n}\n"},
      {"showNull 2 acts as 0", false, {nullptr}, 2,
       "{\n int maxsize : 10\n int lastadded : 2\n int current : 1\n int size : 1\n}\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZibStack* w = row.isNull ? nullptr : stackOf(10, row.entries, 2, 1);
    EXPECT_EQ(captureStream([&](FILE* f) { printZibStack("", w, f, row.showNull); }), row.expected);
    freeZibStack(w, 1);
  }
}

// A death-test action on a stack of fresh copies of `entries` (nullptr for a null slot).
std::function<void()> onStack(std::vector<const char*> entries, int allowed,
                              std::function<void(ZibStack*)> act) {
  // The allowance must not be spent on building the stack, so building and acting are passed
  // separately. The entries are captured by value because the builder runs after onStack has
  // returned.
  return failingAfter<ZibStack>(allowed, [entries] { return stackOf(10, entries, 0, 0); }, act);
}

TEST(ZibStackDeathTest, OutOfMemoryNames) {
  // Each row pairs an action with the name expected in the failure report. The INT_MAX put needs
  // no allocation limit: it would take INT_MAX + 1 entries, more than an int can count.
  expectOutOfMemoryRows({
      {[] { failAllocationsAfter(0), ZibStackNew(10); }, "ZibStackNew()"},
      {onStack({}, 0, [](ZibStack* w) { setSizeOfZibStackDir(w, 3); }), "setSizeOfZibStackDir(w, size)"},
      {onStack({}, 0, [](ZibStack* w) { copyZibStack(w, 1); }), "copyZibStack()"},
      {onStack({"/a"}, 1, [](ZibStack* w) { copyZibStack(w, 1); }), "textNewSize(size)"},
      {[] { putElementAtZibStackDir(nullptr, INT_MAX, ZibStackNew(10)); },
       "putElementAtZibStackDir(t, position, set)"},
      {onStack({nullptr}, 0, [](ZibStack* w) {
         // The size is forced while the array really has one slot, so the add has to fail on the
         // count before it touches the array.
         w->size = INT_MAX;
         addToZibStackDir(nullptr, w);
       }),
       "addToZibStackDir()"},
  });
}

}  // namespace
