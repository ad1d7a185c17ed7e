// Lookups and moves on the visible part of a laid-out tree.
#include "browser/tree_nav.h"

#include <cstring>

#include "browser/tree_build.h"
#include "paths/path_limits.h"

namespace zib {

namespace {

// Grows with the longest path asked for; never shorter than a path buffer and its '/'.
text nodePathBuffer = nullptr;
int nodePathBufferSize = 0;
constexpr int kNodePathMinimum = kPathBufferSize + 1;

dirnode* firstChild(const dirnode* node) { return isUnfoldedWithSubdirs(node) ? node->subdirs[0] : nullptr; }

// The child of `node` that stands on the last line at or above `y`: siblings stand in line order,
// so a binary search over the children finds the one that following `down` would stop at.
dirnode* lastChildAtOrAbove(const dirnode* node, int y) {
  // The caller has checked that the first child is not null and not below `y`, so `low` always
  // names a valid answer, even when no later child passes the test.
  int low = 0;
  int high = node->size - 1;
  while (low < high) {
    // Rounded up so that `low = middle` always advances: with low 2 and high 3 this gives 3, where
    // rounding down would give 2 again and never end.
    int middle = low + (high - low + 1) / 2;
    const dirnode* child = node->subdirs[middle];
    if (child && child->y <= y) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  return node->subdirs[low];
}

// The next node in normal pre-order and its depth; the node itself at the end of the tree.
dirnode* nextWithDepth(dirnode* node, int* depth) {
  if (dirnode* child = firstChild(node)) {
    (*depth)++;
    return child;
  }
  // Each climb to a parent lowers the depth by one, and a sibling found on the way keeps the level
  // reached. At the end of the tree the count has run past the root, so a caller must not use it
  // when it gets `node` back.
  for (dirnode* hand = node; hand; hand = hand->parent, (*depth)--) {
    if (hand->down) return hand->down;
  }
  return node;
}

}  // namespace

dirnode* findNodeByPath(char* path, dirnode* node, const dirnode* start) {
  if (!node) return nullptr;
  // `start` is only tested for null; the walk never begins at it.
  dirnode* hand = start ? node : getRootOfDirnode(node);
  if (!path) return hand;
  char* cursor = path;
  while (isUnfoldedWithSubdirs(hand)) {
    char* component = nextPathComponent(&cursor);
    if (!component) break;
    int position = indexOfSubdirByName(component, hand);
    if (position < 0) break;
    hand = hand->subdirs[position];
  }
  return hand;
}

dirnode* findNodeByPathFromRoot(char* path, dirnode* node) { return findNodeByPath(path, node, nullptr); }

const char* getNodePath(const dirnode* node) {
  int length = 0;
  for (const dirnode* hand = node; hand && hand->parent; hand = hand->parent) {
    length += 1 + (hand->name ? static_cast<int>(std::strlen(hand->name)) : 0);
  }
  // Growing frees the old buffer without copying it, so a pointer from an earlier call must not be
  // used after the next one.
  if (length + 1 > nodePathBufferSize) {
    freeText(nodePathBuffer);
    nodePathBufferSize = length + 1 > kNodePathMinimum ? length + 1 : kNodePathMinimum;
    nodePathBuffer = textNewSize(nodePathBufferSize);
  }
  // Catches the null node too, which the filling loop below would dereference.
  if (length == 0) {
    std::strcpy(nodePathBuffer, "/");
    return nodePathBuffer;
  }
  // Filled from the end: the node's name last, each ancestor's before it.
  int end = length;
  // For /src/app the length is 8: the terminator goes to 8, "app" to 5, '/' to 4, "src" to 1 and
  // the last '/' to 0. A node without a name adds just its '/'.
  nodePathBuffer[end] = '\0';
  for (const dirnode* hand = node; hand->parent; hand = hand->parent) {
    int bytes = hand->name ? static_cast<int>(std::strlen(hand->name)) : 0;
    end -= bytes;
    if (bytes > 0) std::memcpy(nodePathBuffer + end, hand->name, static_cast<size_t>(bytes));
    nodePathBuffer[--end] = '/';
  }
  return nodePathBuffer;
}

dirnode* findNodeAtLine(dirnode* tree, int y) {
  if (!tree) return nullptr;
  dirnode* hand = getRootOfDirnode(tree);
  for (;;) {
    if (hand->y == y) return hand;
    // A line above the root's also ends here, which is how a move up from the first line finds
    // nothing.
    if (!isUnfoldedWithSubdirs(hand) || hand->subdirs[0] == nullptr || hand->subdirs[0]->y > y) return nullptr;
    hand = lastChildAtOrAbove(hand, y);
    if (!hand) return nullptr;
  }
}

dirnode* findLastNodeAtLine(dirnode* tree, int y) {
  dirnode* first = findNodeAtLine(tree, y);
  if (!isUnfoldedWithSubdirs(first)) return first;
  return lastNodeOnLine(first->subdirs[0]);
}

dirnode* lastNodeOnLine(dirnode* node) {
  dirnode* hand = node;
  while (dirnode* child = firstChild(hand)) hand = child;
  return hand;
}

dirnode* lastNodeOfTree(dirnode* node) {
  if (!node) return nullptr;
  dirnode* hand = getLastDownOfDirnode(getRootOfDirnode(node));
  while (isUnfoldedWithSubdirs(hand) && hand->subdirs[hand->size - 1]) hand = hand->subdirs[hand->size - 1];
  return hand;
}

int nodeDepth(const dirnode* node) {
  int depth = 0;
  for (const dirnode* hand = node; hand && hand->parent; hand = hand->parent) depth++;
  return depth;
}

// Only a fold value of 1 counts as folded. Callers rely on the 0 for null instead of testing
// first.
int isUnfoldedWithSubdirs(const dirnode* node) { return node && node->fold != 1 && node->size > 0 ? 1 : 0; }

dirnode* parentOfNode(dirnode* node) { return node ? node->parent : nullptr; }

dirnode* upOfNode(dirnode* node) { return node->up; }

dirnode* downOfNode(dirnode* node) { return node->down; }

dirnode* firstVisibleSubdir(dirnode* node) { return firstChild(node); }

dirnode* parentOrSelf(dirnode* node) { return node && node->parent ? node->parent : node; }

dirnode* nodeUpOrParent(dirnode* node) {
  if (node->up) return node->up;
  return node->parent ? node->parent : node;
}

dirnode* nodeDownOrNext(dirnode* node) {
  if (node->down) return node->down;
  if (dirnode* child = firstChild(node)) return child;
  if (dirnode* next = findNodeAtLine(node, node->y + 1)) return next;
  return node;
}

dirnode* nodeLineUp(dirnode* node) {
  if (!node) return nullptr;
  dirnode* last = findLastNodeAtLine(node, node->y - 1);
  return last ? last : node;
}

dirnode* nodeLineDown(dirnode* node) {
  if (!node) return nullptr;
  dirnode* first = findNodeAtLine(node, node->y + 1);
  return first ? first : node;
}

dirnode* nextNodeInOrder(dirnode* node, int graphics) {
  if (dirnode* child = firstChild(node)) return child;
  if (graphics & kAlternativeNavigation) return node;
  int depth = 0;
  return nextWithDepth(node, &depth);
}

dirnode* previousNodeInOrder(dirnode* node) {
  if (!node) return nullptr;
  // A first child shares its parent's line, so the parent comes just before it. Any other node
  // begins its line, and its predecessor ends the line above.
  if (node->parent && node->parent->y == node->y) return node->parent;
  dirnode* last = findLastNodeAtLine(node, node->y - 1);
  return last ? last : node;
}

dirnode* nextNodeWrap(dirnode* node) {
  if (!node) return nullptr;
  // The 1 does not contain the kAlternativeNavigation bit (4), so this takes the full pre-order
  // step.
  dirnode* next = nextNodeInOrder(node, 1);
  return next == node ? getRootOfDirnode(node) : next;
}

dirnode* previousNodeWrap(dirnode* node) {
  if (!node) return nullptr;
  return node->parent ? previousNodeInOrder(node) : lastNodeOfTree(node);
}

dirnode* nodeDown(dirnode* node, int graphics) {
  if (node->down) return node->down;
  if (graphics & kAlternativeNavigation) return node;
  // Depth is counted relative to `node`. From /a/x with no next sibling, the step to /b gives -1
  // and the step to /b/y gives 0, so y is returned.
  int depth = 0;
  dirnode* hand = node;
  for (;;) {
    dirnode* next = nextWithDepth(hand, &depth);
    if (next == hand) return nextNodeInOrder(node, 0);
    if (depth == 0) return next;
    hand = next;
  }
}

dirnode* nodeUp(dirnode* node, int graphics) {
  if (node->up) return node->up;
  if (graphics & kAlternativeNavigation) return node;
  int depth = nodeDepth(node);
  dirnode* hand = node;
  for (;;) {
    dirnode* previous = previousNodeInOrder(hand);
    // Only the root steps to itself, so no earlier node has this depth; the move falls back to a
    // single step from `node`.
    if (previous == hand) return previousNodeInOrder(node);
    if (nodeDepth(previous) == depth) return previous;
    hand = previous;
  }
}

}  // namespace zib
