#pragma once
// Lookups and moves on the visible part of a laid-out tree (the nodes without a folded ancestor).
// None of them changes the tree.
#include "containers/dirnode.h"

namespace zib {

// The `graphics` bit of -ga: down and up move only between siblings, the next node in pre-order
// can only be the first visible child.
constexpr int kAlternativeNavigation = 4;

// Follows the components of `path` (split in place at '/', empty ones skipped) child by child,
// byte for byte, stopping at a folded node, a leaf or a missing name; returns the last node
// reached. The walk begins at the root of node's tree when `start` is null, else at `node`
// itself. Null when `node` is null.
dirnode* findNodeByPath(char* path, dirnode* node, const dirnode* start);
// findNodeByPath(path, node, null).
dirnode* findNodeByPathFromRoot(char* path, dirnode* node);

// The path of `node` below its root: "/" and the names of its ancestors under the root and its
// own, as /src/app/gui; "/" for a root or a null node. Owned by this module, overwritten by the
// next call (it grows to fit, so no path is ever cut).
const char* getNodePath(const dirnode* node);

// The first (leftmost) node whose y is `y` in the visible tree of tree's root, or null.
dirnode* findNodeAtLine(dirnode* tree, int y);
// The last node of line `y` (its start node), or null.
dirnode* findLastNodeAtLine(dirnode* tree, int y);
// The last node of the line that begins at `node`: follows first children while the node in hand
// is unfolded with children. Null for null.
dirnode* lastNodeOnLine(dirnode* node);
// The last visible node in pre-order of node's tree (the start node of its last line); null for null.
dirnode* lastNodeOfTree(dirnode* node);
// The number of ancestors of `node` (0 for a root and for null).
int nodeDepth(const dirnode* node);
// 1 when `node` is not folded and has children, else 0.
int isUnfoldedWithSubdirs(const dirnode* node);

// Single steps. Each returns a node of the same tree; where it finds nothing it returns its
// argument unless said otherwise. The ones marked "never null" read fields of `node` directly.
// The parent; null for a root or null.
dirnode* parentOfNode(dirnode* node);
// The previous sibling, possibly null (never null node).
dirnode* upOfNode(dirnode* node);
// The next sibling, possibly null (never null node).
dirnode* downOfNode(dirnode* node);
// The first child; null when the node is null, folded or has no children.
dirnode* firstVisibleSubdir(dirnode* node);
// The parent, else the node.
dirnode* parentOrSelf(dirnode* node);
// The previous sibling, else the parent, else the node (never null node).
dirnode* nodeUpOrParent(dirnode* node);
// The next sibling, else the first child when not folded, else the first node of the next line,
// else the node (never null node).
dirnode* nodeDownOrNext(dirnode* node);
// The last node of the previous line, else the node.
dirnode* nodeLineUp(dirnode* node);
// The first node of the next line, else the node.
dirnode* nodeLineDown(dirnode* node);
// The next node in pre-order, the node itself after the last one; with kAlternativeNavigation in
// `graphics` only the first visible child (never null node).
dirnode* nextNodeInOrder(dirnode* node, int graphics);
// The previous node in pre-order (the parent for a first child, else the last node of the
// previous line); the node itself for the root; null for null.
dirnode* previousNodeInOrder(dirnode* node);
// The next node in pre-order, wrapping from the last node to the root; null for null.
dirnode* nextNodeWrap(dirnode* node);
// The previous node in pre-order, wrapping from the root to the last node; null for null.
dirnode* previousNodeWrap(dirnode* node);
// The next sibling, else the next node of the same depth in pre-order, else nextNodeInOrder; with
// kAlternativeNavigation only the next sibling (never null node).
dirnode* nodeDown(dirnode* node, int graphics);
// The previous sibling, else the previous node of the same depth in pre-order, else
// previousNodeInOrder; with kAlternativeNavigation only the previous sibling (never null node).
dirnode* nodeUp(dirnode* node, int graphics);

}  // namespace zib
