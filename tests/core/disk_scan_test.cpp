// The disk scan on real temporary trees: order, relative scans, exclusions, links, fall-back, faults.
#include "core/disk_scan.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "containers/nameset.h"
#include "paths/fs.h"
#include "paths/path_limits.h"
#include "paths/path_rules.h"
#include "support/fixture.h"

using namespace zib;

namespace {

using Lines = std::vector<std::string>;

Lines sorted(Lines lines) {
  std::sort(lines.begin(), lines.end());
  return lines;
}

// The parent of a stored path ("/a" -> "/", "a/b" -> "a", "a" -> "").
std::string parentOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// 1 when every line after the first lies below the first and has its parent among the line before
// it and that line's ancestors: a directory comes before its subdirectories and a subtree before
// the next sibling.
int isPreOrder(const Lines& lines) {
  Lines chain;
  for (const std::string& line : lines) {
    if (chain.empty()) {
      chain.push_back(line);
      continue;
    }
    while (!chain.empty() && chain.back() != parentOf(line)) chain.pop_back();
    if (chain.empty()) return 0;
    chain.push_back(line);
  }
  return 1;
}

class DiskScan : public testing::Test {
 protected:
  void SetUp() override {
    setenv("LC_ALL", "C", 1);
    for (const char* name : {"TEMP", "TMP", "TMPDIR"}) {
      const char* value = std::getenv(name);
      savedEnv.push_back(value ? value : "\x01");
      unsetenv(name);
    }
  }
  void TearDown() override {
    useLinuxRules();
    const char* names[] = {"TEMP", "TMP", "TMPDIR"};
    for (int i = 0; i < 3; ++i) {
      if (savedEnv[i] == "\x01") {
        unsetenv(names[i]);
      } else {
        setenv(names[i], savedEnv[i].c_str(), 1);
      }
    }
  }

  struct Result {
    std::string out;
    std::string err;
    std::string treeFile;  // the name left in the caller's buffer
  };

  Result scan(const std::string& start, const std::string& file, int relative = 0, int append = 0,
              int keepDrive = 1, const nameset* excluded = nullptr) {
    char path[kPathBufferSize];
    char treeFile[kPathBufferSize];
    std::snprintf(path, sizeof path, "%s", start.c_str());
    std::snprintf(treeFile, sizeof treeFile, "%s", file.c_str());
    nameset* none = namesetNew();
    CaptureStdout();
    CaptureStderr();
    buildTreeFile(path, treeFile, relative, append, &keepDrive, excluded ? excluded : none);
    Result result;
    result.err = GetCapturedStderr();
    result.out = GetCapturedStdout();
    result.treeFile = treeFile;
    freeNameset(none, 0);
    return result;
  }

  Lines scanLines(const std::string& start, const nameset* excluded = nullptr) {
    scan(start, tree.path("treedata.zib"), 0, 0, 1, excluded);
    return linesOf(readFileOrMissing(tree.path("treedata.zib")));
  }

  // Installs the simulated drives A: to D:, rooted in the directories driveA to driveD of the tree.
  void useDrives() { ASSERT_EQ(useDosDrives(tree, kDriveLetterDirs), 0); }

  TempDir tree;
  std::vector<std::string> savedEnv;
};

TEST_F(DiskScan, WritesEveryDirectoryPreOrder) {
  for (const char* d : {"a/b/c", "a/d", "a/e/f/g", "a/.git/objects", "a/with blank/ü-nicode"}) tree.dirs(d);
  tree.file("a/file", "x");
  tree.file("a/b/c/file", "x");
  const std::string a = tree.path("a");
  Result result = scan(a, tree.path("treedata.zib"));
  EXPECT_EQ(result.out, "Zib: Please wait. Scanning disk. Building treedata-file from " + a + "\n");
  EXPECT_EQ(result.err, "");
  Lines lines = linesOf(readFileOrMissing(tree.path("treedata.zib")));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], a);
  EXPECT_TRUE(isPreOrder(lines)) << testing::PrintToString(lines);
  Lines expected;
  for (const char* d : {"", "/b", "/b/c", "/d", "/e", "/e/f", "/e/f/g", "/.git", "/.git/objects",
                        "/with blank", "/with blank/ü-nicode"}) {
    expected.push_back(a + d);
  }
  EXPECT_EQ(sorted(lines), sorted(expected));
}

TEST_F(DiskScan, StartPathIsNormalisedAndTheCurrentDirectoryRestored) {
  tree.dirs("a/b");
  tree.dirs("elsewhere");
  tree.enter("elsewhere");
  Result result = scan("../a//b/", "../treedata.zib");
  EXPECT_EQ(readFileOrMissing(tree.path("treedata.zib")), tree.path("a/b") + "\n");
  EXPECT_EQ(result.treeFile, "../treedata.zib");
  char cwd[4096];
  EXPECT_EQ(std::string(getcwd(cwd, sizeof cwd)), tree.path("elsewhere"));
}

TEST_F(DiskScan, RelativeScanWritesPathsBelowTheStart) {
  for (const char* d : {"proj/src/lib", "proj/doc"}) tree.dirs(d);
  const std::string file = tree.path("proj/rtdata.zib");
  scan(tree.path("proj"), file, 1);
  Lines lines = linesOf(readFileOrMissing(file));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(sorted(lines), sorted({"", "src", "src/lib", "doc"}));
  EXPECT_TRUE(isPreOrder(lines)) << testing::PrintToString(lines);
}

TEST_F(DiskScan, DrivesUnderTheDosRules) {
  struct Row {
    std::string start;
    int relative;
    int keepDrive;
    Lines lines;
  };
  const std::vector<Row> rows = {
      {"c:/a", 0, 1, {"c:/a", "c:/a/b"}},
      {"c:/a", 0, 0, {"/a", "/a/b"}},
      {"C:\\a\\", 0, 0, {"/a", "/a/b"}},
      // a relative scan of a root: an empty line for the root itself
      {"c:/", 1, 0, {"", "a", "a/b"}},
      {"c:/", 1, 1, {"", "a", "a/b"}},
      {"c:/a", 1, 1, {"", "b"}},
      // the whole drive from its root
      {"d:/", 0, 0, {"/", "/x"}},
      // a relative scan of another drive whose lines drop the drive stays on that drive
      {"d:/", 1, 0, {"", "x"}},
  };
  useDrives();
  useLinuxRules();
  tree.dirs("driveC/a/b");
  tree.dirs("driveD/x");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.start + " relative " + std::to_string(row.relative) + " keep " +
                 std::to_string(row.keepDrive));
    useDrives();
    Result result = scan(row.start, "c:/treedata.zib", row.relative, 0, row.keepDrive);
    // The drive current before the scan is current again.
    EXPECT_EQ(getDrive(), 2);
    useLinuxRules();
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(linesOf(readFileOrMissing(tree.path("driveC/treedata.zib"))), row.lines);
  }
}

// An append (-A, -E) opens its file on the drive it names, as the rewrite of a new scan does.
TEST_F(DiskScan, AppendUnderTheDosRules) {
  useDrives();
  useLinuxRules();
  tree.dirs("driveC/a/b");
  tree.file("driveD/extra.zib", "/old\n");
  useDrives();
  Result result = scan("c:/a", "d:/extra.zib", 0, 1, 0);
  useLinuxRules();
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.treeFile, "d:/extra.zib");
  EXPECT_EQ(linesOf(readFileOrMissing(tree.path("driveD/extra.zib"))), (Lines{"/old", "/a", "/a/b"}));
}

TEST_F(DiskScan, ExclusionWithADriveCoversOnlyPathsThatKeepTheirDrive) {
  struct Row {
    int keepDrive;
    Lines lines;
  };
  const std::vector<Row> rows = {
      // the compared paths carry no drive: the entry covers nothing
      {0, {"/a", "/a/b"}},
      {1, {"c:/a"}},
  };
  useDrives();
  useLinuxRules();
  tree.dirs("driveC/a/b");
  nameset* excluded = namesetOf({"c:/a/b"});
  for (const Row& row : rows) {
    SCOPED_TRACE(row.keepDrive);
    useDrives();
    scan("c:/a", "c:/treedata.zib", 0, 0, row.keepDrive, excluded);
    useLinuxRules();
    EXPECT_EQ(linesOf(readFileOrMissing(tree.path("driveC/treedata.zib"))), row.lines);
  }
  freeNameset(excluded, 1);
}

TEST_F(DiskScan, ExclusionsLeaveOutCoveredSubtrees) {
  for (const char* d : {"a/b/c", "a/bc", "a/obj/x", "a/d/obj/y", "a/d/OBJ", "a/d/objfile"}) tree.dirs(d);
  const std::string a = tree.path("a");
  struct Row {
    std::string entry;
    Lines relativeLines;  // what remains, below a
  };
  const std::vector<Row> rows = {
      // a path leaves out itself and everything below it, not a longer name
      {a + "/b", {"", "/bc", "/obj", "/obj/x", "/d", "/d/obj", "/d/obj/y", "/d/OBJ", "/d/objfile"}},
      // a pattern at any depth, case ignored
      {"*/obj", {"", "/b", "/b/c", "/bc", "/d", "/d/objfile"}},
      // a pattern that names no directory leaves out nothing
      {"*/nothing", {"", "/b", "/b/c", "/bc", "/obj", "/obj/x", "/d", "/d/obj", "/d/obj/y", "/d/OBJ",
                     "/d/objfile"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.entry);
    nameset* excluded = namesetOf({row.entry});
    Lines lines = scanLines(a, excluded);
    freeNameset(excluded, 1);
    Lines expected;
    for (const std::string& r : row.relativeLines) expected.push_back(a + r);
    EXPECT_EQ(sorted(lines), sorted(expected));
    EXPECT_TRUE(isPreOrder(lines));
  }
}

TEST_F(DiskScan, ExcludedStartWritesNothing) {
  tree.dirs("a/b");
  const std::string file = tree.path("treedata.zib");
  nameset* excluded = namesetOf({tree.path("a")});
  struct Row {
    int append;
    std::string after;
  };
  for (const Row& row : std::vector<Row>{{0, ""}, {1, "/old\n"}}) {
    SCOPED_TRACE(row.append);
    writeFile(file, "/old\n");
    scan(tree.path("a"), file, 0, row.append, 1, excluded);
    EXPECT_EQ(readFileOrMissing(file), row.after);
  }
  freeNameset(excluded, 1);
}

TEST_F(DiskScan, AppendAddsBehindTheOldLines) {
  tree.dirs("a/b");
  const std::string file = tree.path("treedata.zib");
  writeFile(file, "/old\n");
  scan(tree.path("a"), file, 0, 1);
  EXPECT_EQ(readFileOrMissing(file), "/old\n" + tree.path("a") + "\n" + tree.path("a/b") + "\n");
}

TEST_F(DiskScan, AppendThatCannotBeWrittenIsReported) {
  tree.dirs("a/b");
  Result result = scan(tree.path("a"), "/dev/full", 0, 1);
  EXPECT_EQ(result.err, "Zib: error: writing file /dev/full failed: No space left on device\n");
  EXPECT_EQ(result.treeFile, "/dev/full");
}

TEST_F(DiskScan, LinksAreNeverFollowed) {
  tree.dirs("outside/secret");
  tree.dirs("a/b");
  tree.link("..", "a/b/up");                   // a link to an ancestor: the scan must end
  tree.link(tree.path("outside"), "a/out");    // a link out of the tree
  tree.link(tree.path("a/b"), "a/again");      // a link to a directory inside
  tree.link("missing", "a/dangling");
  Lines lines = scanLines(tree.path("a"));
  EXPECT_EQ(sorted(lines), sorted({tree.path("a"), tree.path("a/b")}));
}

TEST_F(DiskScan, LinkAsStartIsFollowedAsTyped) {
  tree.dirs("real/sub");
  tree.link(tree.path("real"), "typed");
  Lines lines = scanLines(tree.path("typed"));
  EXPECT_EQ(lines, (Lines{tree.path("real"), tree.path("real/sub")}));
}

TEST_F(DiskScan, LineBreaksInNamesLeaveOnlyThatSubtreeOut) {
  for (const char* d : {"a/x\ny/sub", "a/cr\rz", "a/z/w"}) tree.dirs(d);
  Lines lines = scanLines(tree.path("a"));
  EXPECT_EQ(sorted(lines), sorted({tree.path("a"), tree.path("a/z"), tree.path("a/z/w")}));
}

TEST_F(DiskScan, PathTooLongIsReportedAndTheWalkGoesOn) {
  const std::string name(240, 'n');
  std::string deep;
  int levels = 0;
  // Levels until one more would pass 1027 characters.
  while (tree.path(deep).size() + 1 + name.size() <= 1027) {
    deep += (deep.empty() ? "" : "/") + name;
    ++levels;
  }
  ASSERT_GE(levels, 2);
  ASSERT_LE(tree.path(deep + "/short/s").size(), 1027u);
  tree.dirs(deep + "/" + name + "/below");
  tree.dirs(deep + "/short/s");
  const std::string file = tree.path("treedata.zib");
  Result result = scan(tree.path(name), file);
  EXPECT_NE(result.out.find("Zib: error: finddirs(): can't determine path in directory " + name +
                            "\nZib: path probably too long.\n"),
            std::string::npos)
      << result.out;
  Lines lines = linesOf(readFileOrMissing(file));
  Lines expected;
  for (std::string p = tree.path(deep); p.size() > tree.root().size(); p = parentOf(p)) expected.push_back(p);
  expected.push_back(tree.path(deep + "/short"));
  expected.push_back(tree.path(deep + "/short/s"));
  EXPECT_EQ(sorted(lines), sorted(expected));
}

// A current directory whose path is longer than 1027 characters is only come back to: the scan
// works from it, and only a relative scan that needs the start's path gives up, with the cause.
TEST_F(DiskScan, ScanFromACurrentDirectoryWithALongPath) {
  const std::string name(200, 'n');
  std::string deep = name;
  while (tree.path(deep).size() <= 1027) deep += "/" + name;
  tree.dirs(deep);
  tree.dirs("a/b");
  tree.dirs("proj/src");
  struct stat before;
  ASSERT_EQ(stat(tree.path(deep).c_str(), &before), 0);
  struct Row {
    std::string start;
    int relative;
    Lines lines;  // of the file, which holds "/old" before
    std::string err;
  };
  const std::vector<Row> rows = {
      {tree.path("a"), 0, {tree.path("a"), tree.path("a/b")}, ""},
      {tree.path("proj"), 1, {"", "src"}, ""},
      // the start's own path does not fit: no scan, the file stays
      {".", 1, {"/old"}, "Zib: error: The path of directory . is longer than 1027 characters.\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.start);
    const std::string file = tree.path("treedata.zib");
    writeFile(file, "/old\n");
    tree.enter(deep);
    Result result = scan(row.start, file, row.relative);
    struct stat after;
    ASSERT_EQ(stat(".", &after), 0);
    EXPECT_TRUE(after.st_ino == before.st_ino && after.st_dev == before.st_dev);
    EXPECT_EQ(result.err, row.err);
    EXPECT_EQ(sorted(linesOf(readFileOrMissing(file))), sorted(row.lines));
  }
}

// Permissions only bind a user other than root: the scans run as user 65534.
TEST_F(DiskScan, DirectoryThatCanBeEnteredButNotListedIsRecordedAlone) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
  chmod(tree.root().c_str(), 0755);
  for (const char* d : {"a/enter-only/below", "a/list-only/below", "a/closed/below", "a/open/below", "out"}) {
    tree.dirs(d);
  }
  chmod(tree.path("a/enter-only").c_str(), 0711);
  chmod(tree.path("a/list-only").c_str(), 0744);
  chmod(tree.path("a/closed").c_str(), 0700);
  chown(tree.path("out").c_str(), 65534, 65534);
  struct Row {
    std::string start;
    Lines lines;
  };
  const std::vector<Row> rows = {
      {"a", {"a", "a/enter-only", "a/open", "a/open/below"}},
      // the start itself can be entered but not listed
      {"a/enter-only", {"a/enter-only"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.start);
    const std::string file = tree.path("out/treedata.zib");
    unlink(file.c_str());
    int status = runInChild([&] { scan(tree.path(row.start), file); }, 1);
    EXPECT_EQ(status, 0);
    Lines expected;
    for (const std::string& line : row.lines) expected.push_back(tree.path(line));
    Lines lines = linesOf(readFileOrMissing(file));
    EXPECT_EQ(sorted(lines), sorted(expected));
    EXPECT_TRUE(isPreOrder(lines));
  }
}

TEST_F(DiskScan, StartThatIsNoDirectory) {
  tree.file("plain", "");
  const std::string file = tree.path("treedata.zib");
  writeFile(file, "/old\n");
  for (const std::string& start : {tree.path("plain"), tree.path("missing")}) {
    SCOPED_TRACE(start);
    Result result = scan(start, file);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "Zib: error: Permission denied to open directory " + start + "\n");
    EXPECT_EQ(readFileOrMissing(file), "/old\n");
  }
}

TEST_F(DiskScan, SymlinkedDatabaseStaysALinkWithItsMode) {
  tree.dirs("a");
  tree.dirs("store");
  tree.file("store/treedata.zib", "/old\n");
  chmod(tree.path("store/treedata.zib").c_str(), 0604);
  tree.link("store/treedata.zib", "treedata.zib");
  scan(tree.path("a"), tree.path("treedata.zib"));
  struct stat st;
  ASSERT_EQ(lstat(tree.path("treedata.zib").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(readFileOrMissing(tree.path("store/treedata.zib")), tree.path("a") + "\n");
  ASSERT_EQ(stat(tree.path("store/treedata.zib").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0604u);
}

TEST_F(DiskScan, FallBackToATemporaryDirectory) {
  tree.dirs("a");
  tree.dirs("t1");
  tree.dirs("t2");
  tree.file("plain", "");
  tree.file("victim", "precious\n");
  tree.link(tree.path("victim"), "t1/treedata.zib");  // planted link in a shared directory
  const std::string unwritable = tree.path("plain/treedata.zib");
  const std::string denied =
      "Zib: error: Write access to tree-file denied.\nZib: Set TEMP environment variable if this is a read-only disk.\n";
  struct Row {
    std::string what;
    std::vector<std::pair<const char*, std::string>> env;
    std::string treeFile;  // left in the caller's buffer
    std::string errors;
  };
  const std::string tooLong(1020, 'x');
  const std::vector<Row> rows = {
      {"TEMP", {{"TEMP", tree.path("t2")}}, tree.path("t2/treedata.zib"), ""},
      {"TMP after an unset TEMP", {{"TMP", tree.path("t2")}}, tree.path("t2/treedata.zib"), ""},
      {"a planted link is passed over",
       {{"TEMP", tree.path("t1")}, {"TMPDIR", tree.path("t2")}}, tree.path("t2/treedata.zib"), ""},
      {"too long a value is reported, not cut",
       {{"TEMP", tooLong}, {"TMP", tree.path("t2")}}, tree.path("t2/treedata.zib"),
       "Zib: error: " + tooLong + "/treedata.zib longer than 1027 characters.\n"},
      {"none set", {}, unwritable, denied},
      {"none opens", {{"TEMP", tree.path("t1")}, {"TMP", tree.path("missing")}},
       tree.path("missing/treedata.zib"), denied},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    for (const char* name : {"TEMP", "TMP", "TMPDIR"}) unsetenv(name);
    for (const auto& [name, value] : row.env) setenv(name, value.c_str(), 1);
    unlink(tree.path("t2/treedata.zib").c_str());
    // An append falls back to a new file too.
    Result result = scan(tree.path("a"), unwritable, 0, 1);
    EXPECT_EQ(result.treeFile, row.treeFile);
    EXPECT_EQ(result.err, row.errors);
    if (row.errors.find("denied") == std::string::npos) {
      EXPECT_EQ(readFileOrMissing(row.treeFile), tree.path("a") + "\n");
    }
    EXPECT_EQ(readFileOrMissing(tree.path("victim")), "precious\n");
  }
}

TEST_F(DiskScan, FallBackNeverOverAnotherUsersFile) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
  tree.dirs("a");
  tree.dirs("shared");
  tree.file("plain", "");
  tree.file("shared/treedata.zib", "theirs\n");
  chown(tree.path("shared/treedata.zib").c_str(), 65534, 65534);
  setenv("TEMP", tree.path("shared").c_str(), 1);
  Result result = scan(tree.path("a"), tree.path("plain/treedata.zib"));
  EXPECT_NE(result.err.find("Write access to tree-file denied"), std::string::npos);
  EXPECT_EQ(readFileOrMissing(tree.path("shared/treedata.zib")), "theirs\n");
}

// A tree of `count` directories below `top`, ten to a level.
void makeBigTree(const std::string& top, int count) {
  mkdir(top.c_str(), 0755);
  std::vector<std::string> level = {top};
  int made = 0;
  for (std::size_t i = 0; made < count; ++i) {
    for (int k = 0; k < 10 && made < count; ++k, ++made) {
      std::string d = level[i] + "/directory-with-a-longer-name-" + std::to_string(k);
      mkdir(d.c_str(), 0755);
      level.push_back(d);
    }
  }
}

// The database whose content the fault tests expect to find unchanged.
const std::string kOldDatabase = "/old/one\n/old/two\n";

// Makes the directory `dir` holding treedata.zib with kOldDatabase; returns the file's name.
std::string oldDatabaseIn(const TempDir& tree, const std::string& dir) {
  tree.dirs(dir);
  const std::string file = tree.path(dir + "/treedata.zib");
  writeFile(file, kOldDatabase);
  return file;
}

// 1 when the process `pid` holds a file open in the directory `dir` other than `file`: the new
// content of a rewrite, named or unnamed ("dir/#inode (deleted)").
int holdsNewFileIn(pid_t pid, const std::string& dir, const std::string& file) {
  const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  for (const std::string& fd : namesIn(fds)) {
    char target[4096];
    ssize_t n = readlink((fds + "/" + fd).c_str(), target, sizeof target - 1);
    if (n <= 0) continue;
    target[n] = '\0';
    if (std::strncmp(target, (dir + "/").c_str(), dir.size() + 1) == 0 && file != target) return 1;
  }
  return 0;
}

// A plain scan of `start` into `file` whose messages go where the process sends them, for the
// child processes of the fault tests.
void scanWithoutCapture(const std::string& start, const std::string& file) {
  char path[kPathBufferSize];
  char treeFile[kPathBufferSize];
  std::snprintf(path, sizeof path, "%s", start.c_str());
  std::snprintf(treeFile, sizeof treeFile, "%s", file.c_str());
  int keepDrive = 1;
  nameset* none = namesetNew();
  buildTreeFile(path, treeFile, 0, 0, &keepDrive, none);
  freeNameset(none, 0);
}

TEST_F(DiskScan, KilledScanLeavesTheOldDatabase) {
  makeBigTree(tree.path("big"), 20000);
  const std::string file = oldDatabaseIn(tree, "db");
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    std::freopen("/dev/null", "w", stdout);
    scanWithoutCapture(tree.path("big"), file);
    _exit(0);
  }
  // Kill it as soon as it holds its new file open beside the old one: the scan is under way.
  for (int tries = 0; tries < 200000 && !holdsNewFileIn(pid, tree.path("db"), file); ++tries) usleep(50);
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the scan ended before it could be killed";
  EXPECT_EQ(readFileOrMissing(file), kOldDatabase);
}

TEST_F(DiskScan, WriteFailureLeavesTheOldDatabase) {
  makeBigTree(tree.path("big"), 2000);
  const std::string file = oldDatabaseIn(tree, "db");
  const std::string output = tree.path("output");
  int status = runInChild(
      [&] {
        // Files may grow to 4 KiB only: the scan's writes fail as on a full disk.
        limitFileSize(4096);
        scanWithoutCapture(tree.path("big"), file);
      },
      0, output);
  EXPECT_EQ(status, 0);
  EXPECT_NE(readFileOrMissing(output).find("Zib: error: writing file " + file + " failed: "),
            std::string::npos)
      << readFileOrMissing(output);
  EXPECT_EQ(readFileOrMissing(file), kOldDatabase);
  // No temporary file is left behind.
  EXPECT_EQ(namesIn(tree.path("db")), Lines{"treedata.zib"});
}

TEST_F(DiskScan, FinddirsLeavesTheParentCurrent) {
  tree.dirs("a/b");
  tree.enter("");
  FILE* out = std::tmpfile();
  int offset = 0;
  int keepDrive = 1;
  nameset* none = namesetNew();
  finddirs("a", &offset, out, &keepDrive, none);
  char cwd[4096];
  EXPECT_EQ(std::string(getcwd(cwd, sizeof cwd)), tree.root());
  // A directory that cannot be entered writes nothing and stays where it is.
  finddirs("missing", &offset, out, &keepDrive, none);
  EXPECT_EQ(std::string(getcwd(cwd, sizeof cwd)), tree.root());
  EXPECT_EQ(std::ftell(out), static_cast<long>(tree.path("a").size() + tree.path("a/b").size() + 2));
  std::fclose(out);
  freeNameset(none, 0);
}

TEST(CoveringPattern, EntryOrEntryAndBelow) {
  struct Row {
    std::string path;
    Lines patterns;
    int position;
  };
  const std::vector<Row> rows = {
      {"/a/b", {"/x", "/a/b"}, 1},
      {"/a/b/c/d", {"/a/b"}, 0},
      {"/A/B/c", {"/a/b"}, 0},  // case ignored
      {"/a/bc", {"/a/b"}, -1},
      {"/a", {"/a/b"}, -1},
      {"/p/q/tmp/r", {"*/tmp"}, 0},
      {"/p/tmpx", {"*/tmp"}, -1},
      {"/a", {}, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    nameset* patterns = namesetOf(row.patterns);
    EXPECT_EQ(indexOfCoveringPattern(row.path.c_str(), patterns), row.position);
    freeNameset(patterns, 1);
  }
  nameset* patterns = namesetOf({"*"});
  EXPECT_EQ(indexOfCoveringPattern(nullptr, patterns), -1);
  EXPECT_EQ(indexOfCoveringPattern("/a", nullptr), -1);
  freeNameset(patterns, 1);
}

TEST(NameQueue, FirstInFirstOutIgnoringEmptyNames) {
  nameQueue queue{};
  char name[kPathBufferSize];
  EXPECT_EQ(nameQueuePop(&queue, name), 0);
  for (const char* n : {"b", "", "d", "a"}) nameQueueAppend(&queue, n);
  Lines popped;
  while (nameQueuePop(&queue, name) == 1) popped.push_back(name);
  EXPECT_EQ(popped, (Lines{"b", "d", "a"}));
  EXPECT_EQ(queue.head, nullptr);
  // Usable again once emptied.
  nameQueueAppend(&queue, "x");
  ASSERT_EQ(nameQueuePop(&queue, name), 1);
  EXPECT_STREQ(name, "x");
}

TEST(DotEntry, OnlyDotAndDotDot) {
  struct Row {
    const char* name;
    int dot;
  };
  const std::vector<Row> rows = {{".", 1}, {"..", 1}, {"./", 1}, {"../", 1}, {".git", 0},
                                 {"..x", 0}, {"...", 0}, {"a.", 0}, {"", 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(isDotEntry(row.name), row.dot);
  }
}

}  // namespace
