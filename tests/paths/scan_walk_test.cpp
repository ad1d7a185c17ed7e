// The scan's walk: it lists only real subdirectories, opens a level only from its parent and never
// through a link, refuses a directory above it and one it may not enter, stays finite over bind
// mounts, and reads no listing where the link count shows there is nothing to list.
#include "paths/scan_walk.h"

#include <gtest/gtest.h>
#include <linux/magic.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/fixture.h"

using namespace zib;

namespace {

// A listing buffer of `size` bytes, aligned as a directory entry needs.
struct Buffer {
  explicit Buffer(int size) : words((size + 7) / 8), size(size) {}
  char* data() { return reinterpret_cast<char*>(words.data()); }
  std::vector<std::uint64_t> words;
  int size;
};

// The subdirectories the listing of `dir` gives, each with the number of times it came.
std::map<std::string, int> subdirectories(const zib::ScanDir* dir, Buffer* buffer) {
  std::map<std::string, int> names;
  zib::ScanListing list;
  zib::scanListBegin(dir, buffer->data(), buffer->size, &list);
  const char* name;
  int got;
  while ((got = zib::scanListNextSubdirectory(&list, &name)) == 1) names[name]++;
  EXPECT_EQ(got, 0) << "the listing ends without an error";
  return names;
}

// Walks below `dir` as the header shows, with one buffer for every level: the path (from "top") of
// every directory reached, in the order reached.
void walk(const zib::ScanDir* dir, const std::string& path, Buffer* buffer, std::vector<std::string>* seen) {
  seen->push_back(path);
  std::vector<std::string> names;
  for (const auto& [name, times] : subdirectories(dir, buffer)) names.push_back(name);
  for (const std::string& name : names) {
    zib::ScanDir sub;
    if (zib::scanOpen(dir, name.c_str(), &sub) != 0) continue;
    walk(&sub, path + "/" + name, buffer, seen);
    zib::scanClose(&sub);
  }
}

std::vector<std::string> walkTree(const std::string& top) {
  std::vector<std::string> seen;
  Buffer buffer(1 << 16);
  zib::ScanDir dir;
  EXPECT_EQ(zib::scanOpen(nullptr, top.c_str(), &dir), 0) << top;
  if (dir.fd >= 0) walk(&dir, "top", &buffer, &seen);
  zib::scanClose(&dir);
  return seen;
}

// Opens the directory `path` as the top of a walk; fails the test when it cannot.
zib::ScanDir openTop(const std::string& path) {
  zib::ScanDir dir;
  EXPECT_EQ(zib::scanOpen(nullptr, path.c_str(), &dir), 0) << path;
  return dir;
}

TEST(ScanWalk, ListingGivesEachRealSubdirectoryOnce) {
  TempDir t;
  std::map<std::string, int> expected;
  const std::vector<std::string> names = {"a", "with blank", "Ünïcödé", ".hidden", std::string(255, 'n')};
  for (const std::string& name : names) {
    makeDir(t.path(name));
    expected[name] = 1;
  }
  for (int i = 0; i < 300; i++) {
    std::string name = "d" + std::to_string(i);
    makeDir(t.path(name));
    expected[name] = 1;
    writeFile(t.path("f" + std::to_string(i)), "");
  }
  makeDir(t.path("outside"));
  expected["outside"] = 1;
  makeLink("a", t.path("link-inside"));
  makeLink(t.path("outside"), t.path("link-outside"));
  makeLink(".", t.path("link-to-itself"));
  makeLink("missing", t.path("dangling"));
  // The smallest buffer holds little more than the longest entry: many reads, each entry once.
  for (int size : {512, 1 << 18}) {
    SCOPED_TRACE(size);
    Buffer buffer(size);
    zib::ScanDir top = openTop(t.root());
    EXPECT_EQ(subdirectories(&top, &buffer), expected);
    zib::scanClose(&top);
    EXPECT_EQ(top.fd, -1);
  }
}

TEST(ScanWalk, OpenTakesOnlyARealDirectoryBelowItsParent) {
  TempDir t;
  makeDir(t.path("top"));
  makeDir(t.path("top/sub"));
  makeDir(t.path("outside"));
  writeFile(t.path("top/file"), "");
  makeLink(t.path("outside"), t.path("top/link-out"));
  makeLink("sub", t.path("top/link-in"));
  makeLink("missing", t.path("top/dangling"));
  // A link or a file is no directory: the kernel answers ELOOP or ENOTDIR.
  constexpr int kNoDirectory = -1;
  struct Row {
    const char* name;
    int error;  // 0: opened
  };
  const Row rows[] = {
      {"sub", 0},
      {"link-out", kNoDirectory},
      {"link-in", kNoDirectory},
      {"dangling", kNoDirectory},
      {"file", kNoDirectory},
      {"missing", ENOENT},
  };
  zib::ScanDir top = openTop(t.path("top"));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    zib::ScanDir dir;
    errno = 0;
    int opened = zib::scanOpen(&top, row.name, &dir);
    EXPECT_EQ(opened, row.error ? -1 : 0);
    int error = opened ? errno : 0;
    if (row.error == kNoDirectory) {
      EXPECT_TRUE(error == ELOOP || error == ENOTDIR) << error;
    } else {
      EXPECT_EQ(error, row.error);
    }
    if (row.error) {
      EXPECT_EQ(dir.fd, -1);
    } else {
      struct stat st;
      ASSERT_EQ(stat(t.path("top/sub").c_str(), &st), 0);
      EXPECT_EQ(dir.dev, st.st_dev);
      EXPECT_EQ(dir.ino, st.st_ino);
      EXPECT_EQ(dir.parent, &top);
    }
    zib::scanClose(&dir);
  }
  zib::scanClose(&top);
}

// A directory that is its parent or one above it (as a bind mount can make it) is refused; the
// identities are set by hand here, the mount test below makes real ones.
TEST(ScanWalk, OpenRefusesTheParentAndTheDirectoriesAbove) {
  TempDir t;
  makeDir(t.path("top"));
  makeDir(t.path("top/a"));
  makeDir(t.path("top/a/b"));
  zib::ScanDir top = openTop(t.path("top"));
  zib::ScanDir a, b;
  ASSERT_EQ(zib::scanOpen(&top, "a", &a), 0);
  ASSERT_EQ(zib::scanOpen(&a, "b", &b), 0);
  zib::ScanDir aAsB = a;  // b's identity given to its parent ...
  aAsB.dev = b.dev;
  aAsB.ino = b.ino;
  zib::ScanDir topAsB = top;  // ... or to its grandparent
  topAsB.dev = b.dev;
  topAsB.ino = b.ino;
  zib::ScanDir aBelowTopAsB = a;
  aBelowTopAsB.parent = &topAsB;
  struct Row {
    const char* label;
    const zib::ScanDir* parent;
  };
  const Row rows[] = {{"the parent", &aAsB}, {"the grandparent", &aBelowTopAsB}, {"neither", &a}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    zib::ScanDir again;
    errno = 0;
    int opened = zib::scanOpen(row.parent, "b", &again);
    EXPECT_EQ(opened, row.parent == &a ? 0 : -1);
    EXPECT_EQ(opened ? errno : 0, row.parent == &a ? 0 : ELOOP);
    EXPECT_EQ(again.fd >= 0, opened == 0);
    zib::scanClose(&again);
  }
  zib::scanClose(&b);
  zib::scanClose(&a);
  zib::scanClose(&top);
}

// Permissions bind only a user other than root. A directory that may be listed but not entered is
// refused as well: below it nothing could be opened.
TEST(ScanWalk, OpenNeedsReadAndSearchPermission) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
  TempDir t;
  ASSERT_EQ(chmod(t.root().c_str(), 0755), 0);
  struct Row {
    const char* name;
    mode_t mode;
    int error;
  };
  const Row rows[] = {
      {"open", 0755, 0},
      {"enter-only", 0711, EACCES},
      {"list-only", 0744, EACCES},
      {"closed", 0700, EACCES},
  };
  for (const Row& row : rows) {
    makeDir(t.path(row.name));
    ASSERT_EQ(chmod(t.path(row.name).c_str(), row.mode), 0);
  }
  std::string top = t.root();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The child's status is what the open gave: 0 or errno.
    int result = zib::runInChild(
        [&] {
          zib::ScanDir dir, sub;
          if (zib::scanOpen(nullptr, top.c_str(), &dir) != 0) _exit(98);
          _exit(zib::scanOpen(&dir, row.name, &sub) == 0 ? 0 : errno);
        },
        1);
    ASSERT_NE(result, 99) << "cannot run as an unprivileged user";
    EXPECT_EQ(result, row.error);
  }
}

// Where the file system keeps the link count exactly, a directory without subdirectories is a leaf
// and its listing reads nothing; anywhere else nothing is a leaf. Links and files are no
// subdirectories. Checked on the temporary directory's file system and on /dev/shm.
TEST(ScanWalk, LeafOnlyWithoutSubdirectories) {
  // TempDir makes its directory under TMPDIR.
  const char* saved = std::getenv("TMPDIR");
  const std::string savedTmpdir = saved ? saved : "";
  std::vector<std::string> places = {std::filesystem::temp_directory_path().string()};
  if (access("/dev/shm", W_OK) == 0) places.push_back("/dev/shm");
  struct Row {
    const char* name;
    std::vector<const char*> subdirs;
    int leaf;
  };
  const std::vector<Row> rows = {
      {"empty", {}, 1},
      {"files-and-links", {}, 1},
      {"one-subdirectory", {"sub"}, 0},
      {"three-subdirectories", {"a", "b", "c"}, 0},
  };
  for (const std::string& place : places) {
    SCOPED_TRACE(place);
    setenv("TMPDIR", place.c_str(), 1);
    TempDir t;
    for (const Row& row : rows) {
      t.dirs(row.name);
      for (const char* sub : row.subdirs) t.dirs(std::string(row.name) + "/" + sub);
    }
    t.file("files-and-links/file", "");
    t.link("..", "files-and-links/up");
    t.link(t.path("one-subdirectory"), "files-and-links/across");
    zib::ScanDir top = openTop(t.root());
    Buffer buffer(4096);
    for (const Row& row : rows) {
      SCOPED_TRACE(row.name);
      zib::ScanDir dir;
      ASSERT_EQ(zib::scanOpen(&top, row.name, &dir), 0);
      EXPECT_EQ(dir.leaf, dir.countsLinks ? row.leaf : 0);
      // tmpfs keeps the link count of its directories exactly, so there the shortcut must be on.
      struct statfs fs;
      if (statfs(place.c_str(), &fs) == 0 && fs.f_type == TMPFS_MAGIC) EXPECT_EQ(dir.countsLinks, 1);
      std::map<std::string, int> expected;
      for (const char* sub : row.subdirs) expected[sub] = 1;
      EXPECT_EQ(subdirectories(&dir, &buffer), expected);
      zib::scanClose(&dir);
    }
    zib::scanClose(&top);
  }
  if (saved) {
    setenv("TMPDIR", savedTmpdir.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
}

// Real mounts, in a mount namespace of the child's own: a bind mount of the top below itself is
// refused, a bind mount of a sibling is walked, and so are a tmpfs (where the leaves are told
// anew) and an overlay (whose merged directories have a link count of 1) mounted inside the tree.
TEST(ScanWalk, MountsInsideTheTree) {
  TempDir t;
  for (const char* d : {"top", "top/a", "top/a/b", "top/a/loop", "top/a/sibling", "top/s", "top/s/inner",
                        "top/tmp", "top/over", "lower", "lower/l", "upper", "upper/u", "work"}) {
    makeDir(t.path(d));
  }
  std::string out = t.path("walked");
  std::string base = t.root();
  pid_t child = fork();
  if (child == 0) {
    auto at = [&](const char* relative) { return base + "/" + relative; };
    std::string layers = "lowerdir=" + at("lower") + ",upperdir=" + at("upper") + ",workdir=" + at("work");
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount(at("top").c_str(), at("top/a/loop").c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        mount(at("top/s").c_str(), at("top/a/sibling").c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        mount("none", at("top/tmp").c_str(), "tmpfs", 0, nullptr) != 0 ||
        mount("overlay", at("top/over").c_str(), "overlay", 0, layers.c_str()) != 0) {
      _exit(99);
    }
    for (const char* d : {"top/tmp/x", "top/tmp/x/y", "top/tmp/z", "top/over/l/new"}) {
      if (mkdir(at(d).c_str(), 0755) != 0) _exit(98);
    }
    std::ofstream walked(out);
    for (const std::string& path : walkTree(at("top"))) walked << path << '\n';
    walked.close();  // _exit flushes no stream
    _exit(walked.fail() ? 97 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 99) GTEST_SKIP() << "cannot mount in a mount namespace of its own";
  ASSERT_EQ(WEXITSTATUS(status), 0);
  // The walk goes in name order here; "top/a/loop" is the top again, so it is left out.
  EXPECT_EQ(readFile(out), "top\n"
                           "top/a\n"
                           "top/a/b\n"
                           "top/a/sibling\n"
                           "top/a/sibling/inner\n"
                           "top/over\n"
                           "top/over/l\n"
                           "top/over/l/new\n"
                           "top/over/u\n"
                           "top/s\n"
                           "top/s/inner\n"
                           "top/tmp\n"
                           "top/tmp/x\n"
                           "top/tmp/x/y\n"
                           "top/tmp/z\n");
}

}  // namespace
