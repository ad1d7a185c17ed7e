#include "chooser/list_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "chooser/text_columns.h"
#include "support/fixture.h"

namespace zib {
namespace {

using Entries = std::vector<std::string>;

TEST(SortNameset, SortsAscendingByStrcoll) {
  LocaleScope c("C");
  struct Case {
    const char* name;
    Entries input;
    Entries expected;
  };
  const Case cases[] = {
      // The edges: nothing or one entry to sort.
      {"empty", {}, {}},
      {"one entry", {"/src"}, {"/src"}},
      // Already sorted, reversed, and mixed; in the C locale capitals come before small letters.
      {"sorted", {"/a", "/b", "/c", "/d", "/e"}, {"/a", "/b", "/c", "/d", "/e"}},
      {"reversed", {"/e", "/d", "/c", "/b", "/a"}, {"/a", "/b", "/c", "/d", "/e"}},
      {"mixed case", {"/home/src", "/Home/src", "/home/Src", "/a"},
       {"/Home/src", "/a", "/home/Src", "/home/src"}},
      // Duplicates all stay, next to each other; a prefix sorts before its longer form.
      {"duplicates", {"/x", "/a", "/x", "/m", "/a", "/x"}, {"/a", "/a", "/m", "/x", "/x", "/x"}},
      {"prefix", {"/usr/src/linux", "/usr/src", "/usr"}, {"/usr", "/usr/src", "/usr/src/linux"}},
      // Bytes above 127 sort after ASCII in the C locale.
      {"utf-8 bytes", {"/\xc3\xa9t\xc3\xa9", "/zoo", "/abc"}, {"/abc", "/zoo", "/\xc3\xa9t\xc3\xa9"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nameset* n = namesetOf(c.input);
    sortNameset(n);
    EXPECT_EQ(contentsOf(n), c.expected);
    freeNameset(n, 1);
  }
}

TEST(SortNameset, LongListsEndSorted) {
  LocaleScope c("C");
  // Orders where a poor pivot or a wrong partition bound shows: organ pipe, all equal, alternating.
  const std::vector<std::vector<int>> orders = {
      {1, 3, 5, 7, 9, 8, 6, 4, 2, 0}, {4, 4, 4, 4, 4, 4, 4}, {9, 0, 8, 1, 7, 2, 6, 3, 5, 4},
      {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}};
  for (const std::vector<int>& order : orders) {
    Entries input;
    for (int value : order) input.push_back(std::to_string(100 + value));
    Entries expected = input;
    std::sort(expected.begin(), expected.end());
    SCOPED_TRACE(input.front());
    nameset* n = namesetOf(input);
    sortNameset(n);
    EXPECT_EQ(contentsOf(n), expected);
    freeNameset(n, 1);
  }
}

// Paths of a small tree, drawn with a fixed seed: shared beginnings of every length around the
// 8 and 16 bytes that the sort packs, names that end there, duplicates, bytes above 127, an empty text.
Entries drawnPaths(int count) {
  const char* parts[] = {"/usr", "/usr/", "/usr/src", "/usr/src/", "/usr/srcx", "/usr/src/linux",
                         "/usr/src/linux-", "/usr/src/linux-6", "/\xc3\xa9t\xc3\xa9", "/\xff", "/a"};
  const char* names[] = {"", "a", "b", "ab", "src", "\x7f", "\x80x", "12345678", "1234567",
                         "123456789"};
  Entries paths;
  unsigned seed = 20261227;
  const auto next = [&seed](unsigned range) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % range;
  };
  for (int i = 0; i < count; ++i) {
    std::string path = parts[next(std::size(parts))];
    const unsigned depth = next(4);
    for (unsigned level = 0; level < depth; ++level) path += std::string("/") + names[next(std::size(names))];
    paths.push_back(path);
  }
  paths.push_back("");
  return paths;
}

TEST(SortNameset, LongListsInByteOrderInTheCAndPosixLocales) {
  for (const char* locale : {"C", "POSIX"}) {
    for (int count : {63, 64, 500, 5000}) {
      SCOPED_TRACE(std::string(locale) + " " + std::to_string(count));
      LocaleScope scope(locale);
      const Entries input = drawnPaths(count);
      Entries expected = input;
      std::sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
        return std::strcmp(a.c_str(), b.c_str()) < 0;
      });
      nameset* n = namesetOf(input);
      sortNameset(n);
      EXPECT_EQ(contentsOf(n), expected);
      freeNameset(n, 1);
    }
  }
}

TEST(SortNameset, EqualEntriesKeepTheQuicksortOrder) {
  // Outside the C locale different texts can collate equal, and their order shows. The order of
  // equal entries is the one of the quicksort with the middle entry as pivot (not a stable order):
  // b0 a1 b2 a3 b4 gives a3 a1 b2 b0 b4. Equal copies of a text stand in for such texts here.
  LocaleScope utf8("C.UTF-8");
  nameset* n = namesetOf({"/b", "/a", "/b", "/a", "/b"});
  const std::vector<text> before(n->array, n->array + n->size);
  sortNameset(n);
  const std::vector<text> expected = {before[3], before[1], before[2], before[0], before[4]};
  EXPECT_EQ(std::vector<text>(n->array, n->array + n->size), expected);
  freeNameset(n, 1);
}

TEST(SortNameset, MovesPointersOnly) {
  LocaleScope c("C");
  nameset* n = namesetOf({"/b", "/a"});
  text a = n->array[1];
  text b = n->array[0];
  sortNameset(n);
  EXPECT_EQ(n->array[0], a);
  EXPECT_EQ(n->array[1], b);
  freeNameset(n, 1);
}

TEST(SortNamesetRange, SortsOnlyTheRange) {
  LocaleScope c("C");
  struct Case {
    int left;
    int right;
    Entries expected;
  };
  const Case cases[] = {
      {1, 3, {"/e", "/b", "/c", "/d", "/a"}},
      {0, 4, {"/a", "/b", "/c", "/d", "/e"}},
      // left >= right changes nothing.
      {3, 3, {"/e", "/d", "/c", "/b", "/a"}},
      {4, 1, {"/e", "/d", "/c", "/b", "/a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.left) + ".." + std::to_string(c.right));
    nameset* n = namesetOf({"/e", "/d", "/c", "/b", "/a"});
    sortNamesetRange(n, c.left, c.right);
    EXPECT_EQ(contentsOf(n), c.expected);
    freeNameset(n, 1);
  }
}

TEST(SortNamesetRange, LongRangeLeavesTheRestAlone) {
  LocaleScope c("C");
  const Entries input = drawnPaths(300);
  Entries expected = input;
  std::sort(expected.begin() + 10, expected.begin() + 211);
  nameset* n = namesetOf(input);
  sortNamesetRange(n, 10, 210);
  EXPECT_EQ(contentsOf(n), expected);
  freeNameset(n, 1);
}

TEST(SwapElements, ExchangesTwoEntries) {
  nameset* n = namesetOf({"/a", "/b", "/c"});
  swapElements(n, 0, 2);
  EXPECT_EQ(contentsOf(n), (Entries{"/c", "/b", "/a"}));
  swapElements(n, 1, 1);
  EXPECT_EQ(contentsOf(n), (Entries{"/c", "/b", "/a"}));
  freeNameset(n, 1);
}

TEST(TextColumns, CountsDisplayColumns) {
  struct Case {
    const char* locale;
    const char* text;
    int expected;
  };
  const Case cases[] = {
      {"C", "", 0},
      {"C", "/usr/src", 8},
      // Control bytes take one column each (they are shown as '?').
      {"C", "a\tb\nc\x7f", 6},
      // Without a multibyte locale every byte above 127 is one column.
      {"C", "/\xc3\xa9t\xc3\xa9", 6},
      // In UTF-8: characters, wide characters, a combining accent, a broken sequence.
      {"C.UTF-8", "/\xc3\xa9t\xc3\xa9", 4},
      {"C.UTF-8", "\xe6\x97\xa5\xe6\x9c\xac", 4},
      {"C.UTF-8", "e\xcc\x81", 1},
      {"C.UTF-8", "a\xc3(b", 4},
      {"C.UTF-8", "\xc2\x85x", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.text);
    LocaleScope locale(c.locale, LC_CTYPE);
    EXPECT_EQ(textColumns(c.text), c.expected);
  }
  EXPECT_EQ(textColumns(nullptr), 0);
}

TEST(DisplaySlice, SkipsAndCutsWholeCharacters) {
  struct Case {
    const char* locale;
    const char* text;
    int skip;
    int max;
    const char* expected;
    int columns;
  };
  const Case cases[] = {
      // ASCII is cut byte by byte.
      {"C", "/usr/local/src", 0, 8, "/usr/loc", 8},
      {"C", "/usr/local/src", 5, 100, "local/src", 9},
      {"C", "/usr", 10, 5, "", 0},
      {"C", "/usr", 0, 0, "", 0},
      // Control bytes and, without a multibyte locale, high bytes become '?'.
      {"C", "a\nb\x1b", 0, 10, "a?b?", 4},
      {"C", "\xc3\xa9t\xc3\xa9", 0, 10, "??t??", 5},
      // UTF-8 characters are kept whole: a wide one that does not fit is left out, one cut by the
      // skip leaves a blank in the column that stays, a combining accent goes with its letter.
      {"C.UTF-8", "/\xc3\xa9t\xc3\xa9/x", 1, 3, "\xc3\xa9t\xc3\xa9", 3},
      {"C.UTF-8", "\xe6\x97\xa5\xe6\x9c\xac", 0, 3, "\xe6\x97\xa5", 2},
      {"C.UTF-8", "\xe6\x97\xa5\xe6\x9c\xac", 1, 4, " \xe6\x9c\xac", 3},
      {"C.UTF-8", "\xe6\x97\xa5\xe6\x9c\xac", 1, 1, " ", 1},
      {"C.UTF-8", "\xe6\x97\xa5\xe6\x9c\xac", 1, 0, "", 0},
      {"C.UTF-8", "\xe6\x97\xa5\xcc\x81z", 1, 4, " z", 2},
      {"C.UTF-8", "e\xcc\x81z", 1, 4, "z", 1},
      {"C.UTF-8", "e\xcc\x81z", 0, 1, "e\xcc\x81", 1},
      {"C.UTF-8", "a\xff" "b", 0, 5, "a?b", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.text + " skip " + std::to_string(c.skip));
    LocaleScope locale(c.locale, LC_CTYPE);
    int columns = -1;
    EXPECT_EQ(displaySlice(c.text, c.skip, c.max, &columns), c.expected);
    EXPECT_EQ(columns, c.columns);
  }
  EXPECT_EQ(displaySlice(nullptr, 0, 10, nullptr), "");
  EXPECT_EQ(displayForm("a\tb"), "a?b");
}

TEST(ByteAtColumn, FindsTheCharacterStartingThere) {
  struct Case {
    const char* locale;
    const char* text;
    int column;
    int expected;
  };
  // "a", a wide character, a combining accent on "e", a blank: columns 0, 1-2, 3, 4.
  const char* mixed = "a\xe6\x97\xa5" "e\xcc\x81 ";
  const Case cases[] = {
      {"C", "a\x06" "b", 1, 1},
      {"C", "ab", 2, -1},
      {"C.UTF-8", mixed, 0, 0},
      {"C.UTF-8", mixed, 1, 1},
      {"C.UTF-8", mixed, 2, -1},
      {"C.UTF-8", mixed, 3, 4},
      // the accent takes no column: the character at column 4 is the blank after it
      {"C.UTF-8", mixed, 4, 7},
      {"C.UTF-8", mixed, 5, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " column " + std::to_string(c.column));
    LocaleScope locale(c.locale, LC_CTYPE);
    EXPECT_EQ(byteAtColumn(c.text, c.column), c.expected);
  }
  EXPECT_EQ(byteAtColumn(nullptr, 0), -1);
}

TEST(LastCharacterStart, TakesTheCharacterWhole) {
  struct Case {
    const char* locale;
    const char* text;
    int expected;
  };
  const Case cases[] = {
      {"C.UTF-8", "/a\xe6\x97\xa5", 2},
      {"C.UTF-8", "/e\xcc\x81", 2},  // a combining accent is a character of its own
      {"C.UTF-8", "/a\xe6\x97", 3},   // a piece of a character: each byte is one
      {"C.UTF-8", "\xc3\xa9", 0},
      {"C", "/a\xe6\x97\xa5", 4},
      {"C.UTF-8", "/", 0},
      {"C.UTF-8", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.text);
    LocaleScope locale(c.locale, LC_CTYPE);
    EXPECT_EQ(lastCharacterStart(c.text), c.expected);
  }
  EXPECT_EQ(lastCharacterStart(nullptr), 0);
}

TEST(MaxLength, IsTheWidestEntryButAtLeast32) {
  LocaleScope c("C");
  struct Case {
    const char* name;
    Entries entries;
    int expected;
  };
  const Case cases[] = {
      {"empty", {}, 32},
      {"short entries", {"/0123456789", "/a"}, 32},
      {"exactly 32", {std::string(32, 'x')}, 32},
      {"33", {std::string(33, 'x'), "/a"}, 33},
      {"one of 40", {"/a", std::string(40, 'y'), std::string(39, 'z')}, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nameset* n = namesetOf(c.entries);
    EXPECT_EQ(maxLength(n), c.expected);
    ZibStack* stack = stackOf(10, c.entries, 0, 0);
    EXPECT_EQ(maxLengthStack(stack), c.expected);
    freeNameset(n, 1);
    freeZibStack(stack, 1);
  }
}

TEST(MaxLength, CountsColumnsOfUtf8Entries) {
  LocaleScope utf8("C.UTF-8", LC_CTYPE);
  std::string wide;
  for (int i = 0; i < 20; ++i) wide += "\xe6\x97\xa5";  // 20 characters of two columns, 60 bytes
  std::string accented;
  for (int i = 0; i < 35; ++i) accented += "\xc3\xa9";  // 35 columns, 70 bytes
  nameset* n = namesetOf({wide});
  EXPECT_EQ(maxLength(n), 40);
  freeNameset(n, 1);
  n = namesetOf({accented});
  EXPECT_EQ(maxLength(n), 35);
  freeNameset(n, 1);
}

TEST(MaxLength, ReportsANullArgument) {
  LocaleScope c("C");
  testing::internal::CaptureStderr();
  EXPECT_EQ(maxLength(nullptr), 32);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Zib: error in maxLength(), list == NULL\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(maxLengthStack(nullptr), 32);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Zib: error in maxLengthStack(), s == NULL\n");
}

}  // namespace
}  // namespace zib
