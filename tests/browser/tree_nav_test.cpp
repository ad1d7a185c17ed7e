// Lookups and moves on the example tree.
#include "browser/tree_nav.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tree_fixture.h"

namespace zib {
namespace {

TEST(TreeNav, Lines) {
  TestTree tree(kExamplePaths);
  struct Row {
    int y;
    const char* first;
    const char* last;
  };
  const Row rows[] = {
      {0, "/", "/doc"},          {1, "/src-old", "/src-old"}, {2, "/src", "/src/app/cli"},
      {3, "/src/app/gui", "/src/app/gui"}, {4, "/src/lib", "/src/lib"}, {5, "/tmp", "/tmp/a/b"},
      {-1, "(null)", "(null)"},  {6, "(null)", "(null)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.y);
    // Any node of the tree names the tree.
    EXPECT_EQ(pathOf(findNodeAtLine(tree.at("/tmp/a"), row.y)), row.first);
    EXPECT_EQ(pathOf(findLastNodeAtLine(tree.root(), row.y)), row.last);
  }
  // The argument only names the tree: the leaf /doc still leads to the last node of the whole
  // tree, not of its own subtree.
  EXPECT_EQ(pathOf(lastNodeOfTree(tree.at("/doc"))), "/tmp/a/b");
  EXPECT_EQ(findNodeAtLine(nullptr, 0), nullptr);
  EXPECT_EQ(lastNodeOfTree(nullptr), nullptr);
  EXPECT_EQ(lastNodeOnLine(nullptr), nullptr);
  // Going from a node to the end of its line means following first children: src, app, cli.
  EXPECT_EQ(pathOf(lastNodeOnLine(tree.at("/src"))), "/src/app/cli");
}

TEST(TreeNav, LinesWithAFoldedNode) {
  TestTree tree(kExamplePaths);
  tree.at("/src/app")->fold = 1;
  layoutTree(tree.root());
  EXPECT_EQ(pathOf(findLastNodeAtLine(tree.root(), 2)), "/src/app");
  EXPECT_EQ(pathOf(findNodeAtLine(tree.root(), 3)), "/src/lib");
  EXPECT_EQ(pathOf(findNodeAtLine(tree.root(), 5)), "(null)");
  // With tmp folded as well, the last visible node is tmp itself, although a and b still hang
  // below it.
  tree.at("/tmp")->fold = 1;
  layoutTree(tree.root());
  EXPECT_EQ(pathOf(lastNodeOfTree(tree.root())), "/tmp");
}

TEST(TreeNav, Paths) {
  TestTree tree(kExamplePaths);
  EXPECT_STREQ(getNodePath(tree.root()), "/");
  EXPECT_STREQ(getNodePath(nullptr), "/");
  EXPECT_STREQ(getNodePath(tree.at("/src/app/gui")), "/src/app/gui");
  struct Row {
    const char* path;
    const char* from;  // null: findNodeByPathFromRoot from /src/lib
    const char* expected;
  };
  // A path that matches only in part yields the deepest node reached: "/doc/more" ends at /doc,
  // and "/SRC" stays at the root because case counts. Empty parts between slashes are skipped. A
  // relative path starts among the direct children of the given node, so "cli" from /src finds
  // nothing and stays at /src, while "app/cli" succeeds.
  const Row rows[] = {
      {"/src/app/x", nullptr, "/src/app"},
      {"/src/app/gui", nullptr, "/src/app/gui"},
      {"/SRC", nullptr, "/"},
      {"//src//app/", nullptr, "/src/app"},
      {"/doc/more", nullptr, "/doc"},
      {"app/cli", "/src", "/src/app/cli"},
      {"cli", "/src", "/src"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    // The lookup gets a writable copy made anew for each row, so the literals in the table cannot
    // be changed through the pointer.
    std::string path = row.path;
    dirnode* found = row.from ? findNodeByPath(path.data(), tree.at(row.from), tree.at(row.from))
                              : findNodeByPathFromRoot(path.data(), tree.at("/src/lib"));
    EXPECT_EQ(pathOf(found), row.expected);
  }
  char path[] = "/src/app";
  EXPECT_EQ(findNodeByPath(path, nullptr, nullptr), nullptr);
  // No layout follows here on purpose of the check: the path lookup reads the fold flag itself and
  // stops at /src instead of entering hidden children.
  tree.at("/src")->fold = 1;
  std::string throughFolded = "/src/app";
  EXPECT_EQ(pathOf(findNodeByPathFromRoot(throughFolded.data(), tree.root())), "/src");
}

TEST(TreeNav, LongPathIsNotCut) {
  std::string path;
  // Twelve parts of one slash and 150 letters make a path of 1812 characters.
  for (int i = 0; i < 12; i++) path += "/" + std::string(150, 'a' + i);
  TestTree tree({path});
  EXPECT_EQ(getNodePath(tree.at(path)), path);
  // Asking for a path of 151 characters right after the long one would show any rest of the longer
  // text left in the result.
  EXPECT_STREQ(getNodePath(tree.at("/" + std::string(150, 'a'))), ("/" + std::string(150, 'a')).c_str());
}

// One step applied to a node of the example tree.
struct StepRow {
  // Key that applyStep compares with its list; the ending " -ga" selects the same function with
  // kAlternativeNavigation added.
  const char* step;
  const char* from;
  const char* expected;
};

// Turns the step name of a row into the call. An unknown name adds a failure of its own, since the
// null returned with it would otherwise pass in a row that expects "(null)".
dirnode* applyStep(const std::string& step, dirnode* node) {
  if (step == "nextNodeInOrder") return nextNodeInOrder(node, 1);
  if (step == "nextNodeInOrder -ga") return nextNodeInOrder(node, 1 | kAlternativeNavigation);
  if (step == "previousNodeInOrder") return previousNodeInOrder(node);
  if (step == "nextNodeWrap") return nextNodeWrap(node);
  if (step == "previousNodeWrap") return previousNodeWrap(node);
  if (step == "nodeDown") return nodeDown(node, 1);
  if (step == "nodeDown -ga") return nodeDown(node, 1 | kAlternativeNavigation);
  if (step == "nodeUp") return nodeUp(node, 1);
  if (step == "nodeUp -ga") return nodeUp(node, 1 | kAlternativeNavigation);
  if (step == "parentOfNode") return parentOfNode(node);
  if (step == "upOfNode") return upOfNode(node);
  if (step == "downOfNode") return downOfNode(node);
  if (step == "firstVisibleSubdir") return firstVisibleSubdir(node);
  if (step == "parentOrSelf") return parentOrSelf(node);
  if (step == "nodeUpOrParent") return nodeUpOrParent(node);
  if (step == "nodeDownOrNext") return nodeDownOrNext(node);
  if (step == "nodeLineUp") return nodeLineUp(node);
  if (step == "nodeLineDown") return nodeLineDown(node);
  ADD_FAILURE() << "unknown step " << step;
  return nullptr;
}

// Rows do not build on each other: each starts at its own path, so they can be reordered or
// removed freely.
void expectSteps(const TestTree& tree, const std::vector<StepRow>& rows) {
  for (const StepRow& row : rows) {
    SCOPED_TRACE(std::string(row.step) + " from " + row.from);
    EXPECT_EQ(pathOf(applyStep(row.step, tree.at(row.from))), row.expected);
  }
}

// The same-depth moves leave the parent when it has no further child: from /src/lib at depth 2,
// nodeDown goes to /tmp/a, also at depth 2. Where no such node follows, they fall back to the
// neighbour in pre-order, as from /tmp to /tmp/a. With -ga the move stays among siblings, so
// /src/lib does not move; nextNodeInOrder -ga likewise stays there but still descends from /src to
// /src/app.
TEST(TreeNav, Steps) {
  TestTree tree(kExamplePaths);
  expectSteps(tree, {
      // pre-order
      {"nextNodeInOrder", "/src", "/src/app"},
      {"nextNodeInOrder", "/src/app/gui", "/src/lib"},
      {"nextNodeInOrder", "/tmp/a/b", "/tmp/a/b"},
      {"nextNodeInOrder -ga", "/src/lib", "/src/lib"},
      {"nextNodeInOrder -ga", "/src", "/src/app"},
      {"nextNodeWrap", "/tmp/a/b", "/"},
      {"nextNodeWrap", "/doc", "/src-old"},
      {"previousNodeInOrder", "/src/app/cli", "/src/app"},
      {"previousNodeInOrder", "/src/lib", "/src/app/gui"},
      {"previousNodeInOrder", "/tmp", "/src/lib"},
      {"previousNodeInOrder", "/", "/"},
      {"previousNodeWrap", "/", "/tmp/a/b"},
      {"previousNodeWrap", "/src-old", "/doc"},
      // same depth
      {"nodeDown", "/doc", "/src-old"},
      {"nodeDown", "/src/lib", "/tmp/a"},
      {"nodeDown", "/src/app/gui", "/tmp/a/b"},
      {"nodeDown", "/tmp", "/tmp/a"},
      {"nodeDown", "/tmp/a/b", "/tmp/a/b"},
      {"nodeDown", "/", "/doc"},
      {"nodeUp", "/src/lib", "/src/app"},
      {"nodeUp", "/tmp/a", "/src/lib"},
      {"nodeUp", "/tmp/a/b", "/src/app/gui"},
      {"nodeUp", "/src/app", "/src"},
      {"nodeUp", "/doc", "/"},
      {"nodeUp", "/", "/"},
      {"nodeDown -ga", "/src/lib", "/src/lib"},
      {"nodeUp -ga", "/src/app", "/src/app"},
      {"nodeDown -ga", "/doc", "/src-old"},
      // single links
      {"parentOfNode", "/src/app", "/src"},
      {"parentOfNode", "/", "(null)"},
      {"upOfNode", "/src/lib", "/src/app"},
      {"upOfNode", "/doc", "(null)"},
      {"downOfNode", "/tmp", "(null)"},
      {"firstVisibleSubdir", "/src", "/src/app"},
      {"firstVisibleSubdir", "/doc", "(null)"},
      {"parentOrSelf", "/", "/"},
      {"parentOrSelf", "/tmp/a", "/tmp"},
      {"nodeUpOrParent", "/src/app", "/src"},
      {"nodeUpOrParent", "/src/lib", "/src/app"},
      {"nodeUpOrParent", "/", "/"},
      {"nodeDownOrNext", "/src/app", "/src/lib"},
      {"nodeDownOrNext", "/src/lib", "/tmp"},
      {"nodeDownOrNext", "/tmp/a", "/tmp/a/b"},
      {"nodeDownOrNext", "/tmp/a/b", "/tmp/a/b"},
      {"nodeDownOrNext", "/src/app/gui", "/src/lib"},
      // lines
      {"nodeLineUp", "/src/lib", "/src/app/gui"},
      {"nodeLineUp", "/src/app/cli", "/src-old"},
      {"nodeLineUp", "/doc", "/doc"},
      {"nodeLineDown", "/src/app/cli", "/src/app/gui"},
      {"nodeLineDown", "/doc", "/src-old"},
      {"nodeLineDown", "/tmp/a", "/tmp/a"},
  });
}

TEST(TreeNav, StepsOverFoldedNodes) {
  TestTree tree(kExamplePaths);
  // Folding turns both nodes into ends of the visible tree: pre-order goes from app straight to
  // lib, passing over cli and gui, and a has no visible child to enter.
  tree.at("/src/app")->fold = 1;
  tree.at("/tmp/a")->fold = 1;
  layoutTree(tree.root());
  // a folded node without a next sibling on the last line stays.
  expectSteps(tree, {{"nodeDownOrNext", "/tmp/a", "/tmp/a"},
                     {"nodeDownOrNext", "/src/lib", "/tmp"},
                     {"nextNodeInOrder", "/src/app", "/src/lib"},
                     {"firstVisibleSubdir", "/src/app", "(null)"}});
}

// Functions that return a node pass null through, and those that return a number give 0, so a
// depth of 0 alone does not tell a null from a root.
TEST(TreeNav, NullArguments) {
  EXPECT_EQ(previousNodeInOrder(nullptr), nullptr);
  EXPECT_EQ(nextNodeWrap(nullptr), nullptr);
  EXPECT_EQ(previousNodeWrap(nullptr), nullptr);
  EXPECT_EQ(parentOrSelf(nullptr), nullptr);
  EXPECT_EQ(nodeDepth(nullptr), 0);
  EXPECT_EQ(isUnfoldedWithSubdirs(nullptr), 0);
}

TEST(TreeNav, DepthAndVisibility) {
  TestTree tree(kExamplePaths);
  EXPECT_EQ(nodeDepth(tree.root()), 0);
  // Depth counts the parent links up to the root: gui, app, src make 3.
  EXPECT_EQ(nodeDepth(tree.at("/src/app/gui")), 3);
  EXPECT_EQ(isUnfoldedWithSubdirs(tree.at("/src")), 1);
  EXPECT_EQ(isUnfoldedWithSubdirs(tree.at("/doc")), 0);
  tree.at("/src")->fold = 1;
  EXPECT_EQ(isUnfoldedWithSubdirs(tree.at("/src")), 0);
  tree.at("/src")->fold = 2;  // only 1 folds
  EXPECT_EQ(isUnfoldedWithSubdirs(tree.at("/src")), 1);
}

// Every node of a wide directory is found on its line: the lookup skips siblings by their lines.
TEST(TreeNav, WideDirectoryLines) {
  std::vector<std::string> paths;
  for (int i = 0; i < 300; i++) {
    char name[32];
    // Three digits keep the names in numeric order when sorted as text. Every seventh directory
    // gets a chain x/y, which stays on its parent's line because each link is a first child, so
    // all 300 directories still take one line each.
    std::snprintf(name, sizeof name, "/w/d%03d%s", i, i % 7 == 0 ? "/x/y" : "");
    paths.push_back(name);
  }
  TestTree tree(paths);
  dirnode* w = tree.at("/w");
  for (int i = 0; i < w->size; i++) {
    dirnode* child = w->subdirs[i];
    SCOPED_TRACE(child->name);
    EXPECT_EQ(findNodeAtLine(tree.root(), child->y), i == 0 ? tree.root() : child);
    EXPECT_EQ(findLastNodeAtLine(tree.root(), child->y), lastNodeOnLine(child));
  }
}

}  // namespace
}  // namespace zib
