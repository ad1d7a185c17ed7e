// Building the directory tree from stored paths, and its layout.
#include "browser/tree_build.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "browser/child_index.h"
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

dirnode* findChildLinear(const char* name, const dirnode* node) {
  int position = indexOfSubdirByName(name, node);
  return position < 0 ? nullptr : node->subdirs[position];
}

dirnode* findChild(const char* name, const dirnode* node, ChildIndex* index) {
  if (!index || node->size <= kLinearLookupLimit || node->fold == 1) return findChildLinear(name, node);
  return findIndexedChild(name, node, index);
}

// Appends a new child named `name` to `node`, linked after the last child.
dirnode* addChild(const char* name, dirnode* node, ChildIndex* index) {
  dirnode* last = node->size > 0 ? node->subdirs[node->size - 1] : nullptr;
  dirnode* child = dirnodeNew(node, last, nullptr);
  setNameOfDirnode(textNew(name), child);
  if (last) last->down = child;
  addToDirnode(child, node);
  if (index) addToChildIndex(child, node, index);
  return child;
}

// The path added last, as it read before it was split, and for each of its components the offset
// of the byte after it and the node it led to. Lookups are deterministic and children are only
// appended, so a path that begins with the same components reaches the same nodes; only below a
// folded node does every component make a new child, and there the reuse stops.
struct Step {
  size_t end;
  dirnode* node;
};
struct PreviousPath {
  std::string raw;
  std::vector<Step> steps;
  std::string scratch;  // the next raw text, kept for its room
};

// The number of leading bytes in which `a` and `b` agree, looking at `length` bytes at most; whole
// words are compared while they agree, as sorted paths share most of their beginning.
size_t commonPrefix(const char* a, const char* b, size_t length) {
  size_t i = 0;
  for (; i + sizeof(std::uint64_t) <= length; i += sizeof(std::uint64_t)) {
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    std::memcpy(&x, a + i, sizeof x);
    std::memcpy(&y, b + i, sizeof y);
    if (x != y) break;
  }
  while (i < length && a[i] == b[i]) i++;
  return i;
}

// Follows the components that `path` shares with the previous path, splitting them off in place as
// nextPathComponent would; sets *hand to the last node reached and *cursor past its component, and
// cuts the previous path's steps to the shared ones.
void followSharedComponents(text path, size_t length, PreviousPath* previous, dirnode** hand, char** cursor) {
  size_t shared = commonPrefix(path, previous->raw.data(), std::min(length, previous->raw.size()));
  size_t depth = 0;
  for (; depth < previous->steps.size(); depth++) {
    const Step& step = previous->steps[depth];
    // Within the bytes both paths share, the components stand at the same places; the last one
    // shared must also end in this path where it ended in the previous one.
    if (step.end > shared || (*hand)->fold == 1) break;
    char after = path[step.end];
    if (after != '/' && after != '\0') break;
    if (after == '/') path[step.end] = '\0';
    *cursor = path + step.end + (after == '/' ? 1 : 0);
    *hand = step.node;
  }
  previous->steps.resize(depth);
}

void addPath(text path, dirnode* root, ChildIndex* index, PreviousPath* previous) {
  if (!path || !root) return;
  dirnode* hand = root;
  char* cursor = path;
  if (previous) {
    size_t length = std::strlen(path);
    previous->scratch.assign(path, length);
    followSharedComponents(path, length, previous, &hand, &cursor);
    previous->raw.swap(previous->scratch);
  }
  while (char* component = nextPathComponent(&cursor)) {
    dirnode* child = findChild(component, hand, index);
    if (!child) child = addChild(component, hand, index);
    if (previous) {
      // The component ends at the terminator the cursor stands on, or at the separator it passed
      // and overwrote.
      size_t end = static_cast<size_t>(cursor - path) - (cursor[-1] == '\0' ? 1 : 0);
      previous->steps.push_back({end, child});
    }
    hand = child;
  }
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
