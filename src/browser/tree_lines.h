#pragma once
// The text of one line of a laid-out tree, and the print of a whole tree (-gd).
#include "containers/dirnode.h"
#include "paths/path_limits.h"

namespace zib {

// Size of the line buffer, twice a path buffer: the names of a path and the connectors between them. A
// line that would not fit is replaced by an error text.
constexpr int kTreeLineSize = 2 * kPathBufferSize;
// Bytes that stand for the blanks around the current node's name. The browser draws '<' and '>' only
// at the current node's columns; anywhere else, as inside a name, they show as '?' like any control byte.
constexpr char kCurrentNodeStart = 6;
constexpr char kCurrentNodeEnd = 7;

// The text of line *lineY, built from its start node `node` (the last node of the line: folded or
// without children) up to the root: names joined by the connector pieces "---", "-+-", "  |-",
// "  `-" and "  |  " (ending in '+' where they lead into a folded node), aligned in display
// columns. `current` (may be null) is marked by kCurrentNodeStart and kCurrentNodeEnd in place of
// the blanks around its name. Callers pass childY = node's y and childFold = 0; the walk uses them
// for the child it came through. Null for a null node. When the line would exceed kTreeLineSize,
// the translated "Zib: error: line too long in function getTreeLine()" is returned instead.
// The text is owned by this module and overwritten by the next call.
const char* getTreeLine(const dirnode* node, int childY, const int* lineY, const dirnode* current,
                        int childFold);

// Writes every line of the laid-out tree below `tree` to standard output, each followed by "\n":
// one line per node without children, in pre-order; fold flags are not looked at. Null prints
// nothing.
void dumpTree(const dirnode* tree);

}  // namespace zib
