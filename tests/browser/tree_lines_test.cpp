// The text of tree lines and the -gd print.
#include "browser/tree_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tree_fixture.h"
#include "browser/tree_nav.h"

namespace zib {
namespace {

// Line `y` of the tree as getTreeLine gives it for its start node; "(none)" for no line.
std::string lineOf(const TestTree& tree, int y, const dirnode* current) {
  dirnode* start = findLastNodeAtLine(tree.root(), y);
  if (!start) return "(none)";
  const char* line = getTreeLine(start, y, &y, current, 0);
  return line ? line : "(null)";
}

// Checks the lines from 0 on against `expected`, written with dots for blanks; no node is marked.
void expectLines(const TestTree& tree, const std::vector<std::string>& expected) {
  for (int y = 0; y < static_cast<int>(expected.size()); y++) {
    SCOPED_TRACE(y);
    EXPECT_EQ(lineOf(tree, y, nullptr), dots(expected[y]));
  }
}

const std::string kMarkStart(1, kCurrentNodeStart);
const std::string kMarkEnd(1, kCurrentNodeEnd);

TEST(TreeLines, ExampleLines) {
  TestTree tree(kExamplePaths);
  const std::vector<std::string> expected = {
      "./.-+-.doc.",
      "....|- src-old ",
      "....|- src -+- app -+- cli ",
      "....|.......|.......`- gui ",
      "....|.......`- lib ",
      "....`- tmp --- a --- b ",
  };
  expectLines(tree, expected);
}

TEST(TreeLines, FoldedNodeAndCurrentMarks) {
  TestTree tree(kExamplePaths);
  tree.at("/src/app")->fold = 1;
  layoutTree(tree.root());
  const dirnode* lib = tree.at("/src/lib");
  struct Row {
    int y;
    const dirnode* current;
    std::string expected;
  };
  const Row rows[] = {
      {2, lib, dots("....|- src -++ app ")},
      {3, lib, dots("....|.......`-") + kMarkStart + "lib" + kMarkEnd},
      {4, lib, dots("....`- tmp --- a --- b ")},
      {0, tree.root(), kMarkStart + "/" + kMarkEnd + dots("-+- doc ")},
      // A mark on a node that stands on the line only as a connector changes nothing.
      {3, tree.at("/src"), dots("....|.......`- lib ")},
      {5, lib, "(none)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.y);
    EXPECT_EQ(lineOf(tree, row.y, row.current), row.expected);
  }
}

TEST(TreeLines, ConnectorsIntoFoldedChildren) {
  TestTree tree({"/a/x/1", "/a/y/1", "/a/z/1", "/b/w/1"});
  for (const char* path : {"/a/y", "/a/z", "/b/w"}) tree.at(path)->fold = 1;
  layoutTree(tree.root());
  const std::vector<std::string> expected = {
      "./.-+-.a.-+-.x.---.1.",
      "....|.....|+ y ",
      "....|.....`+ z ",
      "....`- b --+ w ",
  };
  expectLines(tree, expected);
}

TEST(TreeLines, SmallTrees) {
  struct Row {
    std::vector<std::string> paths;
    std::string line0;
  };
  const Row rows[] = {
      {{}, dots("./.")},
      {{"/a"}, dots("./.---.a.")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line0);
    TestTree tree(row.paths);
    EXPECT_EQ(lineOf(tree, 0, nullptr), row.line0);
    EXPECT_EQ(lineOf(tree, 1, nullptr), "(none)");
  }
}

TEST(TreeLines, CurrentStartNodeEndsTheLine) {
  TestTree tree({"/a"});
  std::string line = lineOf(tree, 0, tree.at("/a"));
  EXPECT_EQ(line, dots("./.---") + kMarkStart + "a" + kMarkEnd);
}

TEST(TreeLines, NullStartNode) {
  int y = 0;
  EXPECT_EQ(getTreeLine(nullptr, 0, &y, nullptr, 0), nullptr);
}

// A chain of `count` nodes with names of 200 characters below the root.
std::vector<std::string> longChain(int count) {
  std::string path;
  for (int i = 0; i < count; i++) path += "/" + std::string(199, 'a' + i) + "z";
  return {path};
}

TEST(TreeLines, LineLimit) {
  const std::string tooLong = "Zib: error: line too long in function getTreeLine()";
  TestTree ten(longChain(10));
  TestTree eleven(longChain(11));
  TestTree small({"/a"});
  std::string line = lineOf(ten, 0, nullptr);
  EXPECT_EQ(line.size(), 2053u);
  EXPECT_EQ(line.substr(0, 6), dots("./.---"));
  EXPECT_EQ(line.substr(line.size() - 2), "z ");
  EXPECT_EQ(lineOf(eleven, 0, nullptr), tooLong);
  // One name longer than the whole buffer.
  TestTree huge({"/" + std::string(3000, 'h')});
  EXPECT_EQ(lineOf(huge, 0, nullptr), tooLong);
  // The limit counts only the line being built.
  EXPECT_EQ(lineOf(small, 0, nullptr), dots("./.---.a."));
}

TEST(TreeLines, Utf8NamesKeepConnectorsAligned) {
  Utf8Locale utf8;
  if (!utf8.ok()) GTEST_SKIP() << "no UTF-8 locale";
  const std::string e = "\xc3\xa9";         // one column, two bytes
  const std::string sun = "\xe6\x97\xa5";   // two columns, three bytes
  TestTree tree({"/" + e + "/a", "/" + e + "/b", "/" + sun + "/c", "/" + sun + "/d"});
  const std::vector<std::string> expected = {
      "./.-+-." + e + ".-+-.a.",
      "....|.....`- b ",
      "....`- " + sun + " -+- c ",
      "...........`- d ",
  };
  expectLines(tree, expected);
}

TEST(TreeLines, DumpPrintsEveryLine) {
  struct Row {
    std::vector<std::string> paths;
    std::string output;
  };
  const Row rows[] = {
      {{}, " / \n"},
      {kExamplePaths, dots("./.-+-.doc.\n"
                           "....|- src-old \n"
                           "....|- src -+- app -+- cli \n"
                           "....|.......|.......`- gui \n"
                           "....|.......`- lib \n"
                           "....`- tmp --- a --- b \n")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.paths.size());
    TestTree tree(row.paths);
    testing::internal::CaptureStdout();
    dumpTree(tree.root());
    fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), row.output);
  }
  testing::internal::CaptureStdout();
  dumpTree(nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// What the print must write: getTreeLine of every leaf in pre-order, each followed by a newline.
std::string linesOfLeaves(const dirnode* node) {
  if (node->size <= 0) return std::string(getTreeLine(node, node->y, &node->y, nullptr, 0)) + "\n";
  std::string out;
  for (int i = 0; i < node->size; i++) out += linesOfLeaves(node->subdirs[i]);
  return out;
}

std::string printed(const dirnode* tree) {
  testing::internal::CaptureStdout();
  dumpTree(tree);
  fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

// Wide and deep enough that the print fills several output blocks.
std::vector<std::string> manyPaths() {
  std::vector<std::string> paths;
  for (int i = 0; i < 40; i++) {
    for (int j = 0; j < 40; j++) paths.push_back("/top" + std::to_string(i) + "/mid" + std::to_string(j) + "/leaf");
  }
  return paths;
}

TEST(TreeLines, DumpWritesTheLineOfEveryLeaf) {
  std::vector<std::string> nearLimit = longChain(10);
  nearLimit.push_back("/b");
  std::vector<std::string> pastLimit = longChain(11);
  pastLimit.insert(pastLimit.begin(), "/0");
  pastLimit.push_back("/b/c");
  struct Row {
    const char* name;
    std::vector<std::string> paths;
    const char* folded;  // a node folded after the layout (no new layout), or null
    int relayout;        // 1: lay the tree out again after folding
  };
  const Row rows[] = {
      {"example", kExamplePaths, nullptr, 0},
      {"several output blocks", manyPaths(), nullptr, 0},
      {"a line that just fits", nearLimit, nullptr, 0},
      {"a line past the limit between short ones", pastLimit, nullptr, 0},
      // The print does not look at fold flags, but the lines do.
      {"folded, laid out again", kExamplePaths, "/src/app", 1},
      {"folded, old layout", kExamplePaths, "/src/app", 0},
      {"folded leaf", kExamplePaths, "/src/lib", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TestTree tree(row.paths);
    if (row.folded) tree.at(row.folded)->fold = 1;
    if (row.relayout) layoutTree(tree.root());
    std::string expected = linesOfLeaves(tree.root());
    EXPECT_EQ(printed(tree.root()), expected);
  }
}

TEST(TreeLines, DumpOfUtf8Names) {
  Utf8Locale utf8;
  if (!utf8.ok()) GTEST_SKIP() << "no UTF-8 locale";
  TestTree tree({"/\xc3\xa9t\xc3\xa9/a", "/\xc3\xa9t\xc3\xa9/b/c", "/\xe6\x97\xa5/d", "/\xe6\x97\xa5/e", "/z"});
  EXPECT_EQ(printed(tree.root()), linesOfLeaves(tree.root()));
  // Blanks stand for the columns of a name: é one, 日 two.
  EXPECT_EQ(printed(tree.root()), dots("./.-+-.z.\n"
                                       "....|-.\xc3\xa9t\xc3\xa9.-+-.a.\n"
                                       "....|.......`-.b.---.c.\n"
                                       "....`-.\xe6\x97\xa5.-+-.d.\n"
                                       "...........`-.e.\n"));
}

}  // namespace
}  // namespace zib
