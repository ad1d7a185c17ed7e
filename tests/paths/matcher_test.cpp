// The wildcard matcher: stars, sets, escapes, case folding, the give-up answer, and hasWildcards.
#include "paths/matcher.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "support/fixture.h"

using namespace zib;

namespace {

struct MatchCase {
  const char* string;
  const char* pattern;
  int ignoreCase;
  int recmatchResult;  // matchPattern is 1 only where this is 1
};

const std::vector<MatchCase> kRows = {
    // plain text and case
    {"abc", "abc", 0, 1},
    {"ABC", "abc", 1, 1},
    {"ABC", "abc", 0, 0},
    {"Makefile", "m*", 1, 1},
    {"Makefile", "m*", 0, 0},
    {"abc", "abcd", 0, 0},
    {"abcd", "abc", 0, 0},
    // question mark
    {"abc", "a?c", 0, 1},
    {"ac", "a?c", 0, 0},
    {"", "?", 0, 0},
    {"a/c", "a?c", 0, 1},
    // stars; two stars never match an empty rest, and a failing star gives up
    {"", "*", 0, 1},
    {"", "**", 0, 2},
    {"a", "a*", 0, 1},
    {"a", "a**", 0, 2},
    {"a/b/c", "*c", 0, 1},
    {"a/b", "a*b", 0, 1},
    {"xyz", "*a*", 0, 2},
    {"a.o", "*.[ch]", 0, 2},
    {"a.c", "*.[ch]", 0, 1},
    {"/x/tmp", "*/tmp", 1, 1},
    {"/x/TMP", "*/tmp", 1, 1},
    {"/x/tmpfoo", "*/tmp", 1, 2},
    {"/home/u/src/lib", "/home/u/src/*", 0, 1},
    {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*a*c", 0, 2},
    // sets, ranges and negation
    {"b", "[a-c]", 0, 1},
    {"B", "[a-c]", 1, 1},
    {"B", "[a-c]", 0, 0},
    {"b", "[A-C]", 1, 1},
    {"d", "[!a-c]", 0, 1},
    {"b", "[^a-c]", 0, 0},
    {"y", "[a-cx-z]", 0, 1},
    {"z", "[z-a]", 0, 0},
    {"a", "[a-c-e]", 0, 0},
    {"d", "[a-c-e]", 0, 1},
    {"a", "[a-]", 0, 0},
    {"-", "[a-]", 0, 0},
    {"-", "[-a]", 0, 1},
    {"", "[a]", 0, 0},
    {"ab", "[a]b", 0, 1},
    // escapes in and out of sets
    {"]", "[\\]]", 0, 1},
    {"-", "[a\\-z]", 0, 1},
    {"b", "[a\\-z]", 0, 0},
    {"[", "[[]", 0, 1},
    {"x", "[]", 0, 0},
    {"]", "[]]", 0, 0},
    {"x", "[!]", 0, 1},
    {"a", "[a", 0, 0},
    {"a", "[a\\", 0, 0},
    {"*", "\\*", 0, 1},
    {"a", "\\*", 0, 0},
    {"a\\", "a\\", 0, 0},
    {"a\\b", "a\\\\b", 0, 1},
    {"Photos [2020]", "Photos \\[2020\\]", 0, 1},
    {"Photos 2", "Photos [2020]", 0, 1},
    // bytes above 127 compare unsigned and are never folded
    {"\xc3\xa9", "\xc3?", 0, 1},
    {"\xe9", "[\x80-\xff]", 0, 1},
    {"\x7f", "[\x80-\xff]", 0, 0},
    {"\xc9", "\xe9", 1, 0},
    {"\xc3\x89", "\xc3\xa9", 1, 0},
};

void expectRows() {
  for (const MatchCase& row : kRows) {
    SCOPED_TRACE(std::string("string '") + row.string + "' pattern '" + row.pattern + "' ignoreCase " +
                 std::to_string(row.ignoreCase));
    EXPECT_EQ(zib::recmatch(row.pattern, row.string, row.ignoreCase), row.recmatchResult);
    EXPECT_EQ(zib::matchPattern(row.string, row.pattern, row.ignoreCase), row.recmatchResult == 1 ? 1 : 0);
  }
}

TEST(MatcherTest, TableUnderLinuxRules) { expectRows(); }

// The matcher knows no path rules: a backslash escapes under the DOS rules too, and case follows only
// the flag.
TEST(MatcherTest, TableUnderDosRules) {
  DosRulesScope dos;
  expectRows();
}

// Folding is ASCII only whatever the locale says about other bytes.
TEST(MatcherTest, FoldingIgnoresTheLocale) {
  std::string saved = std::setlocale(LC_CTYPE, nullptr);
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) GTEST_SKIP() << "no C.UTF-8 locale";
  expectRows();
  std::setlocale(LC_CTYPE, saved.c_str());
}

// The give-up answer, step by step: each star tries the rest at every position of the string but its
// end, and its first result other than 0 is the answer. Stars, '?', escapes and plain bytes only.
int stepwiseMatch(const char* p, const char* s) {
  for (;;) {
    char c = *p++;
    if (c == '\0') return *s == '\0';
    if (c == '*') {
      if (!*p) return 1;
      for (; *s; s++) {
        if (int result = stepwiseMatch(p, s)) return result;
      }
      return 2;
    }
    if (c == '\\') c = *p++;
    if (!*s || (c != '?' && c != *s)) return 0;
    s++;
  }
}

// Every text of up to `length` pieces taken from `pieces`.
std::vector<std::string> allTexts(const std::vector<std::string>& pieces, int length) {
  std::vector<std::string> texts = {""};
  for (std::size_t from = 0; length-- > 0;) {
    std::size_t to = texts.size();
    for (std::size_t i = from; i < to; ++i)
      for (const std::string& piece : pieces) texts.push_back(texts[i] + piece);
    from = to;
  }
  return texts;
}

// Runs of stars, stars between letters and an escaped star: every pattern of up to five pieces against
// every string of up to four letters gives the stepwise answer.
TEST(MatcherTest, StarsGiveTheStepwiseAnswer) {
  const std::vector<std::string> patterns = allTexts({"a", "b", "?", "*", "\\*"}, 5);
  const std::vector<std::string> strings = allTexts({"a", "b", "*"}, 4);
  int wrong = 0;
  for (const std::string& pattern : patterns) {
    for (const std::string& string : strings) {
      int expected = stepwiseMatch(pattern.c_str(), string.c_str());
      if (zib::recmatch(pattern.c_str(), string.c_str(), 0) != expected && wrong++ < 10)
        ADD_FAILURE() << "pattern '" << pattern << "' string '" << string << "' expected " << expected;
    }
  }
  EXPECT_EQ(wrong, 0);
}

struct ManyStarsCase {
  std::string string;
  std::string pattern;
  int recmatchResult;
};

// However many stars a pattern holds, matching it needs no deeper stack.
TEST(MatcherTest, ManyStars) {
  const std::string stars(1000000, '*');
  std::string starA;
  for (int i = 0; i < 300000; ++i) starA += "*a";
  const ManyStarsCase rows[] = {
      {"", stars, 2},
      {"x", stars, 1},
      {"abc", stars + "c", 1},
      {"abc", stars + "d", 2},
      {std::string(300000, 'a'), starA, 1},
      {std::string(300000, 'a') + "b", starA, 2},
      {std::string(299999, 'a'), starA, 2},
  };
  for (const ManyStarsCase& row : rows) {
    SCOPED_TRACE("string of " + std::to_string(row.string.size()) + ", pattern of " +
                 std::to_string(row.pattern.size()));
    EXPECT_EQ(zib::recmatch(row.pattern.c_str(), row.string.c_str(), 0), row.recmatchResult);
  }
}

TEST(MatcherTest, NullTextsNeverMatch) {
  EXPECT_EQ(zib::matchPattern(nullptr, "*", 0), 0);
  EXPECT_EQ(zib::matchPattern("a", nullptr, 0), 0);
}

struct FoldCase {
  int c;
  int expected;
};

TEST(MatcherTest, FoldAscii) {
  const std::vector<FoldCase> rows = {
      {'A', 'a'}, {'Z', 'z'}, {'a', 'a'}, {'@', '@'}, {'[', '['}, {0xc9, 0xc9}, {0, 0},
  };
  for (const FoldCase& row : rows) {
    SCOPED_TRACE("character " + std::to_string(row.c));
    EXPECT_EQ(zib::foldAscii(row.c), row.expected);
  }
}

struct WildcardCase {
  const char* text;
  int expected;
};

TEST(MatcherTest, HasWildcards) {
  const std::vector<WildcardCase> rows = {
      // plain and escaped
      {"abc", 0},
      {"a\\*c", 0},
      {"a\\[b", 0},
      {"abc\\", 0},
      {"", 0},
      {nullptr, 0},
      // each wildcard
      {"a*c", 1},
      {"a[b", 1},
      {"?", 1},
      {"a]b", 0},
      // an escaped backslash leaves the star free
      {"a\\\\*", 1},
  };
  for (const WildcardCase& row : rows) {
    SCOPED_TRACE(row.text ? row.text : "(null)");
    EXPECT_EQ(zib::hasWildcards(row.text), row.expected);
  }
}

}  // namespace
