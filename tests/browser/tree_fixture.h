#pragma once
// Trees for the tree-model tests: built from path lists through the real builder, looked up by
// path without the navigation code, described as text, and released at the end of a test.
#include <clocale>
#include <string>
#include <vector>

#include "browser/tree_build.h"
#include "containers/dirnode.h"
#include "containers/nameset.h"

namespace zib {

// The paths of the example tree: six paths, eleven nodes, six lines.
inline const std::vector<std::string> kExamplePaths = {"/src/lib", "/src/app/gui", "/src/app/cli",
                                                       "/doc",     "/tmp/a/b",     "/src-old"};

// A laid-out tree of `paths`, owned by the test; the root's constant name is never freed.
class TestTree {
 public:
  explicit TestTree(const std::vector<std::string>& paths) : root_(newTreeRoot()) {
    nameset* list = namesetNew();
    for (const std::string& path : paths) addToNamesetArray(textNew(path.c_str()), list);
    buildTreeFromNameset(list, root_);
    freeNameset(list, 1);
    layoutTree(root_);
  }
  TestTree(const TestTree&) = delete;
  TestTree& operator=(const TestTree&) = delete;
  ~TestTree() {
    // A zoomed view may still be cut from its parent: free from the top of the whole tree.
    root_->name = nullptr;
    freeDirnode(root_, 1);
  }

  dirnode* root() const { return root_; }

  // The node at `path` ("/" for the root), found by names along subdirs; null when missing.
  dirnode* at(const std::string& path) const {
    dirnode* hand = root_;
    size_t begin = 1;
    while (begin < path.size()) {
      size_t end = path.find('/', begin);
      if (end == std::string::npos) end = path.size();
      std::string name = path.substr(begin, end - begin);
      dirnode* next = nullptr;
      for (int i = 0; i < hand->size && !next; i++) {
        if (name == hand->subdirs[i]->name) next = hand->subdirs[i];
      }
      if (!next) return nullptr;
      hand = next;
      begin = end + 1;
    }
    return hand;
  }

 private:
  dirnode* root_;
};

// The path of a node as TestTree::at names it ("/" for a root), "(null)" for null: walked up by the
// parent links, without the navigation code, so that expectations stay readable.
inline std::string pathOf(const dirnode* node) {
  if (!node) return "(null)";
  std::string path;
  for (const dirnode* hand = node; hand->parent; hand = hand->parent) path = "/" + std::string(hand->name) + path;
  return path.empty() ? "/" : path;
}

// The shape of the subtree below `node`: its name, then its children in parentheses, separated by
// commas, as "/(doc,src(app,lib))".
inline std::string describeTree(const dirnode* node) {
  std::string out = node->name ? node->name : "?";
  if (node->size > 0) {
    out += "(";
    for (int i = 0; i < node->size; i++) {
      if (i > 0) out += ",";
      out += describeTree(node->subdirs[i]);
    }
    out += ")";
  }
  return out;
}

// `s` with every '.' turned into a blank: the expected tree lines are written with dots.
inline std::string dots(std::string s) {
  for (char& c : s) {
    if (c == '.') c = ' ';
  }
  return s;
}

// Sets LC_CTYPE to a UTF-8 locale for the life of the object; false when none is installed.
class Utf8Locale {
 public:
  Utf8Locale() : ok_(std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr) {}
  ~Utf8Locale() { std::setlocale(LC_CTYPE, "C"); }
  bool ok() const { return ok_; }

 private:
  bool ok_;
};

}  // namespace zib
