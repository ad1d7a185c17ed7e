// Wildcard search over the visible tree.
#include "browser/tree_search.h"

#include <cstring>
#include <string>

#include "browser/tree_nav.h"
#include "paths/matcher.h"

namespace zib {

namespace {

// The two patterns a node is tested with: the full one against its path, the part after the last
// '/' against its name. Built to fit, so that a long name used as a pattern is never cut.
struct SearchPatterns {
  std::string full;
  const char* name;
};

SearchPatterns makePatterns(const char* pattern, int exact) {
  SearchPatterns patterns{std::string("*") + pattern + (exact ? "" : "*"), nullptr};
  const char* text = patterns.full.c_str();
  const char* slash = std::strrchr(text, '/');
  patterns.name = slash ? slash + 1 : text + 1;
  return patterns;
}

int matches(const SearchPatterns& patterns, const dirnode* node, int ignoreCase) {
  const char* name = node->name ? node->name : "";
  return matchPattern(name, patterns.name, ignoreCase) &&
                 matchPattern(getNodePath(node), patterns.full.c_str(), ignoreCase)
             ? 1
             : 0;
}

// 1 when no ancestor of `node` is folded: only visible nodes lie on the search's cycle.
int isVisible(const dirnode* node) {
  for (const dirnode* hand = node->parent; hand; hand = hand->parent) {
    if (hand->fold == 1) return 0;
  }
  return 1;
}

dirnode* forwardCandidate(dirnode* node) {
  dirnode* next = nextNodeInOrder(node, 1);
  return next == node ? getRootOfDirnode(node) : next;
}

dirnode* backwardCandidate(dirnode* node) {
  return node->parent ? previousNodeInOrder(node) : lastNodeOfTree(node);
}

dirnode* search(const char* pattern, dirnode* start, int exact, int ignoreCase, dirnode* (*step)(dirnode*)) {
  if (!start) return nullptr;
  if (!pattern || !isVisible(start)) return start;
  SearchPatterns patterns = makePatterns(pattern, exact);
  dirnode* hand = start;
  for (;;) {
    dirnode* candidate = step(hand);
    // A step that stays put means the layout is not the tree's: end where we began.
    if (candidate == hand) return start;
    if (candidate == start || matches(patterns, candidate, ignoreCase)) return candidate;
    hand = candidate;
  }
}

}  // namespace

int nodeMatchesSearch(const char* pattern, const dirnode* node, int exact, int ignoreCase) {
  if (!pattern || !node) return 0;
  return matches(makePatterns(pattern, exact), node, ignoreCase);
}

dirnode* searchForward(const char* pattern, dirnode* start, int exact, int ignoreCase) {
  return search(pattern, start, exact, ignoreCase, forwardCandidate);
}

dirnode* searchBackward(const char* pattern, dirnode* start, int exact, int ignoreCase) {
  return search(pattern, start, exact, ignoreCase, backwardCandidate);
}

}  // namespace zib
