#pragma once
// Wildcard search over the visible tree: the browser's incremental search and same-name jumps.
#include "containers/dirnode.h"

namespace zib {

// 1 when `node` matches the search `pattern`, else 0 (also for a null pattern or node). The full
// pattern is "*" + pattern, with another "*" after it when `exact` is 0; the node's name must match
// the part of the full pattern after its last '/' (the full pattern less its leading "*" when it
// has no '/'), and getNodePath of the node the full pattern; matchPattern with `ignoreCase`.
int nodeMatchesSearch(const char* pattern, const dirnode* node, int exact, int ignoreCase);

// The first node after `start` in pre-order, wrapping from the last node to the root, that matches;
// `start` when no other node does (start is tried last). Null for a null start.
dirnode* searchForward(const char* pattern, dirnode* start, int exact, int ignoreCase);
// The same in reverse pre-order, wrapping from the root to the last node.
dirnode* searchBackward(const char* pattern, dirnode* start, int exact, int ignoreCase);

}  // namespace zib
