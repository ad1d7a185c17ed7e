#pragma once
// A name index of the children of wide nodes, for one tree build: the child of a node that carries a
// name is found in a probe or two of one flat table, where a walk along the children would make a
// wide directory (thousands of entries) quadratic.
#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "containers/dirnode.h"

namespace zib {

// One entry of the table: a child of `parent`, with the hash of the pair. A null child is a free slot.
struct ChildIndexSlot {
  std::uint64_t hash;
  const dirnode* parent;
  dirnode* child;
};

// The table (open addressing, a power-of-two size kept at most half full) and the nodes whose
// children are all in it. Empty when made; it owns no node.
struct ChildIndex {
  std::vector<ChildIndexSlot> slots;
  std::size_t used = 0;
  std::unordered_set<const dirnode*> indexedNodes;
};

// The first child of `node` (in the order of its children) named `name`, or null. Puts the node's
// current children into the index at its first lookup; from then on the caller reports every child
// it adds with addToChildIndex.
dirnode* findIndexedChild(const char* name, const dirnode* node, ChildIndex* index);

// Records `child`, just appended to `node`, when the node's children are indexed; a child of a name
// already in the index stays behind the first one of that name.
void addToChildIndex(dirnode* child, const dirnode* node, ChildIndex* index);

}  // namespace zib
