// Heap texts, lookups in a list, repeat buffers, number texts, the bell and the out-of-memory report.
#include "containers/text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "containers/intset.h"
#include "containers/nameset.h"
#include "container_test_support.h"
#include "support/fixture.h"

using namespace zib;

namespace {

// A list holding fresh copies of `items` (nullptr for a null slot); freed with cleanup 1 by the caller.
nameset* listOf(const std::vector<const char*>& items) {
  nameset* n = namesetNew();
  // A null item passes through textNew as null and becomes a null slot.
  for (const char* item : items) addToNamesetArray(textNew(item), n);
  return n;
}

std::vector<int> positionsOf(const intset* set) {
  // The result is a snapshot, which matters because the set passed in may be refilled by the next
  // lookup. An empty set has a null array and size 0, which makes an empty range.
  return std::vector<int>(set->array, set->array + set->size);
}

TEST(TextNew, SizesAndCopies) {
  // A size of 0 or less is answered with null and does not raise the out-of-memory report.
  EXPECT_EQ(textNewSize(0), nullptr);
  EXPECT_EQ(textNewSize(-5), nullptr);
  text block = textNewSize(3);
  ASSERT_NE(block, nullptr);
  freeText(block);

  EXPECT_EQ(textNew(nullptr), nullptr);
  // The empty text must still get a block of its own, for its terminator, so its copy is not null.
  // The last source has bytes outside ASCII, which have to come through unchanged.
  const char* sources[] = {"", "abc", "tab\there", "\xc3\xa9t\xc3\xa9"};
  for (const char* source : sources) {
    SCOPED_TRACE(source);
    text copy = textNew(source);
    ASSERT_NE(copy, nullptr);
    // This compares addresses and the next check compares characters: the copy must be a separate
    // block with the same contents.
    EXPECT_NE(copy, source);
    EXPECT_STREQ(copy, source);
    freeText(copy);
  }
  freeText(nullptr);
}

TEST(TextsEqual, ByteWiseAndNullNeverEqual) {
  struct Row {
    const char* a;
    const char* b;
    int expected;
  };
  // Null equals nothing, not even another null, so a result of 0 does not prove that two texts
  // differ in their characters.
  const Row rows[] = {
      {"abc", "abc", 1},
      {"", "", 1},
      {"abc", "ABC", 0},  // case counts
      {"abc", "abcd", 0},
      {nullptr, "abc", 0},
      {"abc", nullptr, 0},
      {nullptr, nullptr, 0},
  };
  for (const Row& row : rows) {
    // A std::string cannot be built from a null pointer, so null is replaced by a label first.
    SCOPED_TRACE(std::string(row.a ? row.a : "(null)") + " / " + (row.b ? row.b : "(null)"));
    EXPECT_EQ(textsEqual(row.a, row.b), row.expected);
  }
}

TEST(TextLookups, FirstAllAndCount) {
  struct Row {
    const char* name;
    std::vector<const char*> items;
    const char* wanted;
    int first;
    std::vector<int> all;
  };
  const std::vector<Row> rows = {
      {"duplicates give the first", {"a", "b", "a", "c", "a"}, "a", 0, {0, 2, 4}},
      {"later match", {"x", nullptr, "y"}, "y", 2, {2}},
      {"no match", {"a", "b"}, "c", -1, {}},
      {"case counts", {"A"}, "a", -1, {}},
      {"null text never matches null elements", {nullptr, nullptr}, nullptr, -1, {}},
      {"empty list", {}, "a", -1, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    nameset* list = listOf(row.items);
    EXPECT_EQ(indexOfTextInNameset(row.wanted, list), row.first);
    // The returned set is not freed here, because the lookup keeps it and uses it again for the
    // next call.
    EXPECT_EQ(positionsOf(indexesOfTextInNameset(row.wanted, list)), row.all);
    EXPECT_EQ(countTextInNameset(row.wanted, list), static_cast<int>(row.all.size()));
    freeNameset(list, 1);
  }
  EXPECT_EQ(indexOfTextInNameset("a", nullptr), -1);
  EXPECT_EQ(countTextInNameset("a", nullptr), 0);
  EXPECT_EQ(getSizeOfIntset(indexesOfTextInNameset("a", nullptr)), 0);
}

TEST(TextLookups, PositionSetIsSharedAndRefilled) {
  nameset* list = listOf({"a", "b", "a", "b", "b"});
  intset* first = indexesOfTextInNameset("a", list);
  // The first result has to be checked before the second lookup, which overwrites it.
  EXPECT_EQ(positionsOf(first), (std::vector<int>{0, 2}));
  intset* second = indexesOfTextInNameset("b", list);
  EXPECT_EQ(second, first);
  EXPECT_EQ(positionsOf(second), (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(getSizeOfIntset(indexesOfTextInNameset("z", list)), 0);
  // The lookup without a match emptied the shared set, so the pointer from the first call now sees
  // no storage either.
  EXPECT_EQ(getArrayOfIntset(first), nullptr);
  freeNameset(list, 1);
}

// A new text made by the operation under test, and what it must hold.
struct MadeText {
  const char* name;
  text made;
  const char* expected;
};

// Checks every made text and releases it.
void expectMadeTexts(const std::vector<MadeText>& rows) {
  // The caller's rows are all built before the first check, so every result needs its own block;
  // results in one shared buffer would all show the last text.
  for (const MadeText& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_STREQ(row.made, row.expected);
    freeText(row.made);
  }
}

TEST(Concat, JoinsInOrderAndNullIsEmpty) {
  expectMadeTexts({
      {"two", concat("ab", "cd"), "abcd"},
      {"two empty", concat("", ""), ""},
      {"three", concat3("a", "/", "b"), "a/b"},
      {"four", concat4("c:", "/", "x y", "/z"), "c:/x y/z"},
      {"null pieces are empty", concat3(nullptr, "mid", nullptr), "mid"},
      {"null pieces of four", concat4("a", nullptr, nullptr, "d"), "ad"},
  });
}

TEST(RepeatText, CountsAndSlots) {
  // The result belongs to its slot and is not freed. In the indent rows the first argument is the
  // level and the second the slot, with three spaces per level: level 2 gives 2 * 3 = 6. Negative
  // counts and levels act as 0.
  struct Row {
    const char* name;
    const char* result;
    const char* expected;
  };
  // Each row reads its result at once: a later call in the same slot overwrites it.
  const std::vector<std::function<Row()>> rows = {
      [] { return Row{"ab three times", repeatText("ab", 3, 0), "ababab"}; },
      [] { return Row{"count 0", repeatText("ab", 0, 0), ""}; },
      [] { return Row{"negative count", repeatText("ab", -4, 2), ""}; },
      [] { return Row{"slot -1 is slot 0", repeatText("xy", 2, -1), "xyxy"}; },
      [] { return Row{"empty text", repeatText("", 5, 1), ""}; },
      [] { return Row{"null text is empty", repeatText(nullptr, 5, 1), ""}; },
      [] { return Row{"default slot", repeatTextDefault("-", 4), "----"}; },
      [] { return Row{"spaces", spacesText(3, 3), "   "}; },
      [] { return Row{"spaces default", spacesTextDefault(1), " "}; },
      [] { return Row{"indent level 2", indentText(2, 4), "      "}; },
      [] { return Row{"indent level 0", indentTextDefault(0), ""}; },
      [] { return Row{"negative indent", indentText(-2, 4), ""}; },
  };
  for (const auto& makeRow : rows) {
    // The text is made here, one row at a time, and compared before the next row can reuse its
    // slot.
    Row row = makeRow();
    SCOPED_TRACE(row.name);
    EXPECT_STREQ(row.result, row.expected);
  }
}

TEST(RepeatText, SlotsStayIndependent) {
  const char* slot1 = repeatText("q", 2, 1);
  const char* slot0 = repeatText("ab", 3, 0);
  EXPECT_STREQ(slot0, "ababab");
  // This call reuses slot 0, so the earlier pointer into that slot is not read again, while the
  // one into slot 1 must stay valid.
  const char* again = repeatText("z", 1, 0);
  EXPECT_STREQ(again, "z");
  EXPECT_STREQ(slot1, "qq");
  // A grown slot keeps only the new contents, and a slot past the table's end starts the table's gap.
  EXPECT_STREQ(repeatText("xyz", 4, 0), "xyzxyzxyzxyz");
  EXPECT_STREQ(repeatText("k", 1, 9), "k");
  EXPECT_STREQ(repeatText("q", 2, 1), "qq");
}

TEST(NumberTexts, FormatLikePrintf) {
  // The smallest int is the longest int text, 11 characters with its sign, and has no positive
  // counterpart in int. Doubles come out as with %g: no trailing zeros, and an exponent for large
  // values.
  expectMadeTexts({
      {"negative int", intToText(-42), "-42"},
      {"zero", intToText(0), "0"},
      {"smallest int", intToText(INT_MIN), "-2147483648"},
      {"one half", doubleToText(0.5), "0.5"},
      {"large double", doubleToText(100000.0), "100000"},
      {"exponent", doubleToText(1e20), "1e+20"},
      {"negative double", doubleToText(-2.25), "-2.25"},
  });
}

TEST(RingBell, WritesOneBelPerCount) {
  struct Row {
    int count;
    const char* stderrPattern;
  };
  // The anchors make each pattern cover the whole standard error, so one bell too many fails; an
  // unanchored pattern would also match a part. Counts of 0 or less must write nothing.
  const Row rows[] = {{3, "^\a\a\a$"}, {1, "^\a$"}, {0, "^$"}, {-2, "^$"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.count);
    EXPECT_EXIT(
        {
          ringBell(row.count);
          std::exit(0);
        },
        ::testing::ExitedWithCode(0), row.stderrPattern);
  }
}

// googletest runs suites whose names end in DeathTest first. The last row relies on the shared
// position set not having been made yet, since its report comes from creating that set.
TEST(AllocationErrorDeathTest, EachTextOperationReportsItsName) {
  // The concat family reports its own names, while the number texts report the textNewSize they go
  // through. The overlong rows need no limit: INT_MAX / 3 + 1 is 715827883, and three times that
  // is 2147483649, two more than an int can hold.
  expectOutOfMemoryRows({
      {[] { allocationError("someOperation(x)"); }, "someOperation(x)"},
      {[] { failAllocationsAfter(0), textNewSize(4); }, "textNewSize(size)"},
      {[] { failAllocationsAfter(0), textNew("abc"); }, "textNewSize(size)"},
      {[] { failAllocationsAfter(0), textNew(""); }, "textNewSize(size)"},
      {[] { failAllocationsAfter(0), intToText(7); }, "textNewSize(size)"},
      {[] { failAllocationsAfter(0), doubleToText(0.5); }, "textNewSize(size)"},
      {[] { failAllocationsAfter(0), concat("a", "b"); }, "concat()"},
      {[] { failAllocationsAfter(0), concat3("a", "b", "c"); }, "concat3()"},
      {[] { failAllocationsAfter(0), concat4("a", "b", "c", "d"); }, "concat4()"},
      // A used slot fails in its resize, a fresh slot in its first block.
      {[] {
         // The first call fills the slot while allocation still works, so the failure falls on
         // growing it from two characters to four.
         repeatText("ab", 1, 7);
         failAllocationsAfter(0);
         repeatText("ab", 2, 7);
       },
       "textNewSize(size)"},
      {[] {
         // Repeating the very same text still asks for memory, so a used slot can fail even when
         // its length does not change.
         repeatText("ab", 1, 0);
         failAllocationsAfter(0);
         repeatText("ab", 1, 0);
       },
       "textNewSize(size)"},
      {[] {
         repeatText("ab", 1, 0);
         failAllocationsAfter(0);
         repeatText("c", 1, 30);
       },
       "textNewSize(size)"},
      // Lengths past the largest int cannot be a text.
      {[] { repeatText("ab", INT_MAX, 0); }, "textNewSize(size)"},
      {[] { repeatText("abc", INT_MAX / 3 + 1, 1); }, "textNewSize(size)"},
      {[] { indentText(INT_MAX / 3 + 1, 0); }, "textNewSize(size)"},
      {[] { failAllocationsAfter(0), indexesOfTextInNameset("a", nullptr); }, "intsetNew()"},
  });
}

TEST(AllocationErrorDeathTest, ExitFlushesPendingOutput) {
  // Standard output is redirected only in the child, so the parent's own output is untouched. If
  // the redirection fails, the abort ends the child without exit status 1 and the test fails.
  TempDir dir;
  std::string path = dir.path("flushed");
  EXPECT_EXIT(
      {
        if (!std::freopen(path.c_str(), "w", stdout)) std::abort();
        std::fputs("pending line", stdout);
        failAllocationsAfter(0);
        textNew("x");
      },
      ::testing::ExitedWithCode(1), reportPattern("textNewSize(size)"));
  // Output to a file is normally buffered, so the short line reaches it only if the report ends
  // the program through an exit that flushes the streams.
  EXPECT_EQ(readFile(path), "pending line");
}

}  // namespace
