// Zoom and fold, and the last line they report.
#include "browser/zoom_fold.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "tree_fixture.h"
#include "browser/tree_nav.h"

namespace zib {
namespace {

// Line numbers start at 0, so a negative value can never be a reported last line. If it is still
// there after a call, the call did not write its result.
constexpr int kUntouched = -7;

using Links = std::map<const dirnode*, std::tuple<dirnode*, dirnode*, dirnode*, int, int>>;

// parent, up, down, x and y of every node below `node`, hidden ones too.
void collectLinks(const dirnode* node, Links* links) {
  (*links)[node] = {node->parent, node->up, node->down, node->x, node->y};
  for (int i = 0; i < node->size; i++) collectLinks(node->subdirs[i], links);
}

// Checks the layout of the visible tree below `node` against its definition and returns its last
// line: a first child on its parent's line, a further child on the line after the previous
// child's subtree, each child at the parent's x + name columns + 5.
int checkLayout(const dirnode* node) {
  int last = node->y;
  // Children of a folded node are not checked, since a layout gives them no valid place.
  if (node->fold == 1) return last;
  for (int i = 0; i < node->size; i++) {
    const dirnode* child = node->subdirs[i];
    EXPECT_EQ(child->y, i == 0 ? node->y : last + 1) << child->name;
    EXPECT_EQ(child->x, node->x + nodeNameColumns(node) + 5) << child->name;
    last = checkLayout(child);
  }
  return last;
}

// The number of lines of the visible tree: every line ends in one folded node or leaf.
int countLines(const dirnode* node) {
  // Only flags and child counts are used, never y, so the result can check a layout without
  // depending on it. For the example tree the root's children give 1 + 1 + 3 + 1 = 6 lines, and
  // the last line is 5.
  if (node->fold == 1 || node->size == 0) return 1;
  int lines = 0;
  for (int i = 0; i < node->size; i++) lines += countLines(node->subdirs[i]);
  return lines;
}

// The node's own flag does not matter, because a folded node is still shown. In a zoomed view the
// walk ends at the view's root, whose parent link is null.
int isVisible(const dirnode* node) {
  for (const dirnode* hand = node->parent; hand; hand = hand->parent) {
    if (hand->fold == 1) return 0;
  }
  return 1;
}

// A list node for the zoom placeholders, freed with them.
struct ZoomStack {
  // The tests declare it after the tree, so it is destroyed first, while the tree nodes that
  // remaining placeholders link to still exist.
  dirnode* node = dirnodeNew(nullptr, nullptr, nullptr);
  ~ZoomStack() { freeDirnode(node, 1); }
};

TEST(ZoomFold, ZoomInAndOutRestoresLinks) {
  TestTree tree({"/a/b/c/d", "/a/b/e", "/a/f", "/g"});
  Links before;
  collectLinks(tree.root(), &before);
  ZoomStack stack;
  int maxY = kUntouched;
  dirnode* b = tree.at("/a/b");
  dirnode* c = tree.at("/a/b/c");
  EXPECT_EQ(zoomIn(stack.node, b, &maxY), b);
  EXPECT_EQ(maxY, 1);
  EXPECT_EQ(b->parent, nullptr);
  EXPECT_EQ(b->up, nullptr);
  EXPECT_EQ(b->down, nullptr);
  EXPECT_EQ(b->x, 0);
  // Lookup from the old root still reaches e: zooming clears the links of b itself, but its parent
  // keeps it among the subdirs.
  EXPECT_EQ(tree.at("/a/b/e")->y, 1);
  EXPECT_EQ(tree.at("/a/b/c")->x, 6);
  ASSERT_EQ(stack.node->size, 1);
  // The placeholder holds what b lost, its parent and its lower neighbour, so that zooming out can
  // put b back.
  EXPECT_STREQ(stack.node->subdirs[0]->name, "/a/b");
  EXPECT_EQ(stack.node->subdirs[0]->parent, tree.at("/a"));
  EXPECT_EQ(stack.node->subdirs[0]->down, tree.at("/a/f"));

  EXPECT_EQ(zoomIn(stack.node, c, &maxY), c);
  EXPECT_EQ(maxY, 0);
  ASSERT_EQ(stack.node->size, 2);
  EXPECT_STREQ(stack.node->subdirs[1]->name, "/c");  // path inside the zoomed view
  EXPECT_EQ(getRootOfDirnode(tree.at("/a/b/c/d")), c);

  // Any node of the view will do as argument. Zooms are undone last in, first out, so this returns
  // to the view of b and not to the whole tree.
  EXPECT_EQ(zoomOut(stack.node, tree.at("/a/b/c/d"), &maxY), b);
  EXPECT_EQ(maxY, 1);
  EXPECT_EQ(zoomOut(stack.node, c, &maxY), tree.root());
  EXPECT_EQ(maxY, 3);
  EXPECT_EQ(stack.node->size, 0);
  Links after;
  collectLinks(tree.root(), &after);
  EXPECT_EQ(after, before);
}

TEST(ZoomFold, ZoomThatChangesNothing) {
  TestTree tree(kExamplePaths);
  ZoomStack stack;
  int maxY = kUntouched;
  EXPECT_EQ(zoomIn(stack.node, tree.root(), &maxY), tree.root());
  EXPECT_EQ(stack.node->size, 0);
  EXPECT_EQ(zoomOut(stack.node, tree.root(), &maxY), nullptr);
  EXPECT_EQ(zoomIn(nullptr, tree.root(), &maxY), nullptr);
  EXPECT_EQ(zoomIn(stack.node, nullptr, &maxY), nullptr);
  EXPECT_EQ(zoomOut(nullptr, tree.root(), &maxY), nullptr);
  // One check at the end is enough, because none of the calls above may write the last line.
  EXPECT_EQ(maxY, kUntouched);
}

TEST(ZoomFold, ZoomIntoAFoldedNode) {
  TestTree tree(kExamplePaths);
  ZoomStack stack;
  int maxY = kUntouched;
  dirnode* app = tree.at("/src/app");
  app->fold = 1;
  zoomIn(stack.node, app, &maxY);
  EXPECT_EQ(maxY, 0);
  EXPECT_EQ(lastNodeOfTree(app), app);
  foldNode(app, 0, &maxY);
  EXPECT_EQ(maxY, 1);
  EXPECT_EQ(tree.at("/src/app/gui")->y, 1);
  EXPECT_EQ(tree.at("/src/app/gui")->x, 8);
}

TEST(ZoomFold, FoldNode) {
  TestTree tree(kExamplePaths);
  int maxY = kUntouched;
  foldNode(tree.at("/doc"), 1, &maxY);  // no children
  EXPECT_EQ(maxY, kUntouched);
  EXPECT_EQ(tree.at("/doc")->fold, 0);
  foldNode(nullptr, 1, &maxY);
  EXPECT_EQ(maxY, kUntouched);
  // Hiding gui takes one line away: lib moves from 4 to 3 and the last line from 5 to 4.
  foldNode(tree.at("/src/app"), 1, &maxY);
  EXPECT_EQ(maxY, 4);
  EXPECT_EQ(tree.at("/src/lib")->y, 3);
  foldNode(tree.at("/src"), 1, &maxY);
  EXPECT_EQ(maxY, 3);
  // Opening src does not open app, which keeps its own flag, so the last line is 4 and not 5.
  foldNode(tree.at("/src"), 0, &maxY);
  EXPECT_EQ(maxY, 4);
  foldNode(tree.at("/src/app"), 0, nullptr);  // no receiver for the last line
  EXPECT_EQ(tree.at("/tmp")->y, 5);
}

TEST(ZoomFold, CondenseLevels) {
  struct Row {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture; the tree and the
    // receiver reach them as arguments.
    void (*operation)(const TestTree&, int*);
    std::vector<std::string> folded;  // the nodes folded afterwards
    int maxY;
  };
  const std::vector<std::string> paths = {"/a/b/c/d", "/a/b/e", "/a/f/g", "/a/h", "/x/y/z"};
  const Row rows[] = {
      {"subtree folded", [](const TestTree& t, int* m) { condenseSubtree(t.at("/a"), 1, m); },
       {"/a/b", "/a/b/c", "/a/f"}, 3},
      {"subtree folded, then a child unfolded",
       [](const TestTree& t, int* m) {
         condenseSubtree(t.at("/a"), 1, m);
         foldNode(t.at("/a/b"), 0, m);
       },
       {"/a/b/c", "/a/f"}, 4},
      {"subtree of a folded node is unfolded itself",
       [](const TestTree& t, int* m) {
         t.at("/a")->fold = 1;
         condenseSubtree(t.at("/a"), 1, m);
       },
       {"/a/b", "/a/b/c", "/a/f"}, 3},
      {"subtree unfolded",
       [](const TestTree& t, int* m) {
         condenseSubtree(t.at("/a"), 1, m);
         condenseSubtree(t.at("/a"), 0, m);
       },
       {}, 4},
      {"tree folded from a leaf", [](const TestTree& t, int* m) { condenseTree(t.at("/x/y/z"), 1, m); },
       {"/a", "/a/b", "/a/b/c", "/a/f", "/x", "/x/y"}, 1},
      {"tree unfolded",
       [](const TestTree& t, int* m) {
         condenseTree(t.at("/a"), 1, m);
         condenseTree(t.at("/a/b"), 0, m);
       },
       {}, 4},
      {"level below", [](const TestTree& t, int* m) { condenseSubdirLevel(t.at("/a"), m); },
       {"/a/b", "/a/f"}, 3},
      {"level below of a folded node",
       [](const TestTree& t, int* m) {
         foldNode(t.at("/a"), 1, m);
         condenseSubdirLevel(t.at("/a"), m);
       },
       {"/a"}, 1},
      {"current level", [](const TestTree& t, int* m) { condenseCurrentLevel(t.at("/a/h"), m); },
       {"/a/b", "/a/f"}, 3},
      {"current level of the root's children", [](const TestTree& t, int* m) { condenseCurrentLevel(t.at("/x"), m); },
       {"/a", "/x"}, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TestTree tree(paths);
    int maxY = kUntouched;
    row.operation(tree, &maxY);
    std::vector<std::string> folded;
    // These are all the nodes with children, in the order the rows list them; the comparison below
    // depends on that order.
    for (const char* path : {"/", "/a", "/a/b", "/a/b/c", "/a/f", "/x", "/x/y"}) {
      if (tree.at(path)->fold == 1) folded.push_back(path);
    }
    EXPECT_EQ(folded, row.folded);
    EXPECT_EQ(maxY, row.maxY);
    EXPECT_EQ(checkLayout(tree.root()), maxY);
  }
}

TEST(ZoomFold, CondenseThatChangesNothing) {
  TestTree tree(kExamplePaths);
  int maxY = kUntouched;
  condenseCurrentLevel(tree.root(), &maxY);  // the root of the view
  condenseCurrentLevel(nullptr, &maxY);
  condenseSubdirLevel(nullptr, &maxY);
  condenseSubdirLevel(tree.at("/doc"), &maxY);
  condenseSubtree(nullptr, 1, &maxY);
  condenseTree(nullptr, 1, &maxY);
  EXPECT_EQ(maxY, kUntouched);
  tree.at("/src")->fold = 1;
  condenseCurrentLevel(tree.at("/src/app/gui"), &maxY);  // parent app is unfolded: acts
  EXPECT_EQ(tree.at("/src/app/gui")->fold, 0);           // a leaf is never folded
  // The call before may have written the last line, so the marker is set again before the next
  // check.
  maxY = kUntouched;
  condenseCurrentLevel(tree.at("/src/lib"), &maxY);  // parent src folded: nothing
  EXPECT_EQ(maxY, kUntouched);
  EXPECT_EQ(tree.at("/src/app")->fold, 0);
  // The fold value is passed by address. A leaf keeps 0 even when 1 is given, and a null address
  // changes nothing.
  int one = 1;
  setFoldRecursive(tree.at("/doc"), &one);
  EXPECT_EQ(tree.at("/doc")->fold, 0);
  setFoldRecursive(tree.root(), nullptr);
  EXPECT_EQ(tree.root()->fold, 0);
}

// Random paths: a few hundred directories up to five levels deep.
std::vector<std::string> randomTreePaths(std::mt19937& random) {
  std::vector<std::string> paths;
  for (int i = 0; i < 300; i++) {
    std::string path;
    int depth = 1 + static_cast<int>(random() % 5);
    // One to three copies of one of four letters allow only 12 names per level, so the 300 paths
    // share many directories and the tree branches.
    for (int d = 0; d < depth; d++) path += "/" + std::string(1 + random() % 3, static_cast<char>('a' + random() % 4));
    paths.push_back(path);
  }
  return paths;
}

// One browser-like action on `current`; moves change the cursor, the others the view.
void randomAction(int action, dirnode* stack, dirnode** current, int* maxY) {
  dirnode* node = *current;
  // The root of a view has no parent, so it stands in for itself there.
  dirnode* levelNode = node->parent ? node->parent : node;
  // No action may hide the cursor, which the caller asserts: folds act on the node, its siblings
  // or what lies below. That is why condenseTree is used only to unfold; folding the whole tree
  // would hide a cursor deeper than the first level.
  switch (action) {
    case 0: zoomIn(stack, node, maxY); break;
    case 1: zoomOut(stack, node, maxY); break;
    case 2: foldNode(node, 1, maxY); break;
    case 3: foldNode(node, 0, maxY); break;
    case 4: condenseCurrentLevel(node, maxY); break;
    case 5: condenseSubdirLevel(node, maxY); break;
    case 6: condenseSubtree(levelNode, 1, maxY); break;
    case 7: condenseSubtree(levelNode, 0, maxY); break;
    case 8: condenseTree(node, 0, maxY); break;
    case 9: *current = nextNodeWrap(node); break;
    case 10: *current = previousNodeWrap(node); break;
    case 11: *current = nodeDown(node, 1); break;
    case 12: *current = nodeUp(node, 1); break;
    default: *current = nextNodeInOrder(node, 1); break;
  }
}

TEST(ZoomFold, MaxYAfterEveryActionOfARandomSequence) {
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    TestTree tree(randomTreePaths(random));
    Links before;
    collectLinks(tree.root(), &before);
    ZoomStack stack;
    dirnode* current = tree.root();
    // Moves do not write maxY, and neither does zooming out of an unzoomed tree, so it must be
    // right before the first step and stay right between changes.
    int maxY = countLines(tree.root()) - 1;
    for (int step = 0; step < 3000; step++) {
      int action = static_cast<int>(random() % 14);
      randomAction(action, stack.node, &current, &maxY);
      // Looked up again after every action, since zooming changes which node is the root above the
      // cursor.
      dirnode* view = getRootOfDirnode(current);
      SCOPED_TRACE(testing::Message() << "step " << step << " action " << action);
      // The reported line is compared with three separate results: the count from the fold flags,
      // the y of the last visible node, and the full check of the layout.
      ASSERT_EQ(maxY, countLines(view) - 1);
      ASSERT_EQ(maxY, lastNodeOfTree(view)->y);
      ASSERT_EQ(checkLayout(view), maxY);
      ASSERT_TRUE(isVisible(current));
    }
    // zoomOut returns null once no zoom is left, which ends the loop at the whole tree.
    while (zoomOut(stack.node, current, &maxY)) {
    }
    // The links were recorded with nothing folded, so everything has to be opened before
    // coordinates can be compared.
    condenseTree(current, 0, &maxY);
    Links after;
    collectLinks(tree.root(), &after);
    EXPECT_EQ(after, before);
  }
}

}  // namespace
}  // namespace zib
