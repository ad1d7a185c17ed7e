/*
 * Finds children by name through one open-addressed table shared by many parents, keyed by name
 * and parent together. A node's first lookup enters all its present children; later additions go
 * in one at a time. Slots point at nodes and read their names, so both must stay alive and
 * unchanged while the index is used.
 */
#include "browser/child_index.h"

#include <cstring>
#include <functional>
#include <string_view>

namespace zib {

namespace {

constexpr std::size_t kFirstTableSize = 64;

std::uint64_t hashOf(const char* name, const dirnode* parent) {
  std::uint64_t h = std::hash<std::string_view>{}(name);
  h ^= reinterpret_cast<std::uintptr_t>(parent) * 0x9e3779b97f4a7c15ULL;
  // Folds high bits into the low ones, which alone pick the starting slot.
  return h ^ (h >> 29);
}

// The slot that holds the child named `name` of `parent`, or the free slot where it would go.
ChildIndexSlot& slotFor(const char* name, const dirnode* parent, std::uint64_t hash, ChildIndex* index) {
  std::size_t mask = index->slots.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    ChildIndexSlot& slot = index->slots[i];
    if (!slot.child) return slot;
    if (slot.hash == hash && slot.parent == parent && std::strcmp(slot.child->name, name) == 0) return slot;
  }
}

// Doubles the table (or makes the first one) and puts every entry back by its hash.
void growTable(ChildIndex* index) {
  std::vector<ChildIndexSlot> old(index->slots.empty() ? kFirstTableSize : index->slots.size() * 2);
  old.swap(index->slots);
  std::size_t mask = index->slots.size() - 1;
  for (const ChildIndexSlot& entry : old) {
    if (!entry.child) continue;
    // Entries are already distinct, so a free slot suffices without comparing names.
    std::size_t i = entry.hash & mask;
    while (index->slots[i].child) i = (i + 1) & mask;
    index->slots[i] = entry;
  }
}

void insertChild(dirnode* child, const dirnode* parent, ChildIndex* index) {
  if (!child || !child->name) return;
  // Growing must come before slotFor, whose reference a new table would invalidate. With 32
  // entries in 64 slots, the next insertion doubles to 128.
  if ((index->used + 1) * 2 > index->slots.size()) growTable(index);
  std::uint64_t hash = hashOf(child->name, parent);
  ChildIndexSlot& slot = slotFor(child->name, parent, hash, index);
  if (slot.child) return;
  slot = {hash, parent, child};
  index->used++;
}

}  // namespace

dirnode* findIndexedChild(const char* name, const dirnode* node, ChildIndex* index) {
  if (index->indexedNodes.insert(node).second) {
    for (int i = 0; i < node->size; i++) insertChild(node->subdirs[i], node, index);
  }
  // Without slots, the mask in slotFor would wrap around.
  if (index->slots.empty()) return nullptr;
  return slotFor(name, node, hashOf(name, node), index).child;
}

void addToChildIndex(dirnode* child, const dirnode* node, ChildIndex* index) {
  // Children of an unindexed node are skipped here because its first lookup collects them.
  if (index->indexedNodes.count(node)) insertChild(child, node, index);
}

}  // namespace zib
