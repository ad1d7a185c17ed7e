// Zooming the view into a node and back, folding single nodes and whole levels.
#include "browser/zoom_fold.h"

#include <vector>

#include "browser/tree_build.h"
#include "browser/tree_nav.h"

namespace zib {

namespace {

// Lays the view out from its root `root` and reports the line of its last node.
void relayout(dirnode* root, int* maxY) {
  // The layout has to come first, because it sets the y that is reported below.
  layoutTree(root);
  dirnode* last = lastNodeOfTree(root);
  if (maxY && last) *maxY = last->y;
}

// Folds every child of `node` that has children of its own.
void foldChildrenWithSubdirs(dirnode* node) {
  for (int i = 0; i < node->size; i++) {
    dirnode* child = node->subdirs[i];
    if (child && child->size > 0) child->fold = 1;
  }
}

}  // namespace

dirnode* zoomIn(dirnode* zoomStack, dirnode* node, int* maxY) {
  if (!zoomStack || !node) return nullptr;
  // Nothing is pushed here, so a later zoomOut undoes the zoom before this one.
  if (getRootOfDirnode(node) == node) return node;
  dirnode* placeholder = dirnodeNew(node->parent, node->up, node->down);
  // The path must be taken while the parent link still stands; after the cut it would be just "/".
  // It is copied because the next getNodePath overwrites its buffer.
  setNameOfDirnode(textNew(getNodePath(node)), placeholder);
  addToDirnode(placeholder, zoomStack);
  // Only node's own links are cut. Its parent and siblings still point to it, so zoomOut has just
  // these three links to restore.
  node->parent = nullptr;
  node->up = nullptr;
  node->down = nullptr;
  node->x = 0;
  node->y = 0;
  relayout(node, maxY);
  return node;
}

dirnode* zoomOut(dirnode* zoomStack, dirnode* node, int* maxY) {
  if (!zoomStack || !node || zoomStack->size <= 0) return nullptr;
  int last = zoomStack->size - 1;
  dirnode* placeholder = zoomStack->subdirs[last];
  // Any node of the view will do, as the climb ends at the zoomed node, whose parent link is null.
  dirnode* zoomed = getRootOfDirnode(node);
  if (placeholder) {
    zoomed->parent = placeholder->parent;
    zoomed->up = placeholder->up;
    zoomed->down = placeholder->down;
  }
  // This frees the placeholder, so its links must have been read before.
  removeElementAtDirnode(last, zoomStack, 1, 1);
  // The restored parent link leads further up now. With nested zooms the climb ends at the node
  // zoomed before.
  dirnode* root = getRootOfDirnode(zoomed);
  root->x = 0;
  root->y = 0;
  relayout(root, maxY);
  return root;
}

void foldNode(dirnode* node, int fold, int* maxY) {
  if (!node || node->size <= 0) return;
  node->fold = fold;
  relayout(getRootOfDirnode(node), maxY);
}

void setFoldRecursive(dirnode* node, const int* fold) {
  if (!fold) return;
  // An explicit stack replaces recursion, so a deep tree cannot exhaust the call stack. Fold flags
  // are not consulted, so nodes below folded ones are reached too.
  std::vector<dirnode*> pending{node};
  while (!pending.empty()) {
    dirnode* hand = pending.back();
    pending.pop_back();
    if (!hand || hand->size <= 0) continue;
    hand->fold = *fold;
    for (int i = 0; i < hand->size; i++) pending.push_back(hand->subdirs[i]);
  }
}

void condenseSubtree(dirnode* node, int fold, int* maxY) {
  if (!node) return;
  if (node->size > 0) {
    for (int i = 0; i < node->size; i++) setFoldRecursive(node->subdirs[i], &fold);
  }
  // With fold 1 this leaves the direct children visible, each folded if it has children.
  node->fold = 0;
  relayout(getRootOfDirnode(node), maxY);
}

void condenseTree(dirnode* node, int fold, int* maxY) {
  if (!node) return;
  condenseSubtree(getRootOfDirnode(node), fold, maxY);
}

void condenseSubdirLevel(dirnode* node, int* maxY) {
  if (!node || node->fold == 1 || node->size <= 0) return;
  foldChildrenWithSubdirs(node);
  relayout(getRootOfDirnode(node), maxY);
}

void condenseCurrentLevel(dirnode* node, int* maxY) {
  if (!node || !node->parent) return;
  dirnode* parent = node->parent;
  if (parent->fold == 1 || parent->size <= 0) return;
  // node is among its parent's children, so it is folded along with its siblings.
  foldChildrenWithSubdirs(parent);
  relayout(getRootOfDirnode(parent), maxY);
}

}  // namespace zib
