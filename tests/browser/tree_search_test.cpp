// Wildcard search over the example tree.
#include "browser/tree_search.h"

#include <gtest/gtest.h>

#include <string>

#include "tree_fixture.h"

namespace zib {
namespace {

TEST(TreeSearch, SearchModeTable) {
  TestTree tree(kExamplePaths);
  struct Row {
    const char* pattern;
    const char* from;
    int forward;
    int ignoreCase;
    const char* expected;
  };
  const Row rows[] = {
      // forward, over the end of the tree
      {"s", "/", 1, 1, "/src-old"},
      {"s", "/src-old", 1, 1, "/src"},
      {"s", "/src", 1, 1, "/src-old"},
      // backward from doc: the root, then from the last node back
      {"s", "/doc", 0, 1, "/src"},
      {"s", "/src-old", 0, 1, "/src"},
      // a '/' in the pattern: the last part begins the name, the whole lies in the path
      {"app/", "/", 1, 1, "/src/app/cli"},
      {"app/", "/src/app/cli", 1, 1, "/src/app/gui"},
      {"/src/app/gui", "/doc", 1, 1, "/src/app/gui"},
      {"s*/g?", "/", 1, 1, "/src/app/gui"},
      {"p/g", "/", 1, 1, "/src/app/gui"},
      // the name must begin with the pattern
      {"ib", "/", 1, 1, "/"},
      // no match: the cursor stays
      {"x", "/src/lib", 1, 1, "/src/lib"},
      {"x", "/src/lib", 0, 1, "/src/lib"},
      // case
      {"SRC", "/", 1, 0, "/"},
      {"src", "/", 1, 0, "/src-old"},
      {"SRC", "/", 1, 1, "/src-old"},
      {"T*/A", "/", 1, 1, "/tmp/a"},
      // wildcards
      {"[ab]", "/src", 1, 1, "/src/app"},
      {"[ab]", "/src/lib", 1, 1, "/tmp/a"},
      {"?ui", "/", 1, 1, "/src/app/gui"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.pattern) + (row.forward ? " forward from " : " backward from ") + row.from);
    dirnode* start = tree.at(row.from);
    dirnode* found = row.forward ? searchForward(row.pattern, start, 0, row.ignoreCase)
                                 : searchBackward(row.pattern, start, 0, row.ignoreCase);
    EXPECT_EQ(pathOf(found), row.expected);
  }
}

TEST(TreeSearch, SameNameSearch) {
  TestTree tree({"/a/lib", "/b/lib", "/c/Lib", "/d/x", "/e/ab", "/e/a[b]"});
  struct Row {
    const char* from;
    int forward;
    int ignoreCase;
    const char* expected;
  };
  const Row rows[] = {
      {"/a/lib", 1, 1, "/b/lib"},
      {"/b/lib", 1, 1, "/c/Lib"},
      {"/b/lib", 1, 0, "/a/lib"},  // wraps over the end
      {"/a/lib", 0, 0, "/b/lib"},  // wraps over the root
      {"/a/lib", 0, 1, "/c/Lib"},
      {"/d/x", 1, 1, "/d/x"},      // the only node of that name
      // a name with wildcard characters acts as a pattern
      {"/e/a[b]", 1, 1, "/e/ab"},
      {"/e/ab", 1, 1, "/e/ab"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.from);
    dirnode* start = tree.at(row.from);
    dirnode* found = row.forward ? searchForward(start->name, start, 1, row.ignoreCase)
                                 : searchBackward(start->name, start, 1, row.ignoreCase);
    EXPECT_EQ(pathOf(found), row.expected);
  }
}

TEST(TreeSearch, ExampleSameNameSearchStays) {
  TestTree tree(kExamplePaths);
  dirnode* gui = tree.at("/src/app/gui");
  EXPECT_EQ(searchForward(gui->name, gui, 1, 1), gui);
  EXPECT_EQ(searchBackward(gui->name, gui, 1, 1), gui);
}

TEST(TreeSearch, MatchTest) {
  TestTree tree({"/src/app/gui", "/x/myapp/gx", "/mysrc"});
  struct Row {
    const char* pattern;
    const char* node;
    int exact;
    int expected;
  };
  const Row rows[] = {
      {"sr", "/src", 0, 1},
      {"sr", "/mysrc", 0, 0},
      {"app/g", "/src/app/gui", 0, 1},
      {"app/g", "/x/myapp/gx", 0, 1},
      {"app/", "/src/app", 0, 0},
      {"app/", "/src/app/gui", 0, 1},
      {"gui", "/src/app/gui", 1, 1},
      {"gu", "/src/app/gui", 1, 0},  // exact: the name is the whole pattern
      {"g*", "/src/app/gui", 1, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.pattern) + " on " + row.node);
    EXPECT_EQ(nodeMatchesSearch(row.pattern, tree.at(row.node), row.exact, 1), row.expected);
  }
  EXPECT_EQ(nodeMatchesSearch(nullptr, tree.root(), 0, 1), 0);
  EXPECT_EQ(nodeMatchesSearch("a", nullptr, 0, 1), 0);
}

TEST(TreeSearch, OnlyTheVisibleTreeIsSearched) {
  TestTree tree(kExamplePaths);
  tree.at("/src/app")->fold = 1;
  layoutTree(tree.root());
  EXPECT_EQ(pathOf(searchForward("gui", tree.root(), 0, 1)), "/");
  EXPECT_EQ(pathOf(searchBackward("cl", tree.at("/tmp"), 0, 1)), "/tmp");
  EXPECT_EQ(pathOf(searchForward("a", tree.root(), 0, 1)), "/src/app");
  // From a hidden node the walk would never come back to it: the search ends where it began.
  EXPECT_EQ(pathOf(searchForward("x", tree.at("/src/app/gui"), 0, 1)), "/src/app/gui");
  EXPECT_EQ(pathOf(searchBackward("x", tree.at("/src/app/cli"), 0, 1)), "/src/app/cli");
}

TEST(TreeSearch, LongNameAsPattern) {
  std::string name(400, 'n');
  TestTree tree({"/a/" + name, "/b/" + name});
  dirnode* first = tree.at("/a/" + name);
  EXPECT_EQ(searchForward(first->name, first, 1, 1), tree.at("/b/" + name));
}

TEST(TreeSearch, NullArguments) {
  TestTree tree(kExamplePaths);
  EXPECT_EQ(searchForward("s", nullptr, 0, 1), nullptr);
  EXPECT_EQ(searchBackward("s", nullptr, 0, 1), nullptr);
  EXPECT_EQ(searchForward(nullptr, tree.at("/doc"), 0, 1), tree.at("/doc"));
  // a single root: nothing else to find
  TestTree alone({});
  EXPECT_EQ(searchForward("x", alone.root(), 0, 1), alone.root());
  EXPECT_EQ(searchBackward("x", alone.root(), 0, 1), alone.root());
}

}  // namespace
}  // namespace zib
