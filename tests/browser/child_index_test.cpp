// The name index of wide nodes' children used while a tree is built.
#include "browser/child_index.h"

#include <gtest/gtest.h>

#include <string>

#include "containers/dirnode.h"
#include "containers/text.h"

namespace zib {
namespace {

// Appends a child named `name` to `parent` as the tree build does.
dirnode* appendChild(dirnode* parent, const std::string& name) {
  dirnode* child = dirnodeNew(parent, nullptr, nullptr);
  setNameOfDirnode(textNew(name.c_str()), child);
  addToDirnode(child, parent);
  return child;
}

TEST(ChildIndex, FindsTheFirstChildOfANameAmongManyParents) {
  // Two wide parents that share their children's names, one of them twice, and enough children to
  // outgrow the first table several times.
  dirnode* left = dirnodeNew(nullptr, nullptr, nullptr);
  dirnode* right = dirnodeNew(nullptr, nullptr, nullptr);
  dirnode* firstDouble = appendChild(left, "double");
  appendChild(left, "double");
  for (int i = 0; i < 100; i++) appendChild(left, "n" + std::to_string(i));
  ChildIndex index;
  // The children present at the first lookup are indexed then; later ones are reported as added.
  EXPECT_EQ(findIndexedChild("double", left, &index), firstDouble);
  for (int i = 0; i < 1000; i++) {
    addToChildIndex(appendChild(right, "n" + std::to_string(i)), right, &index);
    addToChildIndex(appendChild(left, "m" + std::to_string(i)), left, &index);
  }
  // right was never looked up before its children came: they are indexed at its first lookup.
  for (int i : {0, 99, 999}) {
    SCOPED_TRACE(i);
    std::string n = "n" + std::to_string(i);
    std::string m = "m" + std::to_string(i);
    ASSERT_NE(findIndexedChild(n.c_str(), right, &index), nullptr);
    EXPECT_EQ(findIndexedChild(n.c_str(), right, &index)->parent, right);
    EXPECT_STREQ(findIndexedChild(m.c_str(), left, &index)->name, m.c_str());
    EXPECT_EQ(findIndexedChild(m.c_str(), right, &index), nullptr);
  }
  EXPECT_EQ(findIndexedChild("n100", left, &index), nullptr);
  EXPECT_STREQ(findIndexedChild("n99", left, &index)->name, "n99");
  EXPECT_EQ(findIndexedChild("double", right, &index), nullptr);
  EXPECT_EQ(findIndexedChild("", left, &index), nullptr);
  freeDirnode(left, 1);
  freeDirnode(right, 1);
}

}  // namespace
}  // namespace zib
