// Building the directory tree from stored paths, and its layout.
#include "browser/tree_build.h"

#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "browser/tree_nav.h"
#include "chooser/list_sort.h"
#include "chooser/text_columns.h"
#include "core/tree_data.h"

namespace zib {

namespace {

// Shared by every root; a constant, so it is never freed.
char rootName[] = "/";

// Up to this many children a node's children are compared one by one; beyond it the build looks
// names up in an index, which a wide directory (thousands of entries) needs to stay linear.
constexpr int kLinearLookupLimit = 8;

// How many texts ahead of the one being added the build asks the memory for.
constexpr int kPrefetchAhead = 8;

// For one build: for every node with more than kLinearLookupLimit children, its children by name,
// the first child of each name (the one that the one-by-one lookup finds).
using ChildIndex = std::unordered_map<const dirnode*, std::unordered_map<std::string_view, dirnode*>>;

dirnode* findChildLinear(const char* name, const dirnode* node) {
  int position = indexOfSubdirByName(name, node);
  return position < 0 ? nullptr : node->subdirs[position];
}

dirnode* findChild(const char* name, const dirnode* node, ChildIndex* index) {
  if (!index || node->size <= kLinearLookupLimit || node->fold == 1) return findChildLinear(name, node);
  auto [entry, isNew] = index->try_emplace(node);
  if (isNew) {
    for (int i = 0; i < node->size; i++) {
      const dirnode* child = node->subdirs[i];
      if (child && child->name) entry->second.emplace(child->name, node->subdirs[i]);
    }
  }
  auto found = entry->second.find(name);
  return found == entry->second.end() ? nullptr : found->second;
}

// Appends a new child named `name` to `node`, linked after the last child.
dirnode* addChild(const char* name, dirnode* node, ChildIndex* index) {
  dirnode* last = node->size > 0 ? node->subdirs[node->size - 1] : nullptr;
  dirnode* child = dirnodeNew(node, last, nullptr);
  setNameOfDirnode(textNew(name), child);
  if (last) last->down = child;
  addToDirnode(child, node);
  if (index) {
    auto entry = index->find(node);
    if (entry != index->end()) entry->second.emplace(child->name, child);
  }
  return child;
}

// The components of the path added last and the nodes they led to. Lookups are deterministic and
// children are only appended, so a path that begins with the same components reaches the same nodes;
// only below a folded node does every component make a new child, and there the reuse stops.
struct Step {
  const char* component;
  dirnode* node;
};
using PreviousPath = std::vector<Step>;

// 1 when the two components are equal. They are short, and most of them are equal: a byte loop
// costs less than a library call.
int sameComponent(const char* a, const char* b) {
  while (*a != '\0' && *a == *b) {
    a++;
    b++;
  }
  return *a == *b;
}

void addPath(text path, dirnode* root, ChildIndex* index, PreviousPath* previous) {
  if (!path || !root) return;
  dirnode* hand = root;
  char* cursor = path;
  size_t depth = 0;
  int reusing = previous != nullptr;
  while (char* component = nextPathComponent(&cursor)) {
    dirnode* child = nullptr;
    if (reusing && depth < previous->size() && hand->fold != 1 &&
        sameComponent((*previous)[depth].component, component)) {
      child = (*previous)[depth].node;
    } else {
      reusing = 0;
      child = findChild(component, hand, index);
      if (!child) child = addChild(component, hand, index);
    }
    if (previous) {
      if (depth < previous->size()) {
        (*previous)[depth] = {component, child};
      } else {
        previous->push_back({component, child});
      }
    }
    hand = child;
    depth++;
  }
  if (previous) previous->resize(depth);
}

// Moves the null entries of `list` behind the others, keeping their order; returns the number of
// texts, which the sort may then compare.
int moveGapsToEnd(nameset* list) {
  int count = 0;
  for (int i = 0; i < list->size; i++) {
    if (list->array[i]) {
      text t = list->array[i];
      list->array[i] = nullptr;
      list->array[count++] = t;
    }
  }
  return count;
}

}  // namespace

dirnode* newTreeRoot() {
  dirnode* root = dirnodeNew(nullptr, nullptr, nullptr);
  setNameOfDirnode(rootName, root);
  return root;
}

void addPathToTree(text path, dirnode* root) { addPath(path, root, nullptr, nullptr); }

void buildTreeFromNameset(nameset* list, dirnode* root) {
  if (!list || !root) return;
  int count = moveGapsToEnd(list);
  sortNamesetRange(list, 0, count - 1);
  ChildIndex index;
  PreviousPath previous;
  for (int i = 0; i < count; i++) {
    // After the sort the texts are visited out of their order in memory; fetching a few ahead
    // hides most of the wait for them.
    if (i + kPrefetchAhead < count) __builtin_prefetch(list->array[i + kPrefetchAhead]);
    addPath(list->array[i], root, &index, &previous);
  }
}

void buildTreeFromFile(const char* file, dirnode* root) {
  if (!file || !root) return;
  nameset* list = namesetNew();
  loadTreeFile(file, list, 0);
  buildTreeFromNameset(list, root);
  freeNameset(list, 1);
}

void layoutTree(dirnode* node) {
  if (!isUnfoldedWithSubdirs(node)) return;
  // Pre-order over the visible subtree; the last line used so far is the y of the node laid out
  // last, so a further child goes on the line after it.
  struct Frame {
    dirnode* node;
    int next;
    int childX;
  };
  std::vector<Frame> stack{{node, 0, node->x + nodeNameColumns(node) + 5}};
  int lastLine = node->y;
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next >= top.node->size) {
      stack.pop_back();
      continue;
    }
    int position = top.next++;
    dirnode* child = top.node->subdirs[position];
    if (!child) continue;
    child->x = top.childX;
    child->y = position == 0 ? top.node->y : lastLine + 1;
    lastLine = child->y;
    if (isUnfoldedWithSubdirs(child)) stack.push_back({child, 0, child->x + nodeNameColumns(child) + 5});
  }
}

int nodeNameColumns(const dirnode* node) {
  int bytes = 0;
  return measureNodeName(node, &bytes);
}

int measureNodeName(const dirnode* node, int* bytes) {
  *bytes = 0;
  if (!node || !node->name) return 0;
  // Printable ASCII takes one column a byte; only other names need the locale's measure.
  const unsigned char* start = reinterpret_cast<const unsigned char*>(node->name);
  const unsigned char* p = start;
  while (*p >= 0x20 && *p < 0x7f) p++;
  if (*p == '\0') {
    *bytes = static_cast<int>(p - start);
    return *bytes;
  }
  *bytes = static_cast<int>(std::strlen(node->name));
  return textColumns(node->name);
}

char* nextPathComponent(char** cursor) {
  char* p = *cursor;
  if (!p) return nullptr;
  while (*p == '/') p++;
  if (*p == '\0') {
    *cursor = p;
    return nullptr;
  }
  char* component = p;
  while (*p && *p != '/') p++;
  if (*p == '/') *p++ = '\0';
  *cursor = p;
  return component;
}

int dirnodeNameEquals(const char* name, const dirnode* node) {
  return node ? textsEqual(name, node->name) : 0;
}

int indexOfSubdirByName(const char* name, const dirnode* node) {
  if (!isUnfoldedWithSubdirs(node)) return -1;
  for (int i = 0; i < node->size; i++) {
    if (dirnodeNameEquals(name, node->subdirs[i])) return i;
  }
  return -1;
}

}  // namespace zib
