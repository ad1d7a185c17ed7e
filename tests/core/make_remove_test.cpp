// Making and removing directories with their records, on real temporary trees.
#include "core/make_remove.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "paths/fs.h"
#include "paths/path_limits.h"
#include "paths/path_rules.h"
#include "support/fixture.h"

using namespace zib;

namespace {

// Makes `levels` directories "d", each inside the last, below `top`, with a file "f" beside each;
// owned by `owner` when it is not -1. Made through descriptors: the paths soon outgrow PATH_MAX.
void makeChain(const std::string& top, int levels, int owner = -1) {
  int fd = open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (int i = 0; i < levels && fd >= 0; ++i) {
    close(openat(fd, "f", O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    mkdirat(fd, "d", 0755);
    if (owner != -1) {
      fchownat(fd, "f", owner, owner, 0);
      fchownat(fd, "d", owner, owner, 0);
    }
    int next = openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    close(fd);
    fd = next;
  }
  ASSERT_GE(fd, 0) << "the chain below " << top << " could not be made";
  close(fd);
}

// Removes what is left of a chain of makeChain below `top`, so that a removal that failed leaves
// no tree too deep for the fixture's clean-up.
void removeChain(const std::string& top) {
  int fd = open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  int depth = 0;
  for (int next; fd >= 0 && (next = openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) >= 0; ++depth) {
    close(fd);
    fd = next;
  }
  for (; fd >= 0 && depth > 0; --depth) {
    unlinkat(fd, "f", 0);
    int up = openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    close(fd);
    fd = up;
    if (fd >= 0) unlinkat(fd, "d", AT_REMOVEDIR);
  }
  if (fd >= 0) close(fd);
}

// Lowers the soft limit of open files to `files` in this process. 0, or 96 as a child's status.
int limitOpenFiles(rlim_t files) {
  rlimit limit;
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 96;
  limit.rlim_cur = std::min(files, limit.rlim_max);
  return setrlimit(RLIMIT_NOFILE, &limit) == 0 ? 0 : 96;
}

class MakeRemove : public testing::Test {
 protected:
  void SetUp() override {
    setenv("LC_ALL", "C", 1);
    file = tree.path("treedata.zib");
  }
  void TearDown() override { useLinuxRules(); }

  struct Output {
    std::string out;
    std::string err;
    std::string path;  // the caller's buffer afterwards
  };

  Output make(const std::string& dir, int keepDrive = 1) {
    char path[kPathBufferSize];
    std::snprintf(path, sizeof path, "%s", dir.c_str());
    CaptureStdout();
    CaptureStderr();
    makeDirAndRecord(path, file.c_str(), &keepDrive);
    Output o{"", GetCapturedStderr(), path};
    o.out = GetCapturedStdout();
    return o;
  }

  // Removes `dir`; with `recursive` the answers come from `input` on standard input.
  Output remove(const std::string& dir, int recursive, const std::string& input = "", int keepDrive = 1) {
    char path[kPathBufferSize];
    std::snprintf(path, sizeof path, "%s", dir.c_str());
    writeFile(tree.path("input"), input);
    EXPECT_NE(std::freopen(tree.path("input").c_str(), "r", stdin), nullptr);
    CaptureStdout();
    CaptureStderr();
    removeDirAndRecord(path, file.c_str(), recursive, &keepDrive);
    Output o{"", GetCapturedStderr(), path};
    o.out = GetCapturedStdout();
    return o;
  }

  // As remove, in a child that runs as user 65534 and answers "y"; what it prints goes to the file
  // `output`. Returns the child's exit status.
  int removeAsNobody(const std::string& dir, int recursive, const std::string& output) {
    return removeInChild(dir, recursive, output, 1, [] { return 0; });
  }

  // As removeAsNobody, as user 65534 only when `unprivileged`, after `prepare` (whose non-zero
  // result ends the child with that status).
  int removeInChild(const std::string& dir, int recursive, const std::string& output, int unprivileged,
                    const std::function<int()>& prepare) {
    writeFile(tree.path("input"), "y\n");
    return runInChild(
        [&] {
          if (int failed = prepare()) _exit(failed);
          if (!std::freopen(tree.path("input").c_str(), "r", stdin)) _exit(97);
          char path[kPathBufferSize];
          std::snprintf(path, sizeof path, "%s", dir.c_str());
          int keepDrive = 1;
          removeDirAndRecord(path, file.c_str(), recursive, &keepDrive);
        },
        unprivileged, output);
  }

  TempDir tree;
  std::string file;
};

TEST_F(MakeRemove, MakeRecordsTheCanonicalPath) {
  tree.dirs("a");
  tree.file("plain", "");
  struct Row {
    std::string cwd;
    std::string dir;
    std::string made;    // relative to the tree, empty when nothing is made
    std::string errors;
  };
  const std::vector<Row> rows = {
      {"a", "new", "a/new", ""},
      {"a", "./x//", "a/x", ""},
      {"", tree.path("a/abs"), "a/abs", ""},
      {"a", "new", "", "Zib: error: Permission denied to create directory new\n"},
      {"a", "x/y/z", "", "Zib: error: Permission denied to create directory x/y/z\n"},
      {"a", "../plain/sub", "", "Zib: error: Permission denied to create directory ../plain/sub\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.dir);
    writeFile(file, "/old\n");
    tree.enter(row.cwd);
    Output o = make(row.dir);
    EXPECT_EQ(o.err, row.errors);
    if (row.made.empty()) {
      EXPECT_EQ(o.out, "");
      EXPECT_EQ(readFileOrMissing(file), "/old\n");
      continue;
    }
    const std::string made = tree.path(row.made);
    EXPECT_EQ(zib_isdir(made.c_str()), 0);
    EXPECT_EQ(o.out, "Zib: " + made + " added to file " + file + "\n");
    EXPECT_EQ(readFileOrMissing(file), "/old\n" + made + "\n");
    // The current directory is where it was.
    char cwd[4096];
    EXPECT_EQ(std::string(getcwd(cwd, sizeof cwd)), tree.path(row.cwd));
  }
}

TEST_F(MakeRemove, MakeOnAnotherDriveRecordsWithoutTheDrive) {
  tree.dirs("driveD/tmp");
  struct Row {
    int keepDrive;
    std::string line;
  };
  // The tree-data file named without a drive is the one at the root of the drive made current.
  // It is written with a backslash, a separator only under the DOS rules: were the name ever taken
  // as a host path, it would name a file in the current directory, inside the tree, and never one
  // at the real root.
  file = "\\treedata.zib";
  const std::string onDriveD = tree.path("driveD/treedata.zib");
  const int rootHeldOne = pathExists("/treedata.zib");
  for (const Row& row : std::vector<Row>{{0, "/tmp/x"}, {1, "d:/tmp/x"}}) {
    SCOPED_TRACE(row.keepDrive);
    rmdir(tree.path("driveD/tmp/x").c_str());
    unlink(onDriveD.c_str());
    tree.enter("");
    ASSERT_EQ(useDosDrives(tree, kDriveLetterDirs), 0);
    Output o = make("D:\\tmp\\x", row.keepDrive);
    EXPECT_EQ(o.path, row.line);
    EXPECT_EQ(getDrive(), 3);
    useLinuxRules();
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(readFileOrMissing(onDriveD), row.line + "\n");
    EXPECT_EQ(zib_isdir(tree.path("driveD/tmp/x").c_str()), 0);
  }
  EXPECT_EQ(pathExists("/treedata.zib"), rootHeldOne);
}

TEST_F(MakeRemove, MakeRefusesALineBreakInTheName) {
  tree.enter("");
  writeFile(file, "/old\n");
  Output o = make("two\nlines");
  EXPECT_EQ(zib_isdir(tree.path("two\nlines").c_str()), 0);
  EXPECT_EQ(o.err, "Zib: error: " + tree.path("two\nlines") + " holds a line break and cannot be stored in a file.\n");
  EXPECT_EQ(readFileOrMissing(file), "/old\n");
}

TEST_F(MakeRemove, RemoveEmptyDirectory) {
  const std::string records = "/x\n" + tree.path("a") + "\n" + tree.path("a/b") + "\n" + tree.path("a/b/c") +
                              "\n" + tree.path("a/bc") + "\n";
  struct Row {
    std::string what;
    std::string arg;
    std::string out;
    std::string err;
    std::string after;
    int existsAfter;
  };
  const std::vector<Row> rows = {
      {"empty, typed relative", "a/b/", "Zib: Removed directory " + tree.path("a/b") + "\n", "",
       "/x\n" + tree.path("a") + "\n" + tree.path("a/bc") + "\n", 0},
      {"holds a file", "a/bc", "", "Zib: error: Permission denied to remove directory " + tree.path("a/bc") + "\n",
       records, 1},
      {"a file", "a/f", "", "Zib: a/f is not a directory.\n", records, 1},
      {"missing", "a/missing", "", "Zib: a/missing is not a directory.\n", records, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    tree.dirs("a/b");
    tree.dirs("a/bc");
    tree.file("a/bc/file", "x");
    tree.file("a/f", "x");
    writeFile(file, records);
    tree.enter("");
    Output o = remove(row.arg, 0);
    EXPECT_EQ(o.out, row.out);
    EXPECT_EQ(o.err, row.err);
    EXPECT_EQ(readFileOrMissing(file), row.after);
    EXPECT_EQ(pathExists(tree.path(row.arg)), row.existsAfter);
  }
}

// Where paths have drives, the root of any drive is refused as the root is; the drives' roots are
// directories of the test's tree, and the answer is "n" all the same.
TEST_F(MakeRemove, RemoveTreeRefusesTheRootOfADrive) {
  tree.dirs("driveD/tmp");
  struct Row {
    std::string word;
    int keepDrive;
    std::string asked;  // the path of the question, empty when the word is refused
  };
  const std::vector<Row> rows = {
      {"D:\\", 1, ""},
      {"d:", 1, ""},
      {"d:", 0, ""},
      {"d:/tmp/..", 1, ""},
      {"\\", 1, ""},
      {"D:\\tmp", 1, "d:/tmp"},
      {"D:\\tmp", 0, "/tmp"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.word + " keepDrive " + std::to_string(row.keepDrive));
    tree.enter("");
    ASSERT_EQ(useDosDrives(tree, kDriveLetterDirs), 0);
    writeFile(file, "/x\n");
    Output o = remove(row.word, 1, "n\n", row.keepDrive);
    useLinuxRules();
    if (row.asked.empty()) {
      EXPECT_EQ(o.out, "");
      EXPECT_EQ(o.err, "Zib: error: refusing to remove the root directory " + row.word + "\n");
    } else {
      EXPECT_EQ(o.out, "Zib: Recursively remove " + row.asked + "  Are you sure? y/n :");
      EXPECT_EQ(o.err, "");
    }
    EXPECT_EQ(zib_isdir(tree.path("driveD/tmp").c_str()), 0);
  }
}

TEST_F(MakeRemove, RemoveTreeAsksFirst) {
  const std::string question = "Zib: Recursively remove " + tree.path("t") + "  Are you sure? y/n :";
  struct Row {
    std::string input;
    int asked;
    int removed;
  };
  const std::vector<Row> rows = {
      {"yes\n", 1, 1},
      {"Y", 1, 1},
      {"No thanks\n", 1, 0},
      {"n\ny\n", 1, 0},
      // an empty line or another word asks again
      {"\nmaybe\ny\n", 3, 1},
      // the end of input counts as no
      {"", 1, 0},
      {"maybe", 2, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::PrintToString(row.input));
    tree.dirs("t/sub/deeper");
    tree.file("t/file", "x");
    tree.file("t/sub/deeper/file", "x");
    writeFile(file, "/x\n" + tree.path("t") + "\n" + tree.path("t/sub") + "\n");
    tree.enter("");
    Output o = remove("t", 1, row.input);
    std::string expectedOut;
    for (int i = 0; i < row.asked; ++i) expectedOut += question;
    EXPECT_EQ(o.out, expectedOut);
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(pathExists(tree.path("t")), row.removed == 0);
    EXPECT_EQ(readFileOrMissing(file),
              row.removed ? "/x\n" : "/x\n" + tree.path("t") + "\n" + tree.path("t/sub") + "\n");
  }
}

TEST_F(MakeRemove, RemoveTreeTakesReadOnlyAndHiddenFilesAndOnlyLinks) {
  tree.dirs("t/.hidden/d");
  tree.dirs("outside/keep");
  tree.file("outside/keep/file", "precious");
  tree.file("t/readonly", "x");
  chmod(tree.path("t/readonly").c_str(), 0444);
  tree.file("t/.hidden/d/.dot", "x");
  tree.link(tree.path("outside"), "t/out");       // a link out of the tree: only the link goes
  tree.link("..", "t/.hidden/up");                 // a link to an ancestor: no loop
  tree.link(tree.path("outside/keep/file"), "t/filelink");
  writeFile(file, tree.path("t") + "\n");
  tree.enter("");
  Output o = remove(tree.path("t"), 1, "y\n");
  EXPECT_EQ(o.err, "");
  EXPECT_FALSE(pathExists(tree.path("t")));
  EXPECT_EQ(readFileOrMissing(tree.path("outside/keep/file")), "precious");
  EXPECT_EQ(readFileOrMissing(file), "");
}

// A symbolic link to a directory is never followed: -r refuses it, -rmtree removes the link itself
// and the records of its own path; what it points to and its records stay.
TEST_F(MakeRemove, RemoveOfALinkNeverTouchesItsTarget) {
  const std::string link = tree.path("elink");
  const std::string target = tree.path("outside/t");
  const std::string records = "/x\n" + link + "\n" + link + "/sub\n" + target + "\n";
  struct Row {
    std::string what;
    std::string arg;
    int recursive;
    std::string input;
    std::string out;
    std::string err;
    std::string after;
    int linkStays;
  };
  const std::string question = "  Are you sure? y/n :";
  const std::vector<Row> rows = {
      {"-r", link, 0, "", "", "Zib: error: removing directory " + link + " failed: Not a directory\n", records, 1},
      {"-rmtree answered y", link, 1, "y\n", "Zib: Recursively remove " + link + question, "",
       "/x\n" + target + "\n", 0},
      {"-rmtree answered n", link, 1, "n\n", "Zib: Recursively remove " + link + question, "", records, 1},
      {"-rmtree typed relative", "elink/", 1, "y\n", "Zib: Recursively remove elink" + question, "",
       "/x\n" + target + "\n", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    tree.dirs("outside/t/sub");
    tree.file("outside/t/sub/file", "precious");
    if (!pathExists(link)) tree.link(target, "elink");
    writeFile(file, records);
    tree.enter("");
    Output o = remove(row.arg, row.recursive, row.input);
    EXPECT_EQ(o.out, row.out);
    EXPECT_EQ(o.err, row.err);
    EXPECT_EQ(readFileOrMissing(file), row.after);
    EXPECT_EQ(pathExists(link), row.linkStays);
    EXPECT_EQ(readFileOrMissing(tree.path("outside/t/sub/file")), "precious");
  }
}

// The link test needs only the right to enter the link's directory, as the removal itself does.
TEST_F(MakeRemove, LinkInADirectoryThatCannotBeListed) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
  chmod(tree.root().c_str(), 0755);
  tree.dirs("p");
  tree.dirs("outside/t");
  tree.link(tree.path("outside/t"), "p/elink");
  for (const char* p : {"", "p", "outside", "outside/t"}) chown(tree.path(p).c_str(), 65534, 65534);
  lchown(tree.path("p/elink").c_str(), 65534, 65534);
  writeFile(file, "/x\n");
  chown(file.c_str(), 65534, 65534);
  chmod(tree.path("p").c_str(), 0311);
  for (int recursive : {0, 1}) {
    SCOPED_TRACE(recursive);
    EXPECT_EQ(removeAsNobody(tree.path("p/elink"), recursive, tree.path("output")), 0);
    EXPECT_EQ(zib_isdir(tree.path("outside/t").c_str()), 0);
    EXPECT_EQ(pathExists(tree.path("p/elink")), recursive == 0) << readFileOrMissing(tree.path("output"));
  }
  chmod(tree.path("p").c_str(), 0755);
}

// Depth costs neither stack nor descriptors: a tree far deeper than a stack frame per level would
// allow (and deeper still under the sanitizers), and one deeper than the usual limit of 1024 open
// files, go whole, with no message and without their records.
TEST_F(MakeRemove, RemoveTreeOfAnyDepth) {
  struct Row {
    int levels;
    rlim_t openFiles;  // 0: the limit as it is
  };
  const std::string top = tree.path("deep");
  const std::string output = tree.path("output");
  for (const Row& row : std::vector<Row>{{10000, 0}, {1100, 1024}}) {
    SCOPED_TRACE(row.levels);
    tree.dirs("deep");
    makeChain(top, row.levels);
    writeFile(file, "/x\n" + top + "\n" + top + "/d\n" + top + "/d/d\n");
    tree.enter("");
    int status = removeInChild(top, 1, output, 0, [&] { return row.openFiles ? limitOpenFiles(row.openFiles) : 0; });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readFileOrMissing(output), "Zib: Recursively remove " + top + "  Are you sure? y/n :");
    EXPECT_FALSE(pathExists(top));
    EXPECT_EQ(readFileOrMissing(file), "/x\n");
    removeChain(top);
  }
}

// As a user who may not delete everything, in a deep tree and under the usual limit of open files:
// all that can go goes, what stays is named with its cause, and the records of what still exists
// stay.
TEST_F(MakeRemove, RemoveTreeOfAnyDepthKeepsWhatItCannotRemove) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
  chmod(tree.root().c_str(), 0755);
  const std::string t = tree.path("t");
  tree.dirs("t/mine");
  tree.dirs("t/theirs");
  tree.file("t/theirs/file", "x");
  makeChain(tree.path("t/mine"), 1100, 65534);
  for (const char* p : {"", "t", "t/mine"}) chown(tree.path(p).c_str(), 65534, 65534);
  writeFile(file, "/x\n" + t + "\n" + t + "/mine\n" + t + "/mine/d\n" + t + "/theirs\n");
  chown(file.c_str(), 65534, 65534);
  const std::string output = tree.path("output");
  EXPECT_EQ(removeInChild(t, 1, output, 1, [] { return limitOpenFiles(1024); }), 0);
  EXPECT_EQ(readFileOrMissing(output), "Zib: Recursively remove " + t + "  Are you sure? y/n :" +
                                            "Zib: error: Permission denied to remove file file\n"
                                            "Zib: error: Permission denied to remove directory theirs\n"
                                            "Zib: error: Permission denied to remove directory " + t + "\n");
  EXPECT_FALSE(pathExists(tree.path("t/mine")));
  EXPECT_TRUE(pathExists(tree.path("t/theirs/file")));
  EXPECT_EQ(readFileOrMissing(file), "/x\n" + t + "\n" + t + "/theirs\n");
  removeChain(tree.path("t/mine"));
}

// What stays for a cause other than permission is named with that cause, and so is every directory
// it keeps: a mount point, and a file that is one, in a mount namespace of the child's own.
TEST_F(MakeRemove, RemoveTreeNamesTheCauseOfWhatStays) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to mount";
  const std::string t = tree.path("t");
  tree.dirs("t/mnt");
  tree.dirs("t/files");
  tree.dirs("t/gone/sub");
  tree.file("t/files/bound", "");
  tree.file("t/plain", "x");
  writeFile(file, "/x\n" + t + "\n" + t + "/files\n" + t + "/gone\n" + t + "/gone/sub\n" + t +
                                "/mnt\n");
  const std::string output = tree.path("output");
  int status = removeInChild(t, 1, output, 0, [&] {
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", tree.path("t/mnt").c_str(), "tmpfs", 0, nullptr) != 0 ||
        mount(tree.path("t/plain").c_str(), tree.path("t/files/bound").c_str(), nullptr, MS_BIND, nullptr) != 0) {
      return 95;
    }
    writeFile(tree.path("t/mnt/inside"), "x");
    return 0;
  });
  if (status == 95) GTEST_SKIP() << "no mount namespace here";
  EXPECT_EQ(status, 0);
  const std::string question = "Zib: Recursively remove " + t + "  Are you sure? y/n :";
  std::string printed = readFileOrMissing(output);
  ASSERT_EQ(printed.substr(0, question.size()), question);
  std::vector<std::string> lines = linesOf(printed.substr(question.size()));
  // The entries of the top come in the order the file system lists them; the top comes last.
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "Zib: error: cannot remove directory " + t + ": Device or resource busy");
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Zib: error: cannot remove directory " + t + ": Device or resource busy",
                       "Zib: error: cannot remove directory files: Device or resource busy",
                       "Zib: error: cannot remove directory mnt: Device or resource busy",
                       "Zib: error: cannot remove file bound: Device or resource busy",
                   }));
  EXPECT_FALSE(pathExists(tree.path("t/gone")));
  EXPECT_FALSE(pathExists(tree.path("t/plain")));
  EXPECT_EQ(readFileOrMissing(file), "/x\n" + t + "\n" + t + "/files\n" + t + "/mnt\n");
}

TEST_F(MakeRemove, RemoveTreeOnAFileAsksNothing) {
  tree.file("plain", "");
  writeFile(file, "/x\n");
  tree.enter("");
  Output o = remove("plain", 1, "y\n");
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err, "Zib: plain is not a directory.\n");
  EXPECT_TRUE(pathExists(tree.path("plain")));
}

TEST_F(MakeRemove, RemoveTreeContentsEmptiesButKeepsTheDirectory) {
  tree.dirs("t/a/b");
  tree.file("t/a/b/f", "x");
  tree.file("t/g", "x");
  tree.enter("");
  removeTreeContents("t");
  char cwd[4096];
  EXPECT_EQ(std::string(getcwd(cwd, sizeof cwd)), tree.root());
  EXPECT_EQ(zib_isdir(tree.path("t").c_str()), 0);
  EXPECT_FALSE(pathExists(tree.path("t/a")));
  EXPECT_FALSE(pathExists(tree.path("t/g")));
  // A directory that cannot be entered: nothing happens, the current directory stays.
  removeTreeContents("missing");
  removeTreeContents(nullptr);
  EXPECT_EQ(std::string(getcwd(cwd, sizeof cwd)), tree.root());
}

// A current directory whose path is longer than 1027 characters is only come back to: -m, -r and
// -rmtree work from it; a directory to remove whose own path does not fit is refused with the cause.
TEST_F(MakeRemove, FromACurrentDirectoryWithALongPath) {
  const std::string name(200, 'n');
  std::string deep = name;
  while (tree.path(deep).size() <= 1027) deep += "/" + name;
  struct Row {
    std::string what;
    std::string arg;
    int recursive;  // -1 makes the directory
    std::string out;
    std::string err;
    std::string after;  // the tree-data file, which holds "/x", "<t>" and "<t>/sub" before
    int existsAfter;
  };
  const std::string t = tree.path("t");
  const std::string records = "/x\n" + t + "\n" + t + "/sub\n";
  const std::vector<Row> rows = {
      {"-m", tree.path("t/new"), -1, "Zib: " + t + "/new added to file " + file + "\n", "",
       records + t + "/new\n", 1},
      {"-r", tree.path("t/sub"), 0, "Zib: Removed directory " + t + "/sub\n", "", "/x\n" + t + "\n", 0},
      {"-rmtree", t, 1, "Zib: Recursively remove " + t + "  Are you sure? y/n :", "", "/x\n", 0},
      {"-r of a directory whose path does not fit", "here", 0, "",
       "Zib: error: The path of directory here is longer than 1027 characters.\n", records, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    tree.dirs("t/sub");
    tree.dirs(deep + "/here");
    writeFile(file, records);
    tree.enter(deep);
    Output o = row.recursive < 0 ? make(row.arg) : remove(row.arg, row.recursive, "y\n");
    EXPECT_EQ(o.out, row.out);
    EXPECT_EQ(o.err, row.err);
    EXPECT_EQ(readFileOrMissing(file), row.after);
    EXPECT_EQ(pathExists(row.arg == "here" ? tree.path(deep + "/here") : row.arg), row.existsAfter);
    char cwd[4096];
    EXPECT_EQ(std::string(getcwd(cwd, sizeof cwd)), tree.path(deep));
    rmdir(tree.path("t/new").c_str());
  }
}

TEST_F(MakeRemove, PartlyFailedRemovalKeepsTheRecordsOfWhatStillExists) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
  chmod(tree.root().c_str(), 0755);
  tree.dirs("t/mine");
  tree.dirs("t/theirs");
  tree.file("t/theirs/file", "x");
  tree.file("t/mine/file", "x");
  // The user owns everything but the directory "theirs", whose file it cannot delete.
  for (const char* p : {"t", "t/mine", "t/mine/file", "t/theirs/file"}) {
    chown(tree.path(p).c_str(), 65534, 65534);
  }
  chown(file.c_str(), 65534, 65534);
  // Records of directories gone before are dropped too where they lie below the top, and only there;
  // a line too long for a path is carried over as it stands.
  const std::string overlong = "/" + std::string(1100, 'x');
  const std::string records = "/gone/elsewhere\n" + overlong + "\n" + tree.path("t") + "\n" + tree.path("t/mine") + "\n" +
                              tree.path("t/mine/gone") + "\n" + tree.path("t/theirs") + "\n" +
                              tree.path("t-gone") + "\n";
  writeFile(file, records);
  chown(tree.path("").c_str(), 65534, 65534);
  const std::string output = tree.path("output");
  EXPECT_EQ(removeAsNobody(tree.path("t"), 1, output), 0);
  std::string printed = readFileOrMissing(output);
  EXPECT_NE(printed.find("Zib: error: Permission denied to remove file file\n"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Zib: error: Permission denied to remove directory theirs\n"), std::string::npos);
  EXPECT_NE(printed.find("Zib: error: Permission denied to remove directory " + tree.path("t") + "\n"),
            std::string::npos);
  EXPECT_FALSE(pathExists(tree.path("t/mine")));
  EXPECT_TRUE(pathExists(tree.path("t/theirs/file")));
  EXPECT_EQ(readFileOrMissing(file), "/gone/elsewhere\n" + overlong + "\n" + tree.path("t") + "\n" +
                                          tree.path("t/theirs") +
                                          "\n" + tree.path("t-gone") + "\n");
}

}  // namespace
