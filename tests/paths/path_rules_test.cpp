// The path rules: drive prefixes, and the literal directory comparisons that follow the case rule.
#include "paths/path_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "paths/fs.h"
#include "support/fixture.h"

using namespace zib;

namespace {

TEST(PathRulesTest, LinuxRulesHoldByDefault) {
  EXPECT_EQ(zib::pathRules().drives, 0);
  EXPECT_EQ(zib::pathRules().backslashSeparates, 0);
  EXPECT_EQ(zib::pathRules().caseSensitive, 1);
  {
    DosRulesScope dos;
    EXPECT_EQ(zib::pathRules().drives, 1);
    EXPECT_EQ(zib::pathRules().backslashSeparates, 1);
    EXPECT_EQ(zib::pathRules().caseSensitive, 0);
  }
  EXPECT_EQ(zib::pathRules().drives, 0);
}

TEST(PathRulesTest, SwitchFailsWithoutDriveRoots) {
  TempDir t;
  std::string missing = t.path("missing");
  const char* roots[4] = {t.root().c_str(), t.root().c_str(), missing.c_str(), t.root().c_str()};
  EXPECT_EQ(zib::useDosRules(roots), -1);
  EXPECT_EQ(zib::pathRules().drives, 0);
  EXPECT_EQ(zib::getDrive(), -1);
}

struct PrefixCase {
  const char* path;
  int linux;
  int dos;
};

TEST(PathRulesTest, DrivePrefix) {
  const std::vector<PrefixCase> rows = {
      // letters of either case, alone or before a path
      {"c:", 0, 1},
      {"C:/x", 0, 1},
      {"z:name", 0, 1},
      // no drive
      {"1:a", 0, 0},
      {":a", 0, 0},
      {"c", 0, 0},
      {"", 0, 0},
      {"/c:", 0, 0},
      {"\xc3\xa9:", 0, 0},
      {"[:", 0, 0},
  };
  expectUnderBothRules(
      rows, [](const PrefixCase& row) { return row.path; },
      [](const PrefixCase& row) { return zib::hasDrivePrefix(row.path); });
  EXPECT_EQ(zib::hasDrivePrefix(nullptr), 0);
}

struct CompareCase {
  const char* a;
  const char* b;
  int linux;
  int dos;
};

TEST(PathRulesTest, SameDirectory) {
  const std::vector<CompareCase> rows = {
      {"/a/src", "/a/src", 1, 1},
      // case: two directories on Linux, one under DOS; only ASCII letters fold
      {"/A/src", "/a/src", 0, 1},
      {"c:/Games", "C:/GAMES", 0, 1},
      {"/\xc3\x89t\xc3\xa9", "/\xc3\xa9t\xc3\xa9", 0, 0},
      // different lengths, prefixes, wildcards taken literally
      {"/a/src", "/a/src/", 0, 0},
      {"/a/sr", "/a/src", 0, 0},
      {"/a/*", "/a/src", 0, 0},
      {"", "", 1, 1},
  };
  expectUnderBothRules(
      rows, [](const CompareCase& row) { return std::string(row.a) + " vs " + row.b; },
      [](const CompareCase& row) {
        int same = zib::sameDirectory(row.a, row.b);
        EXPECT_EQ(zib::sameDirectory(row.b, row.a), same) << "the comparison is symmetric";
        return same;
      });
  EXPECT_EQ(zib::sameDirectory(nullptr, nullptr), 0);
  EXPECT_EQ(zib::sameDirectory("/a", nullptr), 0);
}

TEST(PathRulesTest, PathAtOrBelow) {
  const std::vector<CompareCase> rows = {
      // path, dir: the directory itself and what lies below it
      {"/a/src", "/a/src", 1, 1},
      {"/a/src/lib", "/a/src", 1, 1},
      {"/a/src/lib/x", "/a/src", 1, 1},
      // a sibling that shares the prefix, and the parent
      {"/a/srcx", "/a/src", 0, 0},
      {"/a/sr", "/a/src", 0, 0},
      {"/a", "/a/src", 0, 0},
      // roots cover everything on them
      {"/x", "/", 1, 1},
      {"/", "/", 1, 1},
      {"c:/x/y", "c:/", 1, 1},
      // case follows the rules
      {"/a/Src/lib", "/a/src", 0, 1},
      {"/A/SRC", "/a/src", 0, 1},
      // wildcards and backslashes are literal
      {"/a/b", "/a/*", 0, 0},
      {"/a/*/c", "/a/*", 1, 1},
      {"/a/s[r]c", "/a/s[r]c", 1, 1},
      {"/a/src", "/a/s[r]c", 0, 0},
      {"/a/s?c/d", "/a/s?c", 1, 1},
      {"/a/sxc", "/a/s?c", 0, 0},
      {"/a\\b/c", "/a\\b", 1, 1},
      // nothing is below the empty text
      {"/a", "", 0, 0},
  };
  expectUnderBothRules(
      rows, [](const CompareCase& row) { return std::string(row.a) + " below " + row.b; },
      [](const CompareCase& row) { return zib::isPathAtOrBelow(row.a, row.b); });
  EXPECT_EQ(zib::isPathAtOrBelow(nullptr, "/"), 0);
  EXPECT_EQ(zib::isPathAtOrBelow("/", nullptr), 0);
}

}  // namespace
