// The directory-tree node: fields, links, walkers, the array family on the children, and the recursive
// copy, release and dump.
#include "containers/dirnode.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "container_test_support.h"

using namespace zib;

namespace {

// A node named `name` (a fresh copy; nullptr for none), hung into `parent` when there is one, with its
// parent link set.
dirnode* nodeUnder(dirnode* parent, const char* name) {
  // This argument is what sets the parent link; adding the node to the parent's array below does
  // not touch it.
  dirnode* d = dirnodeNew(parent, nullptr, nullptr);
  // The node holds its own copy of the text, so a tree built with this helper can be released with
  // freeDirnode(root, 1).
  setNameOfDirnode(textNew(name), d);
  // For a root the parent is null, and the helper relies on this call then doing nothing.
  addToDirnode(d, parent);
  return d;
}

// Three siblings under `parent`, linked by up and down.
std::vector<dirnode*> siblingsUnder(dirnode* parent) {
  // A braced list is evaluated from left to right, so the children enter the parent's array in the
  // order a, b, c.
  std::vector<dirnode*> kids = {nodeUnder(parent, "a"), nodeUnder(parent, "b"), nodeUnder(parent, "c")};
  // Links the pairs a-b and b-c in both directions. The ends stay open: a has no up and c has no
  // down, which is where the walkers stop.
  for (std::size_t i = 0; i + 1 < kids.size(); ++i) {
    setDownOfDirnode(kids[i + 1], kids[i]);
    setUpOfDirnode(kids[i], kids[i + 1]);
  }
  return kids;
}

// The dump shows a link as the node's address written as a signed decimal number; this builds the
// same text.
std::string reference(const dirnode* d) { return std::to_string(reinterpret_cast<std::intptr_t>(d)); }

TEST(Dirnode, NewRootAndNullNode) {
  dirnode* root = dirnodeNew(nullptr, nullptr, nullptr);
  EXPECT_EQ(getNameOfDirnode(root), nullptr);
  EXPECT_EQ(getXOfDirnode(root) + getYOfDirnode(root) + getSizeOfDirnode(root) + getFoldOfDirnode(root), 0);
  EXPECT_EQ(getSubdirsOfDirnode(root), nullptr);
  // With no link to follow, each walker ends where it began and returns the node itself; it gives
  // null only for a null node.
  EXPECT_EQ(getRootOfDirnode(root), root);
  EXPECT_EQ(getFirstUpOfDirnode(root), root);
  EXPECT_EQ(getLastDownOfDirnode(root), root);
  EXPECT_EQ(dirnodeHasName(root) + dirnodeHasParent(root) + dirnodeHasUp(root) + dirnodeHasDown(root), 0);
  EXPECT_EQ(isEmptyDirnode(root), 1);
  EXPECT_EQ(isNotEmptyDirnode(root), 0);
  freeDirnode(root, 1);

  // A null node answers like an empty one: null for pointers, 0 for numbers, and 1 for
  // isEmptyDirnode. Setters given a null node return null.
  EXPECT_EQ(getNameOfDirnode(nullptr), nullptr);
  EXPECT_EQ(getXOfDirnode(nullptr) + getYOfDirnode(nullptr) + getSizeOfDirnode(nullptr), 0);
  EXPECT_EQ(getFoldOfDirnode(nullptr), 0);
  EXPECT_EQ(getParentOfDirnode(nullptr), nullptr);
  EXPECT_EQ(getUpOfDirnode(nullptr), nullptr);
  EXPECT_EQ(getDownOfDirnode(nullptr), nullptr);
  EXPECT_EQ(getSubdirsOfDirnode(nullptr), nullptr);
  EXPECT_EQ(getRootOfDirnode(nullptr), nullptr);
  EXPECT_EQ(getFirstUpOfDirnode(nullptr), nullptr);
  EXPECT_EQ(getLastDownOfDirnode(nullptr), nullptr);
  EXPECT_EQ(dirnodeHasName(nullptr) + dirnodeHasParent(nullptr) + dirnodeHasUp(nullptr), 0);
  EXPECT_EQ(dirnodeHasDown(nullptr), 0);
  EXPECT_EQ(isEmptyDirnode(nullptr), 1);
  EXPECT_EQ(elementAtDirnode(0, nullptr), nullptr);
  EXPECT_EQ(copyDirnode(nullptr, 1), nullptr);
  EXPECT_EQ(setXOfDirnode(3, nullptr), nullptr);
  EXPECT_EQ(setFoldOfDirnode(1, nullptr), nullptr);
  EXPECT_EQ(setNameOfDirnode(nullptr, nullptr), nullptr);
  // Nothing can be checked after these two calls; the test is that they return at all.
  removeElementAtDirnode(0, nullptr, 1, 1);
  freeDirnode(nullptr, 1);
}

TEST(Dirnode, SettersStoreAndReturnTheNode) {
  dirnode* d = dirnodeNew(nullptr, nullptr, nullptr);
  dirnode* other = dirnodeNew(nullptr, nullptr, nullptr);
  // Returning the node lets setters be nested, as the copy and dump tests do.
  EXPECT_EQ(setXOfDirnode(5, d), d);
  EXPECT_EQ(setYOfDirnode(-2, d), d);
  EXPECT_EQ(setFoldOfDirnode(1, d), d);
  EXPECT_EQ(setParentOfDirnode(other, d), d);
  EXPECT_EQ(setUpOfDirnode(other, d), d);
  EXPECT_EQ(setDownOfDirnode(other, d), d);
  EXPECT_EQ(getXOfDirnode(d), 5);
  EXPECT_EQ(getYOfDirnode(d), -2);
  EXPECT_EQ(getFoldOfDirnode(d), 1);
  EXPECT_EQ(getParentOfDirnode(d), other);
  EXPECT_EQ(getUpOfDirnode(d), other);
  EXPECT_EQ(getDownOfDirnode(d), other);
  EXPECT_EQ(dirnodeHasParent(d) + dirnodeHasUp(d) + dirnodeHasDown(d), 3);
  // The name is stored as it is: a change of the text shows through the node.
  char name[] = "abc";
  EXPECT_EQ(setNameOfDirnode(name, d), d);
  name[0] = 'x';
  EXPECT_STREQ(getNameOfDirnode(d), "xbc");
  EXPECT_EQ(dirnodeHasName(d), 1);
  // Released shallow because the name is a local array, which must not reach the allocator. A
  // shallow release leaves the name alone.
  freeDirnode(d, 0);
  freeDirnode(other, 0);
}

TEST(Dirnode, Walkers) {
  dirnode* top = nodeUnder(nullptr, "top");
  dirnode* middle = nodeUnder(top, "middle");
  // The tree is top, then middle, then a, b and c. The root walk from b therefore climbs two
  // parent links, while the up and down walks stay among the siblings.
  std::vector<dirnode*> kids = siblingsUnder(middle);
  struct Row {
    const char* name;
    dirnode* got;
    dirnode* expected;
  };
  const Row rows[] = {
      {"root three levels up", getRootOfDirnode(kids[1]), top},
      {"root of the top", getRootOfDirnode(top), top},
      {"first up from the second", getFirstUpOfDirnode(kids[1]), kids[0]},
      {"first up from the third", getFirstUpOfDirnode(kids[2]), kids[0]},
      {"first up from the first", getFirstUpOfDirnode(kids[0]), kids[0]},
      {"last down from the second", getLastDownOfDirnode(kids[1]), kids[2]},
      {"last down from the first", getLastDownOfDirnode(kids[0]), kids[2]},
      {"last down from the last", getLastDownOfDirnode(kids[2]), kids[2]},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.got, row.expected);
  }
  // One deep release is enough, since every other node hangs in the array of its parent.
  freeDirnode(top, 1);
}

TEST(Dirnode, ArrayOperationsLeaveLinks) {
  dirnode* parent = dirnodeNew(nullptr, nullptr, nullptr);
  dirnode* elsewhere = dirnodeNew(nullptr, nullptr, nullptr);
  // Both links point at a node other than the one whose array it enters next, so a change made by
  // the array operations would show.
  dirnode* child = dirnodeNew(elsewhere, elsewhere, nullptr);
  addToDirnode(child, parent);
  insertElementAtDirnode(nullptr, 0, parent);
  // The array grows to reach position 3 and fills the gap with null. It goes from [child] to
  // [null, child] by the insertion, and here to [null, child, null, elsewhere].
  putElementAtDirnode(elsewhere, 3, parent);
  ASSERT_EQ(getSizeOfDirnode(parent), 4);
  EXPECT_EQ(elementAtDirnode(0, parent), nullptr);
  EXPECT_EQ(elementAtDirnode(1, parent), child);
  EXPECT_EQ(elementAtDirnode(2, parent), nullptr);
  EXPECT_EQ(elementAtDirnode(3, parent), elsewhere);
  // A position outside the array gives null just as an empty slot does; only the size tells them
  // apart.
  EXPECT_EQ(elementAtDirnode(4, parent), nullptr);
  EXPECT_EQ(elementAtDirnode(-1, parent), nullptr);
  EXPECT_EQ(getParentOfDirnode(child), elsewhere);
  EXPECT_EQ(getUpOfDirnode(child), elsewhere);
  EXPECT_EQ(getDownOfDirnode(child), nullptr);
  EXPECT_EQ(getParentOfDirnode(elsewhere), nullptr);
  // Shrinking to 0 gives up the array but not the nodes in it, so child and elsewhere are still
  // released one by one below.
  setSizeOfDirnode(parent, 0);
  EXPECT_EQ(getSubdirsOfDirnode(parent), nullptr);
  freeDirnode(parent, 1);
  freeDirnode(child, 1);
  freeDirnode(elsewhere, 1);
}

// Which blocks of a node with children a and b (b has one child g) a removal or release frees.
TEST(Dirnode, RemoveAndFreeReleaseByFlags) {
  // One flag for each block that may be released: the record of b, its array of children, its
  // name, and g, where g's flag also covers g's own name.
  struct Freed {
    bool node, array, name, grandchild;
  };
  struct Row {
    const char* name;
    std::function<void(dirnode* parent, dirnode* b)> act;
    Freed b;  // what went of b and its subtree
    // Releasing b directly does not take it out of its parent, whose array then still holds the
    // old pointer; a removal does take it out, whatever the flags.
    bool bStillInParent;
  };
  // The removal's last two arguments are cleanup and deep, and each counts only when it is exactly
  // 1. A shallow release frees the record and its array but leaves the name and the children,
  // which then have to be released by someone else.
  const std::vector<Row> rows = {
      {"remove without cleanup", [](dirnode* p, dirnode*) { removeElementAtDirnode(1, p, 0, 0); },
       {false, false, false, false}, false},
      {"remove with cleanup, shallow", [](dirnode* p, dirnode*) { removeElementAtDirnode(1, p, 1, 0); },
       {true, true, false, false}, false},
      {"remove with cleanup, deep", [](dirnode* p, dirnode*) { removeElementAtDirnode(1, p, 1, 1); },
       {true, true, true, true}, false},
      {"remove with cleanup 2 acts as 0", [](dirnode* p, dirnode*) { removeElementAtDirnode(1, p, 2, 1); },
       {false, false, false, false}, false},
      {"remove out of range", [](dirnode* p, dirnode*) { removeElementAtDirnode(2, p, 1, 1); },
       {false, false, false, false}, true},
      {"free shallow", [](dirnode*, dirnode* b) { freeDirnode(b, 0); }, {true, true, false, false}, true},
      {"free deep", [](dirnode*, dirnode* b) { freeDirnode(b, 1); }, {true, true, true, true}, true},
      {"free deep 2 acts as 0", [](dirnode*, dirnode* b) { freeDirnode(b, 2); }, {true, true, false, false},
       true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    dirnode* parent = nodeUnder(nullptr, "p");
    dirnode* a = nodeUnder(parent, "a");
    dirnode* b = nodeUnder(parent, "b");
    dirnode* g = nodeUnder(b, "g");
    // These pointers are taken before the action, because b and g may not be read afterwards.
    text bName = b->name;
    dirnode** bArray = b->subdirs;
    text gName = g->name;
    {
      // The log starts after the nodes are built and ends with this block, so it records only what
      // the action releases, and the allocator is back in place for the clean-up.
      ReleaseLog log;
      row.act(parent, b);
      EXPECT_EQ(ReleaseLog::released(b), row.b.node);
      EXPECT_EQ(ReleaseLog::released(bArray), row.b.array);
      EXPECT_EQ(ReleaseLog::released(bName), row.b.name);
      EXPECT_EQ(ReleaseLog::released(g), row.b.grandchild);
      EXPECT_EQ(ReleaseLog::released(gName), row.b.grandchild);
      // The sibling must survive in every row.
      EXPECT_FALSE(ReleaseLog::released(a));
    }
    EXPECT_EQ(elementAtDirnode(0, parent), a);
    EXPECT_EQ(getSizeOfDirnode(parent), row.bStillInParent ? 2 : 1);
    // Free what the row left, without touching a freed node again.
    if (row.bStillInParent) removeElementAtDirnode(1, parent, 0, 0);
    // After "free shallow", for example, the flags are true, true, false, false: g and the name of
    // b are released here, while b itself is already gone and is skipped.
    if (!row.b.grandchild) freeDirnode(g, 1);
    if (!row.b.name) freeText(bName);
    // Shallow, because g and the name have just been dealt with and a deep release would free them
    // twice.
    if (!row.b.node) freeDirnode(b, 0);
    // By now b is out of the array in every row, so the deep release reaches only the parent and
    // a.
    freeDirnode(parent, 1);
  }
}

TEST(Dirnode, RemoveMovesLaterChildrenDown) {
  dirnode* parent = nodeUnder(nullptr, "p");
  dirnode* first = nodeUnder(parent, "first");
  dirnode* second = nodeUnder(parent, "second");
  // Without cleanup the node leaves the array but lives on: [first, second] becomes [second], and
  // first is released at the end of the test.
  removeElementAtDirnode(0, parent, 0, 0);
  ASSERT_EQ(getSizeOfDirnode(parent), 1);
  EXPECT_EQ(elementAtDirnode(0, parent), second);
  removeElementAtDirnode(0, parent, 0, 0);
  // Removing the last child drops the array itself, so an emptied node looks like a new one.
  EXPECT_EQ(getSubdirsOfDirnode(parent), nullptr);
  EXPECT_EQ(getSizeOfDirnode(parent), 0);
  freeDirnode(parent, 1);
  freeDirnode(first, 1);
  freeDirnode(second, 1);
}

TEST(Dirnode, CopyDeepOnlyWithOne) {
  struct Row {
    int deep;
    bool newSubtree;
  };
  // Only 1 asks for a deep copy; 2 behaves like 0.
  const Row rows[] = {{1, true}, {0, false}, {2, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.deep);
    dirnode* d = nodeUnder(nullptr, "d");
    // The innermost call runs first, each passing the node on to the next.
    setXOfDirnode(4, setYOfDirnode(7, setFoldOfDirnode(1, d)));
    std::vector<dirnode*> kids = {nodeUnder(d, "a"), nodeUnder(d, "b")};
    dirnode* copy = copyDirnode(d, row.deep);
    ASSERT_NE(copy, d);
    EXPECT_STREQ(copy->name, "d");
    // A shallow copy shares the name pointer with its source, a deep one has its own text.
    EXPECT_EQ(copy->name != d->name, row.newSubtree);
    // Three fields in one check: 4 * 100 + 7 * 10 + 1 = 471.
    EXPECT_EQ(copy->x * 100 + copy->y * 10 + copy->fold, 471);
    ASSERT_EQ(copy->size, 2);
    // The array is new in both modes, so adding or removing children in the copy leaves the
    // source's array as it was, even when the children are shared.
    EXPECT_NE(copy->subdirs, d->subdirs);
    for (int i = 0; i < 2; ++i) {
      SCOPED_TRACE(i);
      dirnode* child = copy->subdirs[i];
      EXPECT_EQ(child != kids[i], row.newSubtree);
      EXPECT_STREQ(child->name, kids[i]->name);
      EXPECT_EQ(child->name != kids[i]->name, row.newSubtree);
      // Copied children keep the links of their sources: the parent is the source node.
      EXPECT_EQ(getParentOfDirnode(child), d);
    }
    // The release has to match the copy. A deep release of a shallow copy would free the name and
    // the children that d still holds, and the next line would free them again.
    freeDirnode(copy, row.newSubtree ? 1 : 0);
    freeDirnode(d, 1);
  }
}

TEST(Dirnode, AppendAndAppendCopies) {
  dirnode* source = nodeUnder(nullptr, "s");
  std::vector<dirnode*> kids = siblingsUnder(source);
  dirnode* target = nodeUnder(nullptr, "t");
  // Appends the pointers themselves, so for the moment source and target share the three children.
  appendDirnode(source, target);
  ASSERT_EQ(getSizeOfDirnode(target), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(elementAtDirnode(i, target), kids[i]);
  // Lets go of the shared children without releasing them; otherwise the deep release of target
  // would free nodes that source still holds.
  setSizeOfDirnode(target, 0);

  // Gives the first child a child of its own, to show that the copies below go down the whole
  // subtree.
  nodeUnder(kids[0], "grandchild");
  appendCopyDirnode(source, target);
  ASSERT_EQ(getSizeOfDirnode(target), 3);
  dirnode* copied = elementAtDirnode(0, target);
  EXPECT_NE(copied, kids[0]);
  EXPECT_STREQ(getNameOfDirnode(copied), "a");
  // The links are copied as they stand, so the copy of a points down to the original b, not to the
  // copy of b beside it in target.
  EXPECT_EQ(getDownOfDirnode(copied), kids[1]);
  EXPECT_EQ(getParentOfDirnode(copied), source);
  ASSERT_EQ(getSizeOfDirnode(copied), 1);
  EXPECT_NE(elementAtDirnode(0, copied), elementAtDirnode(0, kids[0]));
  EXPECT_STREQ(getNameOfDirnode(elementAtDirnode(0, copied)), "grandchild");

  // A null source or a null target makes the call do nothing, and the size stays 3.
  appendCopyDirnode(nullptr, target);
  appendCopyDirnode(source, nullptr);
  EXPECT_EQ(getSizeOfDirnode(target), 3);
  // Both deep releases are right here, because target holds only copies with names and subtrees of
  // their own.
  freeDirnode(target, 1);
  freeDirnode(source, 1);
}

TEST(Dirnode, Dump) {
  struct Row {
    const char* name;
    std::function<dirnode*()> make;
    // With 1 the dump also prints null names, links, arrays and children; any other value tested,
    // 2 included, leaves them out.
    int showNull;
    // Takes the node because some expected texts contain its address, which is known only once
    // make has run.
    std::function<std::string(const dirnode*)> expected;
  };
  const std::vector<Row> rows = {
      {"null node", [] { return nullptr; }, 0, [](const dirnode*) { return ""; }},
      {"null node shown", [] { return nullptr; }, 1, [](const dirnode*) { return "{\n NULL\n}\n"; }},
      {"childless, no links", [] { return nodeUnder(nullptr, "x y"); }, 0,
       [](const dirnode*) {
         return "{\n text name : x y\n int x : 0\n int y : 0\n qarn_bool fold : 0\n}\n";
       }},
      {"childless, unnamed, shown", [] { return dirnodeNew(nullptr, nullptr, nullptr); }, 1,
       [](const dirnode*) {
         // A null text or array reads NULL, while a null link reads 0. There is no size line,
         // since that appears only when there are children.
         return "{\n text name : NULL\n int x : 0\n int y : 0\n dirnode parent : 0 (reference)\n"
                " dirnode up : 0 (reference)\n dirnode down : 0 (reference)\n qarn_bool fold : 0\n"
                " dirnode subdirs : NULL\n}\n";
       }},
      {"links as numbers, null ones hidden",
       [] {
         dirnode* d = nodeUnder(nullptr, "n");
         // The node becomes its own parent and its own up. The dump must write links as numbers
         // and not follow them, or it would never end.
         setParentOfDirnode(d, setUpOfDirnode(d, d));
         return d;
       },
       0,
       [](const dirnode* d) {
         return "{\n text name : n\n int x : 0\n int y : 0\n dirnode parent : " + reference(d) +
                " (reference)\n dirnode up : " + reference(d) + " (reference)\n qarn_bool fold : 0\n}\n";
       }},
      {"two children",
       [] {
         dirnode* r = nodeUnder(nullptr, "r");
         // Built without a parent and added by hand, so the children have no parent link and no
         // address turns up in the expected text.
         addToDirnode(nodeUnder(nullptr, "a"), r);
         addToDirnode(nodeUnder(nullptr, "b"), r);
         return r;
       },
       0,
       [](const dirnode*) {
         // Each child is a complete dump of its own, indented by one more blank than the node that
         // holds it.
         return "{\n text name : r\n int x : 0\n int y : 0\n qarn_bool fold : 0\n int size : 2\n"
                " dirnode subdirs[0],\n {\n  text name : a\n  int x : 0\n  int y : 0\n  qarn_bool fold : 0\n"
                " }\n \\end dirnode[0]\n"
                " dirnode subdirs[1],\n {\n  text name : b\n  int x : 0\n  int y : 0\n  qarn_bool fold : 0\n"
                " }\n \\end dirnode[1]\n}\n";
       }},
      {"null child hidden",
       [] {
         dirnode* d = setXOfDirnode(3, setYOfDirnode(4, setFoldOfDirnode(1, dirnodeNew(nullptr, nullptr, nullptr))));
         // Raising the size makes slots that hold null, here a single one.
         setSizeOfDirnode(d, 1);
         return d;
       },
       0,
       [](const dirnode*) {
         // A hidden null child loses only its body; the lines that open and close its slot are
         // still printed.
         return "{\n int x : 3\n int y : 4\n qarn_bool fold : 1\n int size : 1\n dirnode subdirs[0],\n"
                " \\end dirnode[0]\n}\n";
       }},
      {"null child shown",
       [] {
         dirnode* d = nodeUnder(nullptr, "d");
         setSizeOfDirnode(d, 1);
         return d;
       },
       1,
       [](const dirnode*) {
         // The same null slot when nulls are shown: between the opening and closing lines stands a
         // block with NULL in it.
         return "{\n text name : d\n int x : 0\n int y : 0\n dirnode parent : 0 (reference)\n"
                " dirnode up : 0 (reference)\n dirnode down : 0 (reference)\n qarn_bool fold : 0\n"
                " int size : 1\n dirnode subdirs[0],\n {\n  NULL\n }\n \\end dirnode[0]\n}\n";
       }},
      {"empty array, showNull 2 acts as 0",
       [] { return nodeUnder(nullptr, "e"); }, 2,
       [](const dirnode*) { return "{\n text name : e\n int x : 0\n int y : 0\n qarn_bool fold : 0\n}\n"; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    dirnode* d = row.make();
    // The expected text is built while the node is still alive, and the release follows.
    EXPECT_EQ(captureStream([&](FILE* f) { printDirnode("", d, f, row.showNull); }), row.expected(d));
    freeDirnode(d, 1);
  }
}

// A death-test action on a node named d with the children named in `children`.
std::function<void()> onNode(std::vector<const char*> children, int allowed,
                             std::function<void(dirnode*)> act) {
  // The node and its children are built before the limit starts, so the allowed allocations count
  // only for the action. The type is named because it cannot be deduced from lambdas.
  return failingAfter<dirnode>(allowed, [children] {
    dirnode* d = nodeUnder(nullptr, "d");
    for (const char* child : children) nodeUnder(d, child);
    return d;
  }, act);
}

TEST(DirnodeDeathTest, OutOfMemoryNames) {
  // The number of allowed allocations picks the one that fails. In the row with a child, the
  // single allowed one goes to the new target node, so the copy of the child fails next. Putting
  // at INT_MAX needs no limit: the size it calls for, INT_MAX + 1, does not fit an int and is
  // reported as lack of memory.
  expectOutOfMemoryRows({
      {[] { failAllocationsAfter(0), dirnodeNew(nullptr, nullptr, nullptr); }, "dirnodeNew()"},
      {onNode({}, 0, [](dirnode* d) { addToDirnode(nullptr, d); }), "setSizeOfDirnode(d, size)"},
      // a copy: its record, then the copy of its name
      {onNode({}, 0, [](dirnode* d) { copyDirnode(d, 0); }), "copyDirnode()"},
      {onNode({}, 1, [](dirnode* d) { copyDirnode(d, 1); }), "textNewSize(size)"},
      {onNode({"child"}, 1, [](dirnode* d) { appendCopyDirnode(d, dirnodeNew(nullptr, nullptr, nullptr)); }),
       "copyDirnode()"},
      {[] { putElementAtDirnode(nullptr, INT_MAX, dirnodeNew(nullptr, nullptr, nullptr)); },
       "putElementAtDirnode(d, position, set)"},
      {onNode({}, 1, [](dirnode* d) {
         // Uses up the one allowed allocation and gives the node a real array.
         addToDirnode(nullptr, d);
         // Forces the size to its limit, so that the next addition cannot count any further. This
         // happens in the death test's child process, so the broken record never reaches another
         // test.
         d->size = INT_MAX;
         addToDirnode(nullptr, d);
       }),
       "addToDirnode()"},
  });
}

}  // namespace
