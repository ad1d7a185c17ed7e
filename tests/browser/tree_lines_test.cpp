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
  for (int y = 0; y < 6; y++) {
    SCOPED_TRACE(y);
    EXPECT_EQ(lineOf(tree, y, nullptr), dots(expected[y]));
  }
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
  for (int y = 0; y < 4; y++) {
    SCOPED_TRACE(y);
    EXPECT_EQ(lineOf(tree, y, nullptr), dots(expected[y]));
  }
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
  for (int y = 0; y < 4; y++) {
    SCOPED_TRACE(y);
    EXPECT_EQ(lineOf(tree, y, nullptr), dots(expected[y]));
  }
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

}  // namespace
}  // namespace zib
