// Matching tree-data files: perfect and wild matches, ban, duplicate and filter tests, relative
// files, cut and odd lines, big files read in blocks, and the -j choice.
#include "core/matching.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "paths/matcher.h"
#include "paths/path_limits.h"
#include "paths/path_rules.h"
#include "support/fixture.h"

namespace zib {
namespace {

using namespace std::string_literals;

struct Lists {
  std::vector<std::string> perfect;
  std::vector<std::string> wild;
};

struct Options {
  int ignoreCase = 1;
  int wildOnly = 0;
  std::vector<std::string> banned;
  std::vector<std::string> filters;
};

// Matches `pattern` against tree files holding `files` (in order) and returns both lists.
Lists matchFiles(const TempDir& tree, const std::vector<std::string>& files, const std::string& pattern,
                 const Options& options) {
  nameset* perfect = namesetNew();
  nameset* wild = namesetNew();
  nameset* banned = options.banned.empty() ? nullptr : namesetOf(options.banned);
  nameset* filters = namesetOf(options.filters);
  for (size_t i = 0; i < files.size(); i++) {
    std::string name = tree.path("tree" + std::to_string(i) + ".zib");
    writeFile(name, files[i]);
    matchTreeFile(pattern.c_str(), name.c_str(), options.ignoreCase, perfect, wild, banned, filters, 0,
                  options.wildOnly);
  }
  Lists lists{contentsOf(perfect), contentsOf(wild)};
  freeNameset(perfect, 1);
  freeNameset(wild, 1);
  freeNameset(banned, 1);
  freeNameset(filters, 1);
  return lists;
}

TEST(MatchTreeFile, Table) {
  struct Row {
    const char* what;
    std::vector<std::string> files;
    std::string pattern;
    Options options;
    Lists expected;
  };
  const Row rows[] = {
      // Perfect and wild.
      {"perfect first", {"/a/src\n/a/src2\n/a/mysrc\n"}, "src", {}, {{"/a/src"}, {}}},
      {"wild before perfect", {"/a/src2\n/a/src\n/a/mysrc\n"}, "src", {}, {{"/a/src"}, {"/a/src2"}}},
      {"no wild after a perfect of an earlier file", {"/a/src\n", "/b/src2\n"}, "src", {}, {{"/a/src"}, {}}},
      {"case folded", {"/a/SRC\n"}, "src", {}, {{"/a/SRC"}, {}}},
      {"case kept with +i", {"/a/SRC\n/a/src\n"}, "src", {0, 0, {}, {}}, {{"/a/src"}, {}}},
      {"wild only", {"/a/SRC\n/a/src2\n"}, "src", {1, 1, {}, {}}, {{}, {"/a/SRC", "/a/src2"}}},
      {"last component only", {"/usr\n/a/usr\n/a/usr/b\n"}, "/usr", {}, {{"/usr", "/a/usr"}, {}}},
      {"not anchored", {"/x/afoo/bar\n/x/foo/bar\n/x/bar\n"}, "foo/bar", {}, {{"/x/afoo/bar", "/x/foo/bar"}, {}}},
      {"the root", {"/\n/a\n/b/c\n"}, "/", {}, {{"/"}, {}}},
      {"the root after other lines", {"/a\n/\n"}, "/", {}, {{"/"}, {"/a"}}},
      {"trailing slash dropped", {"/a/b/\n"}, "b", {}, {{"/a/b"}, {}}},
      {"a colon before the trailing slash names no root", {"/x/c:/\n/\n"}, "/", {}, {{"/"}, {"/x/c:"}}},
      // Wildcards give wild matches only.
      {"star", {"/a/src\n/a/sc\n/a/b\n/s/c\n"}, "s*c", {}, {{}, {"/a/src", "/a/sc"}}},
      {"leading star", {"/a/src\n/b/rc\n/c/rcx\n"}, "*rc", {}, {{}, {"/a/src", "/b/rc"}}},
      {"question mark", {"/a/src\n/a/sxc\n/a/sc\n"}, "s?c", {}, {{}, {"/a/src", "/a/sxc"}}},
      {"set", {"/a/src\n/a/mrc\n/a/xrc\n"}, "[sm]rc", {}, {{}, {"/a/src", "/a/mrc"}}},
      {"star with a path", {"/w/a/src\n/w/b/src\n"}, "a/s*", {}, {{}, {"/w/a/src"}}},
      // Escaped wildcards are plain characters.
      {"escaped star", {"/x/a*c\n/x/abc\n"}, "a\\*c", {}, {{"/x/a*c"}, {}}},
      {"lone backslash at the end", {"/x/a\\\n/x/a\n"}, "a\\", {}, {{}, {}}},
      // Bytes beyond ASCII compare as bytes, folded or not.
      {"UTF-8 name", {"/a/\xc3\xa9t\xc3\xa9\n/a/\xc3\x89t\xc3\xa9\n"}, "\xc3\xa9t\xc3\xa9", {0, 0, {}, {}}, {{"/a/\xc3\xa9t\xc3\xa9"}, {}}},
      // Ban, duplicate and filter tests.
      {"banned below", {"/a\n/a/x/src\n/ab/src\n"}, "src", {1, 0, {"/a"}, {}}, {{"/ab/src"}, {}}},
      {"ban ignores case", {"/A/src\n/b/src\n"}, "src", {1, 0, {"/a"}, {}}, {{"/b/src"}, {}}},
      {"ban pattern", {"/a/tmp1/src\n/a/src\n"}, "src", {1, 0, {"/a/tmp*"}, {}}, {{"/a/src"}, {}}},
      {"same line in two files", {"/a/src\n", "/a/src\n/b/src\n"}, "src", {}, {{"/a/src", "/b/src"}, {}}},
      {"case differs: two directories on Linux", {"/A/Src\n/a/src\n"}, "src", {}, {{"/A/Src", "/a/src"}, {}}},
      {"wild duplicates", {"/a/src1\n/a/src1\n/a/src2\n"}, "src", {}, {{}, {"/a/src1", "/a/src2"}}},
      {"filter", {"/x/proj/src\n/x/src\n/PROJ/src\n"}, "src", {1, 0, {}, {"*proj*"}}, {{"/x/proj/src", "/PROJ/src"}, {}}},
      {"several filters", {"/x/a/src\n/x/b/src\n/x/c/src\n"}, "src", {1, 0, {}, {"*/a/*", "*/c/*"}}, {{"/x/a/src", "/x/c/src"}, {}}},
      // Odd lines.
      {"carriage returns and no last line feed", {"/a/src\r\n\r\n/b/src"}, "src", {}, {{"/a/src", "/b/src"}, {}}},
      {"empty lines", {"\n\n/a/src\n\n"}, "src", {}, {{"/a/src"}, {}}},
      // A line holding a NUL names no directory: the text before the NUL is no record.
      {"NUL in a line", {std::string("/a/src\0/x\n/b/src\n", 16)}, "src", {}, {{"/b/src"}, {}}},
      {"NUL at the end of a line", {"/a/src\0\n/a/src2\n"s}, "src", {}, {{}, {"/a/src2"}}},
      {"NUL in a line of 1027 characters", {"/" + std::string(1021, 'y') + "/src" + std::string(1, '\0') + "\n"}, "src", {}, {{}, {}}},
      {"the pieces of a cut line", {"/" + std::string(1100, 'x') + "/src\n/" + std::string(1026, 'y') + "\n/a/src\n"}, "src", {}, {{"/a/src"}, {}}},
      {"a line of 1026 characters", {"/" + std::string(1021, 'y') + "/src\n"}, "src", {}, {{"/" + std::string(1021, 'y') + "/src"}, {}}},
      // A line that fills the buffer exactly is whole; one character more and its first piece
      // would name another directory.
      {"a line of 1027 characters", {"/" + std::string(1022, 'y') + "/src\r\n/a/src\n"}, "src", {}, {{"/" + std::string(1022, 'y') + "/src", "/a/src"}, {}}},
      {"a line of 1027 characters at the end", {"/" + std::string(1022, 'y') + "/src"}, "src", {}, {{"/" + std::string(1022, 'y') + "/src"}, {}}},
      {"cut right after the name", {"/" + std::string(1022, 'y') + "/srcx\n"}, "src", {}, {{}, {}}},
  };
  TempDir tree;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CaptureStderr();
    Lists got = matchFiles(tree, row.files, row.pattern, row.options);
    GetCapturedStderr();
    EXPECT_EQ(got.perfect, row.expected.perfect);
    EXPECT_EQ(got.wild, row.expected.wild);
  }
}

TEST(MatchTreeFile, CutLinesAreReported) {
  TempDir tree;
  CaptureStderr();
  matchFiles(tree, {"/" + std::string(1026, 'x') + "\n/" + std::string(2100, 'x') + "\n/ok\n"}, "ok", {});
  EXPECT_EQ(GetCapturedStderr(),
            "Zib: error: line too long in zib_getline() ( > 1027). Fix: increase DD_MAXPATH.\n"
            "Zib: error: line too long in zib_getline() ( > 1027). Fix: increase DD_MAXPATH.\n");
}

// A file that cannot be opened or read adds nothing, with the message of each case; a file that
// need not be there (matchOptionalTreeFile) is passed over in silence either way.
TEST(MatchTreeFile, UnreadableFileIsReported) {
  TempDir tree;
  tree.dirs("adir");
  struct Row {
    std::string file;
    int optional;
    std::string errors;
  };
  const Row rows[] = {
      {tree.path("missing.zib"), 0, "Zib: error: Permission denied to open file " + tree.path("missing.zib") + "\n"},
      {tree.path("adir"), 0,
       "Zib: error: reading file " + tree.path("adir") + " failed: " + std::strerror(EISDIR) + "\n"},
      {tree.path("missing.zib"), 1, ""},
      {tree.path("adir"), 1, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file + (row.optional ? " optional" : ""));
    nameset* perfect = namesetNew();
    nameset* wild = namesetNew();
    nameset* filters = namesetNew();
    CaptureStderr();
    auto match = row.optional ? matchOptionalTreeFile : matchTreeFile;
    match("src", row.file.c_str(), 1, perfect, wild, nullptr, filters, 0, 0);
    EXPECT_EQ(GetCapturedStderr(), row.errors);
    EXPECT_EQ(perfect->size + wild->size, 0);
    freeNameset(perfect, 1);
    freeNameset(wild, 1);
    freeNameset(filters, 1);
  }
}

TEST(MatchTreeFile, RelativeFile) {
  struct Row {
    std::string pattern;
    Lists expected;
  };
  TempDir tree;
  tree.dirs("p");
  std::string file = tree.path("p/rtdata.zib");
  // Lines that fill a path buffer with the prefix, and one character more.
  size_t room = kPathBufferSize - 1 - (tree.root() + "/p/").size();
  std::string fits = std::string(room - 5, 'f') + "/deep";
  std::string tooLong = std::string(room - 4, 'g') + "/deep";
  const Row rows[] = {
      {"foo/bar", {{"/p/foo/bar"}, {}}},
      // The prefix is no part of the tested text.
      {"p/foo/bar", {{}, {}}},
      {"ba", {{}, {"/p/foo/bar"}}},
      // A path too long with its prefix is passed over, not cut.
      {"deep", {{"/p/" + fits}, {}}},
  };
  tree.file("p/rtdata.zib", "\nfoo\nfoo/bar\n" + tooLong + "\n" + fits + "\n");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.pattern);
    nameset* perfect = namesetNew();
    nameset* wild = namesetNew();
    nameset* filters = namesetNew();
    matchTreeFile(row.pattern.c_str(), file.c_str(), 1, perfect, wild, nullptr, filters, 1, 0);
    std::vector<std::string> expectedPerfect, expectedWild;
    for (const std::string& p : row.expected.perfect) expectedPerfect.push_back(tree.root() + p);
    for (const std::string& w : row.expected.wild) expectedWild.push_back(tree.root() + w);
    EXPECT_EQ(contentsOf(perfect), expectedPerfect);
    EXPECT_EQ(contentsOf(wild), expectedWild);
    freeNameset(perfect, 1);
    freeNameset(wild, 1);
    freeNameset(filters, 1);
  }
}

// A file of several blocks, with lines across the block ends, carriage returns in one part and a
// cut line in another, gives every line in order.
TEST(MatchTreeFile, BigFileInBlocks) {
  TempDir tree;
  std::string content;
  std::vector<std::string> expected;
  for (int i = 0; content.size() < 3500000; i++) {
    std::string line = "/p" + std::to_string(i) + "/" + std::string(i % 97, 'q') + "/m" + std::to_string(i);
    expected.push_back(line);
    content += line + (i > 12000 && i < 13000 ? "\r\n" : "\n");
    if (i == 20000) content += "/" + std::string(5000, 'm') + "\n";
    // A whole line of 1027 characters that ends with the first block, its line feed in the next.
    constexpr size_t kFirstBlock = 1 << 20;
    if (content.size() + 2000 >= kFirstBlock && content.size() < kFirstBlock - 1100) {
      content += "/f/" + std::string(kFirstBlock - 1027 - content.size() - 4, 'q') + "\n";
      std::string full = "/" + std::string(1023, 'q') + "/mz";
      expected.push_back(full);
      content += full + "\n";
    }
  }
  CaptureStderr();
  Lists got = matchFiles(tree, {content}, "m*", {});
  GetCapturedStderr();
  EXPECT_TRUE(got.perfect.empty());
  ASSERT_EQ(got.wild.size(), expected.size());
  EXPECT_EQ(got.wild, expected);
}

// The rules of a match, one line after another, without the shortcuts the matcher takes (the
// literal text a name must hold, the end of wild matches after a perfect one): for lines without
// ban or filter, what matchTreeFile must give.
Lists matchByTheRules(const std::vector<std::string>& lines, const std::string& pattern, int ignoreCase,
                      int wildOnly) {
  size_t slash = pattern.rfind('/');
  std::string namePart = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
  std::string namePattern = namePart;
  std::string pathPattern = "*" + pattern;
  int wildMode = hasWildcards(namePart.c_str());
  if (!wildMode) {
    namePattern += "*";
    pathPattern += "*";
  }
  if (wildOnly) wildMode = 1;
  Lists lists;
  auto addOnce = [](std::vector<std::string>* list, const std::string& line) {
    for (const std::string& have : *list)
      if (have == line) return;
    list->push_back(line);
  };
  for (std::string line : lines) {
    if (line.size() > 1 && line.back() == '/' && line[line.size() - 2] != ':') line.pop_back();
    size_t cut = line.rfind('/');
    std::string name = cut == std::string::npos ? line : line.substr(cut + 1);
    int onPath = matchPattern(line.c_str(), pathPattern.c_str(), ignoreCase);
    if (!wildMode && onPath && matchPattern(name.c_str(), namePart.c_str(), ignoreCase)) {
      addOnce(&lists.perfect, line);
    } else if (lists.perfect.empty() && onPath && matchPattern(name.c_str(), namePattern.c_str(), ignoreCase)) {
      addOnce(&lists.wild, line);
    }
  }
  return lists;
}

// Many patterns of letters of both cases, wildcards, sets and escapes against lines of the same
// characters: the matcher's shortcuts never change what the rules give.
TEST(MatchTreeFile, SameAsTheRules) {
  const std::string pathBytes = "aAb*?[]\\!";
  const std::string patternBytes = pathBytes + "/";
  unsigned seed = 12345;
  auto next = [&seed](size_t range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<size_t>((seed >> 16) % range);
  };
  std::vector<std::string> lines;
  std::string content;
  for (int i = 0; i < 400; i++) {
    std::string line;
    for (size_t depth = 1 + next(3); depth > 0; depth--) {
      line += "/";
      for (size_t n = next(4); n > 0; n--) line += pathBytes[next(pathBytes.size())];
    }
    lines.push_back(line);
    content += line + "\n";
  }
  TempDir tree;
  for (int i = 0; i < 3000; i++) {
    std::string pattern;
    for (size_t n = 1 + next(5); n > 0; n--) pattern += patternBytes[next(patternBytes.size())];
    int ignoreCase = static_cast<int>(next(2));
    int wildOnly = next(5) == 0;
    SCOPED_TRACE("pattern " + pattern + " ignoreCase " + std::to_string(ignoreCase) + " wildOnly " +
                 std::to_string(wildOnly));
    Options options;
    options.ignoreCase = ignoreCase;
    options.wildOnly = wildOnly;
    Lists got = matchFiles(tree, {content}, pattern, options);
    Lists expected = matchByTheRules(lines, pattern, ignoreCase, wildOnly);
    ASSERT_EQ(got.perfect, expected.perfect);
    ASSERT_EQ(got.wild, expected.wild);
  }
}

TEST(MatchTreeFile, DosRules) {
  struct Row {
    std::string lines;
    std::string pattern;
    Lists expected;
  };
  const Row rows[] = {
      {"c:/x/foo\nd:/x/foo\n", "c:/foo", {{"c:/x/foo"}, {}}},
      {"/A/Src\n/a/src\n", "src", {{"/A/Src"}, {}}},
      {"c:/\nc:/a\n", "c:/", {{"c:/"}, {}}},
      // Every root is a perfect match of '/', not only the first.
      {"c:/\nd:/\nc:/a\n", "/", {{"c:/", "d:/"}, {}}},
  };
  TempDir tree;
  ASSERT_EQ(useDosDrives(tree), 0);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.pattern);
    nameset* perfect = namesetNew();
    nameset* wild = namesetNew();
    nameset* filters = namesetNew();
    // The file is named as the program names its files: on a drive, here c:.
    tree.file("c/tree.zib", row.lines);
    matchTreeFile(row.pattern.c_str(), "c:/tree.zib", 1, perfect, wild, nullptr, filters, 0, 0);
    EXPECT_EQ(contentsOf(perfect), row.expected.perfect);
    EXPECT_EQ(contentsOf(wild), row.expected.wild);
    freeNameset(perfect, 1);
    freeNameset(wild, 1);
    freeNameset(filters, 1);
  }
  useLinuxRules();
}

TEST(IsInNamesetNoCase, Table) {
  nameset* set = namesetOf({"/a/src", "/b"});
  EXPECT_EQ(isInNamesetNoCase("/a/src", set), 1);
  EXPECT_EQ(isInNamesetNoCase("/A/src", set), 0);
  EXPECT_EQ(isInNamesetNoCase("/a/sr", set), 0);
  EXPECT_EQ(isInNamesetNoCase(nullptr, set), 0);
  EXPECT_EQ(isInNamesetNoCase("/b", nullptr), 0);
  freeNameset(set, 1);
}

TEST(FailsFilter, Table) {
  struct Row {
    std::vector<std::string> filters;
    std::string path;
    int fails;
  };
  const Row rows[] = {
      {{}, "/any", 0},
      {{"*proj*"}, "/x/PROJ/y", 0},
      {{"*proj*"}, "/x/y", 1},
      {{"*a*", "*b*"}, "/b", 0},
      {{"*a*", "*b*"}, "/c", 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    nameset* filters = namesetOf(row.filters);
    EXPECT_EQ(failsFilter(row.path.c_str(), filters), row.fails);
    freeNameset(filters, 1);
  }
}

TEST(NextMatchAfterCwd, CyclesThroughTheSortedMatches) {
  TempDir tree;
  for (const char* d : {"a", "b", "c", "d"}) tree.dirs(d);
  struct Row {
    std::vector<std::string> matches;  // as found, before sorting
    std::string cwd;
    int position;
  };
  const Row rows[] = {
      {{"c", "a", "b"}, "a", 2},
      {{"c", "a", "b"}, "b", 3},
      {{"c", "a", "b"}, "c", 1},
      {{"c", "a", "b"}, "d", 1},
      // A directory listed twice is stepped past as a whole, also when it ends the list.
      {{"b", "a", "b", "c"}, "b", 4},
      {{"b", "a", "b"}, "b", 1},
      {{"a", "b", "a"}, "a", 3},
      {{"a", "a"}, "a", 1},
  };
  int keepDrive = 1;
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::PrintToString(row.matches) + " in " + row.cwd);
    std::vector<std::string> paths;
    for (const std::string& m : row.matches) paths.push_back(tree.path(m));
    nameset* list = namesetOf(paths);
    tree.enter(row.cwd);
    EXPECT_EQ(nextMatchAfterCwd(list, &keepDrive), row.position);
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(contentsOf(list), paths);
    freeNameset(list, 1);
  }
  EXPECT_EQ(nextMatchAfterCwd(nullptr, &keepDrive), 0);
  nameset* empty = namesetNew();
  EXPECT_EQ(nextMatchAfterCwd(empty, &keepDrive), 1);
  freeNameset(empty, 1);
}

// A current directory that is gone cannot be read: it is no entry, not the root.
TEST(NextMatchAfterCwd, UnreadableCurrentDirectory) {
  TempDir tree;
  tree.dirs("gone");
  int keepDrive = 1;
  nameset* list = namesetOf({"/", tree.path("x")});
  tree.enter("gone");
  ASSERT_EQ(rmdir(tree.path("gone").c_str()), 0);
  EXPECT_EQ(nextMatchAfterCwd(list, &keepDrive), 1);
  freeNameset(list, 1);
}

}  // namespace
}  // namespace zib
