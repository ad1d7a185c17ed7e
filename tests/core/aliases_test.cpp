// The alias file: words, paths, odd lines, and where an alias path goes.
#include "core/aliases.h"

#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "paths/path_rules.h"
#include "support/fixture.h"

namespace zib {
namespace {

using namespace std::string_literals;

struct AliasMatches {
  std::vector<std::string> perfect;
  std::vector<std::string> wild;
  std::string errors;
};

// What matchAliasFile adds for `pattern` from `file` to a perfect list that holds `perfectBefore`.
AliasMatches matchAliases(const std::string& pattern, const std::string& file, int wildOnly,
                          const std::vector<std::string>& perfectBefore = {}) {
  nameset* perfect = namesetOf(perfectBefore);
  nameset* wild = namesetNew();
  CaptureStderr();
  matchAliasFile(pattern.c_str(), file.c_str(), perfect, wild, wildOnly);
  AliasMatches matches{contentsOf(perfect), contentsOf(wild), GetCapturedStderr()};
  freeNameset(perfect, 1);
  freeNameset(wild, 1);
  return matches;
}

TEST(MatchAliasFile, Table) {
  struct Row {
    const char* what;
    const char* content;  // null: no alias file
    std::string pattern;
    int wildOnly;
    std::vector<std::string> perfectBefore;
    std::vector<std::string> perfect;
    std::vector<std::string> wild;
    std::string errors;
  };
  const std::string longWord(300, 'w');
  const std::string overlongWord = longWord + " /a\n";
  const std::string tooLong = "Zib: error: line too long in zib_getline() ( > 1027). Fix: increase DD_MAXPATH.\n";
  // A path of its first character and 1027 more fills the reader exactly and is whole.
  const std::string fullPath = "/" + std::string(1027, 'x');
  const std::string fullLine = "p " + fullPath + "\r\nq /b\n";
  const std::string overlongPath = "p " + fullPath + "y q /b\np /c\n";
  const Row rows[] = {
      {"word", "proj /work/proj\n", "proj", 0, {}, {"/work/proj"}, {}, ""},
      {"leading slash of the pattern", "proj /work/proj\n", "/proj", 0, {}, {"/work/proj"}, {}, ""},
      {"case counts", "proj /work/proj\n", "Proj", 0, {}, {}, {}, ""},
      {"wild only", "proj /work/proj\n", "proj", 1, {}, {}, {"/work/proj"}, ""},
      {"already perfect", "proj /work/proj\n", "proj", 0, {"/work/proj"}, {"/work/proj"}, {}, ""},
      // Under -w the path joins the wild list, so that is the list it must not be in already.
      {"perfect elsewhere, wild only", "proj /work/proj\n", "proj", 1, {"/work/proj"}, {"/work/proj"}, {"/work/proj"}, ""},
      {"repeated path, wild only", "p /a\np /a\n", "p", 1, {}, {}, {"/a"}, ""},
      {"repeated path", "p /a\np /a\n", "p", 0, {}, {"/a"}, {}, ""},
      // Trailing slashes name the same directory; a root keeps its slash.
      {"trailing slash of a perfect one", "p /a/\n", "p", 0, {"/a"}, {"/a"}, {}, ""},
      {"trailing slashes, wild only", "p /a//\np /a\n", "p", 1, {}, {}, {"/a"}, ""},
      {"root", "p /\np //\n", "p", 0, {}, {"/"}, {}, ""},
      {"joins other perfect matches", "proj /work/proj\n", "proj", 0, {"/a/proj"}, {"/a/proj", "/work/proj"}, {}, ""},
      {"other case is another directory", "proj /Work/Proj\n", "proj", 0, {"/work/proj"}, {"/work/proj", "/Work/Proj"}, {}, ""},
      {"repeated words", "p /a\nq /x\np /b\n", "p", 0, {}, {"/a", "/b"}, {}, ""},
      {"blank lines and indentation", "\n\n  \t p /a\n", "p", 0, {}, {"/a"}, {}, ""},
      {"several blanks after the word", "p    /a\n", "p", 0, {}, {"/a"}, {}, ""},
      {"a tab begins the path", "p\t/a\n", "p", 0, {}, {"\t/a"}, {}, ""},
      {"trailing blanks kept", "p /a  \n", "p", 0, {}, {"/a  "}, {}, ""},
      {"carriage return dropped", "p /a\r\n", "p", 0, {}, {"/a"}, {}, ""},
      {"not normalised", "p /a//b/\n", "p", 0, {}, {"/a//b"}, {}, ""},
      {"no last line feed", "p /a", "p", 0, {}, {"/a"}, {}, ""},
      {"word with nothing after it", "p\nq /b\n", "p", 0, {}, {}, {}, ""},
      {"the line after a lone word", "p\nq /b\n", "q", 0, {}, {"/b"}, {}, ""},
      {"word with a blank after it only", "p \nq /b\n", "p", 0, {}, {}, {}, ""},
      // A word too long for the reader is no alias, not even of its first 255 characters.
      {"overlong word", overlongWord.c_str(), longWord.substr(0, 255), 0, {}, {}, {}, ""},
      {"path that fills the reader", fullLine.c_str(), "p", 0, {}, {fullPath}, {}, ""},
      {"the line after it", fullLine.c_str(), "q", 0, {}, {"/b"}, {}, ""},
      // A longer path is dropped with the rest of its line, never cut.
      {"overlong path", overlongPath.c_str(), "p", 0, {}, {"/c"}, {}, tooLong},
      {"missing file", nullptr, "p", 0, {}, {}, {}, ""},
  };
  TempDir tree;
  std::string file = tree.path("alias.zib");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    if (row.content) tree.file("alias.zib", row.content);
    else unlink(file.c_str());
    AliasMatches matches = matchAliases(row.pattern, file, row.wildOnly, row.perfectBefore);
    EXPECT_EQ(matches.errors, row.errors);
    EXPECT_EQ(matches.perfect, row.perfect);
    EXPECT_EQ(matches.wild, row.wild);
  }
}

// A word or a path holding a NUL is no alias: its text before the NUL would be another one.
TEST(MatchAliasFile, NulBytesMakeNoAlias) {
  struct Row {
    const char* what;
    std::string content;
    std::vector<std::string> perfect;  // for the pattern p
  };
  const Row rows[] = {
      {"in the word", "p\0x /a\np /b\n"s, {"/b"}},
      {"in the path", "p /a\0x\np /b\n"s, {"/b"}},
      {"at the end of the path", "p /a\0\np /b\n"s, {"/b"}},
      {"the first byte of the path", "p \0/a\np /b\n"s, {"/b"}},
  };
  TempDir tree;
  std::string file = tree.path("alias.zib");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    tree.file("alias.zib", row.content);
    AliasMatches matches = matchAliases("p", file, 0);
    EXPECT_EQ(matches.errors, "");
    EXPECT_EQ(matches.perfect, row.perfect);
    EXPECT_TRUE(matches.wild.empty());
  }
}

// The alias file is named as the program names its files, on a drive under the DOS rules.
TEST(MatchAliasFile, OnADrive) {
  TempDir tree;
  tree.dirs("d");
  tree.file("d/alias.zib", "proj c:/work/proj\n");
  ASSERT_EQ(useDosDrives(tree), 0);
  AliasMatches matches = matchAliases("proj", "d:/alias.zib", 0);
  useLinuxRules();
  EXPECT_EQ(matches.perfect, std::vector<std::string>{"c:/work/proj"});
  EXPECT_EQ(matches.wild, std::vector<std::string>{});
  EXPECT_EQ(matches.errors, "");
}

}  // namespace
}  // namespace zib
