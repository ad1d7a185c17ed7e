#pragma once
// Zooming the browser's view into a node and back, folding single nodes and whole levels.
// Every operation that changes the layout lays the shown tree out again and stores the line of its
// last node in *maxY (when maxY is not null); an operation that does nothing leaves *maxY alone.
#include "containers/dirnode.h"

namespace zib {

// Makes `node` the root of the view: pushes a placeholder child onto `zoomStack` (a list node
// owned by the caller) holding node's parent, up and down links and a copy of its getNodePath,
// then cuts those links and puts node at x 0, y 0. Returns `node` (unchanged when it already is
// the root of its tree), or null when zoomStack or node is null.
dirnode* zoomIn(dirnode* zoomStack, dirnode* node, int* maxY);

// Undoes the latest zoomIn: restores the links of the root of node's tree from the last
// placeholder, which is removed from zoomStack and freed with its name. Returns the root of the
// view afterwards, or null when an argument is null or nothing is zoomed.
dirnode* zoomOut(dirnode* zoomStack, dirnode* node, int* maxY);

// Sets node's fold flag to `fold` and lays the view out again; nothing for null or a leaf.
void foldNode(dirnode* node, int fold, int* maxY);

// Sets the fold flag of `node` and of every descendant with children to *fold; no layout.
// Nothing for null or a leaf (its descendants are not visited).
void setFoldRecursive(dirnode* node, const int* fold);

// Gives every descendant of `node` with children the fold flag `fold`; `node` itself ends
// unfolded. Nothing for null.
void condenseSubtree(dirnode* node, int fold, int* maxY);

// condenseSubtree from the root of node's tree; nothing for null.
void condenseTree(dirnode* node, int fold, int* maxY);

// Folds the children of `node` that have children; nothing when node is null, folded or a leaf.
void condenseSubdirLevel(dirnode* node, int* maxY);

// Folds `node` and its siblings where they have children; nothing when node is null, the root of
// the view, or its parent is folded.
void condenseCurrentLevel(dirnode* node, int* maxY);

}  // namespace zib
