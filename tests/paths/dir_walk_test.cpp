// The directory walk: it lists with d_type, never follows a symbolic link below its top, refuses a
// directory that is not where it should be, and removes without leaving its tree.
#include "paths/dir_walk.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "paths/fs.h"
#include "support/fixture.h"

using namespace zib;

namespace {

// The entries of `dir`, name to isDir; fails the test on a name listed twice.
std::map<std::string, int> listing(const zib::WalkDir* dir) {
  std::map<std::string, int> entries;
  zib::WalkList list;
  EXPECT_EQ(zib::walkListBegin(dir, &list), 0);
  zib::WalkEntry e;
  while (zib::walkListNext(&list, &e) == 1) EXPECT_TRUE(entries.emplace(e.name, e.isDir).second) << e.name;
  zib::walkListEnd(&list);
  return entries;
}

// Walks the tree below `dir` as the header shows, recording every directory reached (relative to the
// top) and, with `remove`, deleting everything below the top.
void walk(const zib::WalkDir* dir, const std::string& path, std::vector<std::string>* seen, int remove) {
  seen->push_back(path);
  std::vector<std::string> subdirs;
  for (const auto& [name, isDir] : listing(dir)) {
    if (isDir) {
      subdirs.push_back(name);
    } else if (remove) {
      EXPECT_EQ(zib::walkUnlinkAt(dir, name.c_str(), 0), 0) << name;
    }
  }
  for (const std::string& name : subdirs) {
    zib::WalkDir sub;
    if (zib::walkOpenChild(dir, name.c_str(), &sub) != 0) continue;
    walk(&sub, path + "/" + name, seen, remove);
    zib::walkClose(&sub);
    if (remove) {
      EXPECT_EQ(zib::walkUnlinkAt(dir, name.c_str(), 1), 0) << name;
    }
  }
}

// Walks the tree of the directory `top` (named "top" in the result) as walk() does; the directories
// reached.
std::vector<std::string> walkTree(const std::string& top, int remove) {
  std::vector<std::string> seen;
  zib::WalkDir dir;
  EXPECT_EQ(zib::walkOpenTop(top.c_str(), &dir), 0);
  if (dir.fd >= 0) walk(&dir, "top", &seen, remove);
  zib::walkClose(&dir);
  return seen;
}

class DirWalkTest : public testing::Test {
 protected:
  // top/a/b, top/c, a file in each; links to an ancestor, to a sibling and to a directory outside.
  void SetUp() override {
    for (const char* d : {"top", "top/a", "top/a/b", "top/c", "outside", "outside/keep"}) makeDir(t.path(d));
    for (const char* f : {"top/f", "top/a/f", "top/a/b/f", "outside/keep/precious"}) writeFile(t.path(f), "x");
    makeLink("..", t.path("top/a/b/up"));
    makeLink(t.path("top"), t.path("top/a/loop"));
    makeLink("../a", t.path("top/c/sibling"));
    makeLink(t.path("outside"), t.path("top/c/out"));
  }
  TempDir t;
};

TEST_F(DirWalkTest, ListingReportsOnlyRealDirectories) {
  zib::WalkDir top;
  ASSERT_EQ(zib::walkOpenTop(t.path("top/c").c_str(), &top), 0);
  EXPECT_EQ(listing(&top), (std::map<std::string, int>{{"sibling", 0}, {"out", 0}}));
  zib::walkClose(&top);
  ASSERT_EQ(zib::walkOpenTop(t.path("top").c_str(), &top), 0);
  EXPECT_EQ(listing(&top), (std::map<std::string, int>{{"a", 1}, {"c", 1}, {"f", 0}}));
  // a second listing of the same directory starts from the beginning again
  EXPECT_EQ(listing(&top).size(), 3u);
  zib::walkClose(&top);
}

// A listing longer than one read of the buffer: every entry comes once, and d_type still tells.
TEST(DirWalkListing, ManyEntriesComeEachOnce) {
  TempDir t;
  std::map<std::string, int> expected;
  for (int i = 0; i < 1500; i++) {
    std::string name = "entry-with-a-name-of-some-length-" + std::to_string(i);
    if (i % 3 == 0) {
      makeDir(t.path(name));
    } else {
      writeFile(t.path(name), "");
    }
    expected[name] = i % 3 == 0;
  }
  zib::WalkDir top;
  ASSERT_EQ(zib::walkOpenTop(t.root().c_str(), &top), 0);
  EXPECT_EQ(listing(&top), expected);
  zib::walkClose(&top);
}

TEST_F(DirWalkTest, WalkNeverFollowsLinks) {
  std::vector<std::string> seen = walkTree(t.path("top"), 0);
  EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()),
            (std::set<std::string>{"top", "top/a", "top/a/b", "top/c"}));
  EXPECT_EQ(seen.size(), 4u);
}

TEST_F(DirWalkTest, OpenChildRefusesLinksAndNonDirectories) {
  zib::WalkDir c;
  ASSERT_EQ(zib::walkOpenTop(t.path("top/c").c_str(), &c), 0);
  zib::WalkDir sub;
  errno = 0;
  EXPECT_EQ(zib::walkOpenChild(&c, "out", &sub), -1);
  EXPECT_TRUE(errno == ELOOP || errno == ENOTDIR) << errno;
  EXPECT_EQ(sub.fd, -1);
  EXPECT_EQ(zib::walkOpenChild(&c, "missing", &sub), -1);
  EXPECT_EQ(errno, ENOENT);
  zib::walkClose(&c);
  zib::WalkDir top;
  ASSERT_EQ(zib::walkOpenTop(t.path("top").c_str(), &top), 0);
  EXPECT_EQ(zib::walkOpenChild(&top, "f", &sub), -1);
  EXPECT_EQ(errno, ENOTDIR);
  zib::walkClose(&top);
}

// A directory whose ".." is not the recorded parent (it was moved while the walk ran) is refused.
TEST_F(DirWalkTest, OpenChildChecksTheWayBack) {
  zib::WalkDir top, other;
  ASSERT_EQ(zib::walkOpenTop(t.path("top").c_str(), &top), 0);
  ASSERT_EQ(zib::walkOpenTop(t.path("outside").c_str(), &other), 0);
  zib::WalkDir recordedElsewhere = top;
  recordedElsewhere.dev = other.dev;
  recordedElsewhere.ino = other.ino;
  zib::WalkDir sub;
  EXPECT_EQ(zib::walkOpenChild(&recordedElsewhere, "a", &sub), -1);
  EXPECT_EQ(errno, ESTALE);
  EXPECT_EQ(zib::walkOpenChild(&top, "a", &sub), 0);
  EXPECT_EQ(sub.parent, &top);
  zib::walkClose(&sub);
  zib::walkClose(&other);
  zib::walkClose(&top);
}

// A walk that closed the level above comes back to it through "..", and only where it came from:
// not when the level it is on was moved elsewhere meanwhile.
TEST_F(DirWalkTest, ReopenParentChecksTheWayBack) {
  struct Row {
    const char* what;
    int moved;
    int result;
  };
  for (const Row& row : std::vector<Row>{{"in place", 0, 0}, {"moved meanwhile", 1, -1}}) {
    SCOPED_TRACE(row.what);
    zib::WalkDir top, a;
    ASSERT_EQ(zib::walkOpenTop(t.path("top").c_str(), &top), 0);
    ASSERT_EQ(zib::walkOpenChild(&top, "a", &a), 0);
    zib::walkClose(&top);
    if (row.moved) {
      ASSERT_EQ(rename(t.path("top/a").c_str(), t.path("outside/a").c_str()), 0);
    }
    errno = 0;
    EXPECT_EQ(zib::walkReopenParent(&a, &top), row.result);
    if (row.result == 0) {
      EXPECT_EQ(listing(&top), (std::map<std::string, int>{{"a", 1}, {"c", 1}, {"f", 0}}));
    } else {
      EXPECT_EQ(errno, ESTALE);
      EXPECT_EQ(top.fd, -1);
      ASSERT_EQ(rename(t.path("outside/a").c_str(), t.path("top/a").c_str()), 0);
    }
    zib::walkClose(&a);
    zib::walkClose(&top);
  }
}

// A directory that is one of its own ancestors (a bind mount of an ancestor) is refused.
TEST_F(DirWalkTest, OpenChildRefusesAnAncestor) {
  zib::WalkDir top, a;
  ASSERT_EQ(zib::walkOpenTop(t.path("top").c_str(), &top), 0);
  ASSERT_EQ(zib::walkOpenChild(&top, "a", &a), 0);
  zib::WalkDir b;
  ASSERT_EQ(zib::walkOpenChild(&a, "b", &b), 0);
  zib::WalkDir bAsGrandparent = top;
  bAsGrandparent.dev = b.dev;
  bAsGrandparent.ino = b.ino;
  a.parent = &bAsGrandparent;
  zib::WalkDir again;
  EXPECT_EQ(zib::walkOpenChild(&a, "b", &again), -1);
  EXPECT_EQ(errno, ELOOP);
  zib::walkClose(&b);
  zib::walkClose(&a);
  zib::walkClose(&top);
}

TEST_F(DirWalkTest, RemovalRemovesLinksNotTheirTargets) {
  EXPECT_EQ(walkTree(t.path("top"), 1).size(), 4u);
  EXPECT_EQ(rmdir(t.path("top").c_str()), 0);
  EXPECT_EQ(readFile(t.path("outside/keep/precious")), "x");
}

TEST_F(DirWalkTest, TopFollowsATypedLink) {
  zib::WalkDir top;
  ASSERT_EQ(zib::walkOpenTop(t.path("top/c/sibling").c_str(), &top), 0);
  EXPECT_EQ(listing(&top).count("b"), 1u);
  zib::walkClose(&top);
  EXPECT_EQ(zib::walkOpenTop(t.path("top/f").c_str(), &top), -1);
  EXPECT_EQ(top.fd, -1);
}

TEST_F(DirWalkTest, DosTopIsMappedOntoTheDrive) {
  DosRulesScope dos;
  makeDir(dos.host('d', "src"));
  makeDir(dos.host('d', "src/lib"));
  zib::WalkDir top;
  ASSERT_EQ(zib::walkOpenTop("D:\\src", &top), 0);
  EXPECT_EQ(listing(&top), (std::map<std::string, int>{{"lib", 1}}));
  zib::walkClose(&top);
}

}  // namespace
