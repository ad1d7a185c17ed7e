#pragma once
// Building the browser's directory tree from stored paths, and laying its visible part out in
// lines (y) and columns (x).
#include "containers/dirnode.h"
#include "containers/nameset.h"

namespace zib {

// A new root owned by the caller: no links, name the constant "/" (shared by every root, never to
// be freed), x and y 0. Trees are kept for the whole run.
dirnode* newTreeRoot();

// Adds the components of `path` (split at '/', empty components skipped) below `root`, reusing the
// first child of equal name (byte for byte) unless the node in hand is folded. `path` is split in
// place: afterwards it reads as its first component. New nodes get fresh copies of the names and
// their sibling links. A null path or root adds nothing.
void addPathToTree(text path, dirnode* root);

// Sorts `list` in place (sortNameset) and adds each of its texts in that order, splitting them as
// addPathToTree does; the list keeps its texts. Child lookups go through an index by name that
// lives for this call only, so a large list builds in about linear time with the result of the
// one-by-one lookup. Nothing when `list` or `root` is null.
void buildTreeFromNameset(nameset* list, dirnode* root);

// Reads every non-empty line of the tree-data file `file` (loadTreeFile, reporting a file that
// cannot be opened) and builds them into `root` as buildTreeFromNameset does; the lines are freed
// afterwards. A null root adds nothing.
void buildTreeFromFile(const char* file, dirnode* root);

// Lays out the visible subtree below `node` from the node's own x and y, which stay as they are:
// each child stands at the parent's x + display width of the parent's name + 5; a first child on
// its parent's line, every further child on the line after the previous child's visible subtree.
// Folded nodes and leaves change nothing. Null changes nothing.
void layoutTree(dirnode* node);

// The display columns of node's name (textColumns); 0 for a null node or name.
int nodeNameColumns(const dirnode* node);
// The same, also storing the name's length in bytes in *bytes (0 for a null node or name).
int measureNodeName(const dirnode* node, int* bytes);

// The next component of the path at *cursor with the semantics of strtok(path, "/"): separators
// before it are skipped and the one after it is overwritten by a terminator; *cursor moves past
// it. Null when no component is left.
char* nextPathComponent(char** cursor);

// 1 when `node` is not null and its name is present and byte-equal to `name`, else 0.
int dirnodeNameEquals(const char* name, const dirnode* node);

// The position of the first child of `node` whose name equals `name`, or -1 when there is none
// or when the node is null, folded or has no children.
int indexOfSubdirByName(const char* name, const dirnode* node);

}  // namespace zib
