// The wildcard matcher: stars, sets, escapes, case folding, the give-up answer, and hasWildcards.
#include "paths/matcher.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "paths_test_support.h"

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
