// Building the tree from paths and laying it out.
#include "browser/tree_build.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "support/fixture.h"
#include "tree_fixture.h"

namespace zib {
namespace {

TEST(TreeBuild, ExampleNodesParentsAndPlaces) {
  TestTree tree(kExamplePaths);
  EXPECT_EQ(describeTree(tree.root()), "/(doc,src-old,src(app(cli,gui),lib),tmp(a(b)))");
  struct Row {
    const char* path;
    const char* parent;  // null for the root
    int x;
    int y;
  };
  const Row rows[] = {
      {"/", nullptr, 0, 0},         {"/doc", "/", 6, 0},           {"/src-old", "/", 6, 1},
      {"/src", "/", 6, 2},          {"/src/app", "/src", 14, 2},   {"/src/app/cli", "/src/app", 22, 2},
      {"/src/app/gui", "/src/app", 22, 3}, {"/src/lib", "/src", 14, 4}, {"/tmp", "/", 6, 5},
      {"/tmp/a", "/tmp", 14, 5},    {"/tmp/a/b", "/tmp/a", 20, 5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    dirnode* node = tree.at(row.path);
    ASSERT_NE(node, nullptr);
    // Compares the node itself and not its path, so a second node of the same name would not pass.
    EXPECT_EQ(node->parent, row.parent ? tree.at(row.parent) : nullptr);
    EXPECT_EQ(node->x, row.x);
    EXPECT_EQ(node->y, row.y);
    EXPECT_EQ(node->fold, 0);
  }
  EXPECT_STREQ(tree.root()->name, "/");
}

// Every child's up and down name its neighbours in the parent's order; the root has none.
void expectSiblingLinks(const dirnode* node) {
  for (int i = 0; i < node->size; i++) {
    // The order is kept twice, in the subdirs array and in the up and down links; the array is
    // taken as the measure here and the links must agree with it.
    const dirnode* child = node->subdirs[i];
    EXPECT_EQ(child->up, i > 0 ? node->subdirs[i - 1] : nullptr) << child->name;
    EXPECT_EQ(child->down, i + 1 < node->size ? node->subdirs[i + 1] : nullptr) << child->name;
    EXPECT_EQ(child->parent, node) << child->name;
    expectSiblingLinks(child);
  }
}

TEST(TreeBuild, SiblingLinksFollowTheChildrenOrder) {
  TestTree tree(kExamplePaths);
  // The helper looks at children alone, so the root's own links are checked apart.
  EXPECT_EQ(tree.root()->up, nullptr);
  EXPECT_EQ(tree.root()->down, nullptr);
  expectSiblingLinks(tree.root());
}

TEST(TreeBuild, FoldedNodeGivesUpItsLines) {
  TestTree tree(kExamplePaths);
  tree.at("/src/app")->fold = 1;
  // Setting the flag moves nothing by itself; the places change with the next layout. app then
  // takes one line, the line of gui is free, and lib goes from 4 to 3 and /tmp from 5 to 4.
  layoutTree(tree.root());
  struct Row {
    const char* path;
    int y;
  };
  const Row rows[] = {{"/src/app", 2}, {"/src/lib", 3}, {"/tmp", 4}, {"/tmp/a", 4}, {"/tmp/a/b", 4}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    EXPECT_EQ(tree.at(row.path)->y, row.y);
  }
  // Hidden nodes keep the places of the earlier layout.
  EXPECT_EQ(tree.at("/src/app/gui")->y, 3);
}

TEST(TreeBuild, ShapesOfPathLists) {
  struct Row {
    const char* name;
    std::vector<std::string> paths;
    // The tree as text: children stand in parentheses after their parent, in the order of the
    // array.
    const char* shape;
  };
  const Row rows[] = {
      {"empty list", {}, "/"},
      {"root path and empty path add nothing", {"/", "", "//"}, "/"},
      {"doubled and trailing separators", {"/a/b", "/a//b/"}, "/(a(b))"},
      {"relative path", {"a/b"}, "/(a(b))"},
      {"case counts", {"/Doc", "/doc"}, "/(Doc,doc)"},
      {"drive is a component", {"c:/x"}, "/(c:(x))"},
      {"duplicates share nodes", {"/a", "/a", "/a/b", "/a/b"}, "/(a(b))"},
      // '-' sorts before '/', so src-old comes before src.
      {"sorted as whole paths", {"/src/app", "/src-old"}, "/(src-old,src(app))"},
      {"UTF-8 names", {"/caf\xc3\xa9/x", "/caf\xc3\xa9"}, "/(caf\xc3\xa9(x))"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TestTree tree(row.paths);
    EXPECT_EQ(describeTree(tree.root()), row.shape);
  }
}

// A single path is added as it comes, without sorting: b goes behind c, although it sorts before
// it. Sorted children come from the list build, which orders the paths first.
TEST(TreeBuild, AddPathSplitsItsTextAndReusesNodes) {
  TestTree tree({"/a/c"});
  // An array and not a pointer to a literal, because addPathToTree writes terminators into the
  // text.
  char path[] = "/a/b";
  addPathToTree(path, tree.root());
  // The separator after "a" was overwritten, so the text now ends there; the leading one stays.
  EXPECT_STREQ(path, "/a");
  EXPECT_EQ(describeTree(tree.root()), "/(a(c,b))");
  dirnode* c = tree.at("/a/c");
  dirnode* b = tree.at("/a/b");
  EXPECT_EQ(b->up, c);
  EXPECT_EQ(c->down, b);
  EXPECT_EQ(b->down, nullptr);
  EXPECT_EQ(b->parent, tree.at("/a"));
  EXPECT_NE(b->name, path + 3);  // a copy of the component
}

// A folded node reports no child of any name, so the b already there is not found and a second one
// is added. The path's first component is still found, since the root is not folded.
TEST(TreeBuild, BelowAFoldedNodeEveryComponentIsNew) {
  TestTree tree({"/a/b"});
  tree.at("/a")->fold = 1;
  char path[] = "/a/b";
  addPathToTree(path, tree.root());
  EXPECT_EQ(describeTree(tree.root()), "/(a(b,b))");
}

// A null on either side is ignored: the tree, the list's text and the call itself all come through
// unharmed.
TEST(TreeBuild, NullArgumentsAddNothing) {
  TestTree tree({"/a"});
  char path[] = "/x";
  addPathToTree(nullptr, tree.root());
  addPathToTree(path, nullptr);
  buildTreeFromNameset(nullptr, tree.root());
  nameset* list = namesetNew();
  addToNamesetArray(textNew("/y"), list);
  buildTreeFromNameset(list, nullptr);
  EXPECT_STREQ(list->array[0], "/y");
  freeNameset(list, 1);
  buildTreeFromFile("/nonexistent/treedata.zib", nullptr);
  EXPECT_EQ(describeTree(tree.root()), "/(a)");
  layoutTree(nullptr);
}

TEST(TreeBuild, ListIsSortedAndGapsAreSkipped) {
  nameset* list = namesetNew();
  addToNamesetArray(textNew("/b"), list);
  // Written to slot 2 of a list with one entry, which makes its size 3 with a null in the middle.
  // The build sorts the list itself, so afterwards "/a/x" is in front and the null has moved to
  // the end.
  putElementAtNamesetArray(textNew("/a/x"), 2, list);  // slot 1 stays a gap
  dirnode* root = newTreeRoot();
  buildTreeFromNameset(list, root);
  EXPECT_EQ(describeTree(root), "/(a(x),b)");
  ASSERT_EQ(list->size, 3);
  EXPECT_STREQ(list->array[0], "/a");  // split in place by the build
  EXPECT_STREQ(list->array[1], "/b");
  EXPECT_EQ(list->array[2], nullptr);
  freeNameset(list, 1);
  // The root's name is taken off before the node is freed, so that freeDirnode cannot reach it.
  // Every root made with newTreeRoot in these tests is given back this way.
  root->name = nullptr;
  freeDirnode(root, 1);
}

// Random paths over few names, so that names collide, one is the beginning of another and
// directories get many children; now and then a doubled or a trailing separator. Some nodes are
// folded before a second build into the same tree.
std::vector<std::string> randomPaths(std::mt19937& random, int count) {
  const char* names[] = {"a", "b", "B", "a-b", "a.b", "ab", "c", "src", "src-old", "x y"};
  std::vector<std::string> paths;
  for (int i = 0; i < count; i++) {
    std::string path;
    // One to four components. The generator's numbers are used directly with %, because the
    // standard fixes the output of mt19937 but not that of its distributions, so the paths are the
    // same with any library.
    int depth = 1 + static_cast<int>(random() % 4);
    for (int d = 0; d < depth; d++) {
      path += random() % 10 == 0 ? "//" : "/";
      path += names[random() % 10];
      // Up to 10 times 40 = 400 different names directly under the root, while deeper levels
      // choose from 10 and so collide often.
      if (d == 0) path += std::to_string(random() % 40);  // wide first level
    }
    if (random() % 10 == 0) path += "/";
    paths.push_back(path);
  }
  return paths;
}

// Builds `paths` into `root` one path at a time in sorted order, the children compared one by one.
void addSortedOneByOne(std::vector<std::string> paths, dirnode* root) {
  // The vector is passed by value: addPathToTree cuts the texts up, and the caller still needs its
  // paths whole to build the second tree from them. Byte order puts "/src-old" before "/src/app".
  std::sort(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) {
    return std::strcmp(a.c_str(), b.c_str()) < 0;
  });
  for (std::string& path : paths) addPathToTree(path.data(), root);
}

void foldEveryThird(dirnode* node, int* counter) {
  // The counter moves on only at nodes that have children, so leaves do not shift the choice: the
  // first, fourth, seventh and so on of them, parents before children, are folded.
  if (node->size > 0 && (*counter)++ % 3 == 0) node->fold = 1;
  for (int i = 0; i < node->size; i++) foldEveryThird(node->subdirs[i], counter);
}

void unfoldAll(dirnode* node) {
  node->fold = 0;
  for (int i = 0; i < node->size; i++) unfoldAll(node->subdirs[i]);
}

void buildFrom(const std::vector<std::string>& paths, dirnode* root) {
  nameset* list = namesetNew();
  for (const std::string& path : paths) addToNamesetArray(textNew(path.c_str()), list);
  // The tree must hold copies of the names, because the list is freed right after. No layout is
  // made here; the callers compare shapes and links.
  buildTreeFromNameset(list, root);
  freeNameset(list, 1);
}

TEST(TreeBuild, EveryTextOfTheListIsSplit) {
  // Sorted, most texts share their beginning with the one before.
  const char* texts[] = {"/a/b/c", "/a//b/d", "/a/b/", "/a", "/a/b", "/a-b"};
  using namespace std::string_literals;
  // The separator after each component became a terminator; a separator before one stays.
  const std::string expected[] = {"/a"s, "/a-b"s, "/a\0/b\0d"s, "/a\0b"s, "/a\0b\0"s, "/a\0b\0c"s};
  nameset* list = namesetNew();
  for (const char* t : texts) addToNamesetArray(textNew(t), list);
  dirnode* root = newTreeRoot();
  buildTreeFromNameset(list, root);
  EXPECT_EQ(describeTree(root), "/(a(b(d,c)),a-b)");
  ASSERT_EQ(list->size, 6);
  for (int i = 0; i < 6; i++) {
    SCOPED_TRACE(i);
    // Compares by length and not up to the first terminator; as plain C strings five of the six
    // would read just "/a".
    EXPECT_EQ(std::string(list->array[i], expected[i].size()), expected[i]);
  }
  freeNameset(list, 1);
  root->name = nullptr;
  freeDirnode(root, 1);
}

// Checks the list build, which handles many children per directory, against the plain build that
// adds path after path. The second batch meets folded nodes and leaves doubled names below them,
// and the third goes into the same trees unfolded. The seed is fixed, so a failure repeats.
TEST(TreeBuild, IndexedBuildEqualsOneByOneBuild) {
  std::mt19937 random(20261227);
  for (int round = 0; round < 5; round++) {
    SCOPED_TRACE(round);
    std::vector<std::string> first = randomPaths(random, 2000);
    std::vector<std::string> second = randomPaths(random, 500);
    dirnode* expected = newTreeRoot();
    addSortedOneByOne(first, expected);
    TestTree actual(first);
    // Ends the test on a difference, because the folding below counts nodes in tree order and hits
    // the same ones only in trees of equal shape.
    ASSERT_EQ(describeTree(actual.root()), describeTree(expected));
    int counter = 0;
    foldEveryThird(expected, &counter);
    // Starts again from 0 so that the second tree gets its folds in the same places as the first.
    counter = 0;
    foldEveryThird(actual.root(), &counter);
    addSortedOneByOne(second, expected);
    buildFrom(second, actual.root());
    EXPECT_EQ(describeTree(actual.root()), describeTree(expected));
    // Unfolded again, the directories that got doubles must lead to their first child of a name.
    unfoldAll(expected);
    unfoldAll(actual.root());
    std::vector<std::string> third = randomPaths(random, 500);
    addSortedOneByOne(third, expected);
    buildFrom(third, actual.root());
    EXPECT_EQ(describeTree(actual.root()), describeTree(expected));
    expectSiblingLinks(actual.root());
    expected->name = nullptr;
    freeDirnode(expected, 1);
  }
}

TEST(TreeBuild, LayoutOfLeafOrFoldedNodeChangesNothing) {
  TestTree tree(kExamplePaths);
  dirnode* app = tree.at("/src/app");
  dirnode* gui = tree.at("/src/app/gui");
  app->fold = 1;
  // Values that no layout of this tree gives, so that any write shows. Were the children of the
  // folded app placed after all, gui would get x 99 + 3 + 5 = 107 instead of keeping 97.
  app->x = 99;
  app->y = 98;
  gui->x = 97;
  layoutTree(app);
  EXPECT_EQ(app->x, 99);
  EXPECT_EQ(app->y, 98);
  EXPECT_EQ(gui->x, 97);
  dirnode* doc = tree.at("/doc");
  doc->x = 50;
  layoutTree(doc);
  EXPECT_EQ(doc->x, 50);
  EXPECT_EQ(doc->y, 0);
}

TEST(TreeBuild, LayoutStartsFromTheNodesOwnPlace) {
  TestTree tree(kExamplePaths);
  dirnode* src = tree.at("/src");
  src->x = 100;
  src->y = 40;
  layoutTree(src);
  EXPECT_EQ(tree.at("/src/app")->x, 108);
  EXPECT_EQ(tree.at("/src/app")->y, 40);
  EXPECT_EQ(tree.at("/src/app/gui")->y, 41);
  EXPECT_EQ(tree.at("/src/lib")->y, 42);
  EXPECT_EQ(tree.at("/tmp")->y, 5);  // outside the subtree
}

TEST(TreeBuild, ColumnsCountDisplayWidth) {
  Utf8Locale utf8;
  if (!utf8.ok()) GTEST_SKIP() << "no UTF-8 locale";
  // e-acute is two bytes and one column; the CJK character three bytes and two columns.
  TestTree tree({"/\xc3\xa9t\xc3\xa9/a", "/\xe6\x97\xa5/b"});
  // The name has 3 columns in 5 bytes, so counting bytes would give 16 instead of 14.
  EXPECT_EQ(tree.at("/\xc3\xa9t\xc3\xa9/a")->x, 6 + 3 + 5);
  EXPECT_EQ(tree.at("/\xe6\x97\xa5/b")->x, 6 + 2 + 5);
  EXPECT_EQ(nodeNameColumns(tree.at("/\xe6\x97\xa5")), 2);
  EXPECT_EQ(nodeNameColumns(nullptr), 0);
}

TEST(TreeBuild, NamesAndChildLookup) {
  TestTree tree({"/a/x", "/a/y", "/b"});
  // Changed in place, because building from paths would have joined two children named x into one.
  // The lookup must then give index 0.
  tree.at("/a")->subdirs[1]->name[0] = 'x';  // two children named x: the first one counts
  struct Row {
    const char* name;
    const char* node;
    int fold;
    int expected;
  };
  const Row rows[] = {
      {"x", "/a", 0, 0},  {"q", "/a", 0, -1}, {"X", "/a", 0, -1},
      {"x", "/a", 1, -1},  // folded
      {"x", "/b", 0, -1},  // no children
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.name) + " in " + row.node);
    dirnode* node = tree.at(row.node);
    node->fold = row.fold;
    EXPECT_EQ(indexOfSubdirByName(row.name, node), row.expected);
    // Unfolded again, so that a row that folds /a does not change the ones after it.
    node->fold = 0;
  }
  EXPECT_EQ(indexOfSubdirByName("x", nullptr), -1);
  EXPECT_EQ(dirnodeNameEquals("b", tree.at("/b")), 1);
  EXPECT_EQ(dirnodeNameEquals("B", tree.at("/b")), 0);
  EXPECT_EQ(dirnodeNameEquals(nullptr, tree.at("/b")), 0);
  EXPECT_EQ(dirnodeNameEquals("b", nullptr), 0);
}

// Runs of separators count as one, and those at either end give no empty component, so "///"
// yields nothing at all.
TEST(TreeBuild, PathComponentsAsStrtok) {
  struct Row {
    const char* path;
    std::vector<std::string> components;
  };
  const Row rows[] = {
      {"/a//b/", {"a", "b"}}, {"a", {"a"}}, {"", {}}, {"///", {}}, {"c:/src", {"c:", "src"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    // A fresh copy for each row, since the splitting writes into the text; the cursor is moved
    // along by each call until it returns null.
    std::string path = row.path;
    char* cursor = path.data();
    std::vector<std::string> components;
    while (char* component = nextPathComponent(&cursor)) components.push_back(component);
    EXPECT_EQ(components, row.components);
  }
}

TEST(TreeBuild, FromFile) {
  TempDir dir;
  const std::string name = dir.path("treedata.zib");
  // An empty line, a doubled and a trailing separator and a line ending with a carriage return,
  // none of which may leave a trace in the names. The lines are out of order too, and doc still
  // comes first.
  writeFile(name, "/src/app\n\n/src//lib/\n/doc\r\n");
  TestTree tree({});
  buildTreeFromFile(name.c_str(), tree.root());
  layoutTree(tree.root());
  EXPECT_EQ(describeTree(tree.root()), "/(doc,src(app,lib))");
  EXPECT_EQ(tree.at("/src/lib")->y, 2);
  // With the file gone the same name serves for the failing case: a message goes to stderr and the
  // tree keeps what it had.
  unlink(name.c_str());

  testing::internal::CaptureStderr();
  buildTreeFromFile(name.c_str(), tree.root());
  std::string message = testing::internal::GetCapturedStderr();
  EXPECT_NE(message, "");
  EXPECT_EQ(describeTree(tree.root()), "/(doc,src(app,lib))");
}

}  // namespace
}  // namespace zib
