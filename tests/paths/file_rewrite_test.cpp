// Whole-file rewrites and files made in shared directories: the old file survives every failure and a
// killed run, its permission bits and symbolic links stay, and no planted link or foreign file is
// written through. The rewrites run both with the unnamed temporary file and with the named fall-back.
#include "paths/file_rewrite.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "paths/file_system.h"
#include "support/fixture.h"

using namespace zib;

namespace {

// Rewrites `path` with `content`; 0 or -1 as commitRewrite.
int rewrite(const std::string& path, const std::string& content) {
  zib::Rewrite r;
  FILE* out = zib::beginRewrite(path.c_str(), &r);
  if (!out) return -1;
  std::fputs(content.c_str(), out);
  return zib::commitRewrite(&r);
}

// Whether `dir` can hold unnamed files, as the rewrite makes them.
bool unnamedFilesIn(const std::string& dir) {
  int fd = open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  close(fd);
  return true;
}

// A way the rewrite makes its temporary file: unnamed, or named from the start as on a file system
// without unnamed files.
struct TempWay {
  const char* label;
  int unnamedError;  // what making the unnamed file fails with, 0 when it is made
};

const TempWay kTempWays[] = {{"unnamed temporary file", 0}, {"named fall-back", EOPNOTSUPP}};

int unnamedError = 0;

int failToOpenUnnamed(int) {
  errno = unnamedError;
  return -1;
}

// Makes making the unnamed temporary file fail with `error` (0: work) for the scope.
class UnnamedErrorScope {
 public:
  explicit UnnamedErrorScope(int error) : saved_(zib::fileSystem()) {
    unnamedError = error;
    if (error) zib::fileSystem().openUnnamedFile = failToOpenUnnamed;
  }
  ~UnnamedErrorScope() { zib::fileSystem() = saved_; }
  UnnamedErrorScope(const UnnamedErrorScope&) = delete;
  UnnamedErrorScope& operator=(const UnnamedErrorScope&) = delete;

 private:
  zib::FileSystem saved_;
};

// Runs `body` once for each way of making the temporary file.
void forEachTempWay(const std::function<void()>& body) {
  for (const TempWay& way : kTempWays) {
    SCOPED_TRACE(way.label);
    UnnamedErrorScope scope(way.unnamedError);
    body();
  }
}

mode_t modeOf(const std::string& path) {
  struct stat st;
  EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
  return st.st_mode;
}

// Runs `body` in a child process, as the unprivileged user 65534 when the tests run as root; the
// child's exit status is the result (-1 when it could not become that user).
int runUnprivileged(const std::function<int()>& body) {
  pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(99);
    _exit(body());
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status) == 99 ? -1 : WEXITSTATUS(status);
}

TEST(FileRewriteTest, ReplacesContentAndKeepsPermissionBits) {
  forEachTempWay([&] {
    TempDir t;
    writeFile(t.path("data"), "old\n");
    ASSERT_EQ(chmod(t.path("data").c_str(), 0640), 0);
    ASSERT_EQ(rewrite(t.path("data"), "new\n"), 0);
    EXPECT_EQ(readFile(t.path("data")), "new\n");
    EXPECT_EQ(modeOf(t.path("data")) & 07777, 0640u);
    EXPECT_EQ(namesIn(t.root()), (std::vector<std::string>{"data"})) << "no temporary file is left";
  });
}

// A relative name means the file in the directory where the rewrite began, also when the caller has
// changed directory before the commit (a scan ends in another directory): the file there is replaced, and
// the same name in the directory of the commit is left alone.
TEST(FileRewriteTest, RelativeNameCommitsWhereTheRewriteBegan) {
  for (const char* name : {"data", "sub/data", "./sub/../sub/data"}) {
    SCOPED_TRACE(name);
    forEachTempWay([&] {
      TempDir t;
      for (const char* dir : {"start", "start/sub", "other", "other/sub"}) makeDir(t.path(dir));
      for (const char* dir : {"start", "other"}) {
        writeFile(t.path(dir) + "/data", "old\n");
        writeFile(t.path(dir) + "/sub/data", "old\n");
      }
      ASSERT_EQ(chdir(t.path("start").c_str()), 0);
      zib::Rewrite r;
      FILE* out = zib::beginRewrite(name, &r);
      ASSERT_NE(out, nullptr);
      std::fputs("new\n", out);
      ASSERT_EQ(chdir(t.path("other").c_str()), 0);
      EXPECT_EQ(zib::commitRewrite(&r), 0);
      EXPECT_EQ(readFile(t.path("start/") + name), "new\n");
      for (const char* dir : {"other", "other/sub"}) {
        EXPECT_EQ(readFile(t.path(dir) + "/data"), "old\n") << dir;
        EXPECT_EQ(namesIn(t.path(dir)).size(), std::string(dir) == "other" ? 2u : 1u) << dir;
      }
      EXPECT_EQ(namesIn(t.path("start/sub")), (std::vector<std::string>{"data"}));
    });
  }
}

TEST(FileRewriteTest, RootKeepsTheOwnerOfAUsersFile) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to rewrite another user's file";
  forEachTempWay([&] {
    TempDir t;
    writeFile(t.path("data"), "old\n");
    ASSERT_EQ(chown(t.path("data").c_str(), 65534, 65534), 0);
    ASSERT_EQ(chmod(t.path("data").c_str(), 0604), 0);
    ASSERT_EQ(rewrite(t.path("data"), "new\n"), 0);
    struct stat st;
    ASSERT_EQ(stat(t.path("data").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    EXPECT_EQ(readFile(t.path("data")), "new\n");
  });
}

TEST(FileRewriteTest, NewFileFollowsTheUmask) {
  forEachTempWay([&] {
    TempDir t;
    mode_t saved = umask(027);
    int result = rewrite(t.path("fresh"), "x");
    umask(saved);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(readFile(t.path("fresh")), "x");
    EXPECT_EQ(modeOf(t.path("fresh")) & 07777, 0640u);
    EXPECT_EQ(namesIn(t.root()), (std::vector<std::string>{"fresh"}));
  });
}

struct LinkCase {
  const char* label;
  std::vector<std::pair<std::string, std::string>> links;  // link name -> its text
  std::string written;                                     // the file that must hold the new content
};

TEST(FileRewriteTest, SymbolicLinksStayLinks) {
  const LinkCase rows[] = {
      {"absolute link", {{"home/treedata.zib", "@/store/real.zib"}}, "store/real.zib"},
      {"relative link", {{"home/treedata.zib", "../store/real.zib"}}, "store/real.zib"},
      {"chain of links", {{"home/treedata.zib", "hop"}, {"home/hop", "../store/real.zib"}}, "store/real.zib"},
      {"dangling link", {{"home/treedata.zib", "../store/new.zib"}}, "store/new.zib"},
  };
  forEachTempWay([&] {
    for (const LinkCase& row : rows) {
      SCOPED_TRACE(row.label);
      TempDir t;
      makeDir(t.path("home"));
      makeDir(t.path("store"));
      writeFile(t.path("store/real.zib"), "old\n");
      for (const auto& [link, text] : row.links)
        makeLink(text[0] == '@' ? t.root() + text.substr(1) : text, t.path(link));
      ASSERT_EQ(rewrite(t.path("home/treedata.zib"), "new\n"), 0);
      EXPECT_EQ(readFile(t.path(row.written)), "new\n");
      EXPECT_TRUE(S_ISLNK(modeOf(t.path("home/treedata.zib"))));
      for (const auto& [link, text] : row.links) EXPECT_TRUE(S_ISLNK(modeOf(t.path(link))));
      EXPECT_EQ(readFile(t.path("home/treedata.zib")), "new\n");
      EXPECT_EQ(namesIn(t.path("store")).size(), row.written == "store/new.zib" ? 2u : 1u);
    }
  });
}

TEST(FileRewriteTest, LinkLoopIsRefused) {
  TempDir t;
  makeLink("b", t.path("a"));
  makeLink("a", t.path("b"));
  zib::Rewrite r;
  EXPECT_EQ(zib::beginRewrite(t.path("a").c_str(), &r), nullptr);
  EXPECT_EQ(errno, ELOOP);
}

TEST(FileRewriteTest, NoPlaceForTheTemporaryFile) {
  TempDir t;
  writeFile(t.path("file"), "keep");
  zib::Rewrite r;
  EXPECT_EQ(zib::beginRewrite(t.path("file/data").c_str(), &r), nullptr);
  EXPECT_EQ(errno, ENOTDIR);
  EXPECT_EQ(zib::beginRewrite(t.path("missing/data").c_str(), &r), nullptr);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(readFile(t.path("file")), "keep");
}

TEST(FileRewriteTest, UnwritableDirectoryLeavesTheOldFile) {
  TempDir t;
  makeDir(t.path("ro"));
  writeFile(t.path("ro/data"), "old\n");
  ASSERT_EQ(chmod(t.path("ro/data").c_str(), 0666), 0);
  ASSERT_EQ(chmod(t.path("ro").c_str(), 0555), 0);
  std::filesystem::permissions(t.root(), std::filesystem::perms::all);
  std::string path = t.path("ro/data");
  int result = runUnprivileged([&] {
    zib::Rewrite r;
    return zib::beginRewrite(path.c_str(), &r) == nullptr && errno == EACCES ? 0 : 1;
  });
  ASSERT_NE(result, -1) << "cannot run as an unprivileged user";
  EXPECT_EQ(result, 0);
  EXPECT_EQ(readFile(path), "old\n");
  EXPECT_EQ(namesIn(t.path("ro")), (std::vector<std::string>{"data"}));
}

// Runs `body` in a child process whose writes fail past 100 bytes (the file-size limit, which binds
// root too, fails a write as a full disk does); the child's exit status is the result.
int runWithSmallFileLimit(const std::function<int()>& body) {
  pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {100, 100};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(99);
    _exit(body());
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

struct FullDiskCase {
  const char* label;
  // writes the new content; non-zero when it failed too early for the row's case
  std::function<int(FILE*)> write;
};

TEST(FileRewriteTest, FailedWriteLeavesTheOldFile) {
  const FullDiskCase rows[] = {
      {"a write on the way fails",
       [](FILE* out) {
         for (int i = 0; i < 1000; i++) std::fputs("a line of the new content\n", out);
         return 0;
       }},
      // the last bytes fail only when the stream is flushed at the end
      {"only the final flush fails",
       [](FILE* out) {
         std::fputs(std::string(200, 'x').c_str(), out);
         return std::ferror(out) ? 4 : 0;
       }},
  };
  forEachTempWay([&] {
    for (const FullDiskCase& row : rows) {
      SCOPED_TRACE(row.label);
      TempDir t;
      writeFile(t.path("data"), "old\n");
      std::string path = t.path("data");
      int result = runWithSmallFileLimit([&] {
        zib::Rewrite r;
        FILE* out = zib::beginRewrite(path.c_str(), &r);
        if (!out) return 3;
        if (int early = row.write(out)) return early;
        return zib::commitRewrite(&r) == -1 && errno == EFBIG ? 0 : 1;
      });
      EXPECT_EQ(result, 0);
      EXPECT_EQ(readFile(path), "old\n");
      EXPECT_EQ(namesIn(t.root()), (std::vector<std::string>{"data"}));
    }
  });
}

TEST(FileRewriteTest, FailedRenameLeavesTheTarget) {
  forEachTempWay([&] {
    TempDir t;
    makeDir(t.path("target"));
    writeFile(t.path("target/inside"), "x");
    EXPECT_EQ(rewrite(t.path("target"), "new\n"), -1);
    EXPECT_EQ(errno, EISDIR);
    EXPECT_EQ(readFile(t.path("target/inside")), "x");
    EXPECT_EQ(namesIn(t.root()), (std::vector<std::string>{"target"}));
  });
}

// The unnamed file is named only at commit; when the directory no longer takes a name then, the old
// file stays and nothing else is left.
TEST(FileRewriteTest, FailedNamingLeavesTheOldFile) {
  TempDir t;
  if (!unnamedFilesIn(t.root())) GTEST_SKIP() << "the temporary directory has no unnamed files";
  std::filesystem::permissions(t.root(), std::filesystem::perms::all);
  makeDir(t.path("home"));
  writeFile(t.path("home/data"), "old\n");
  ASSERT_EQ(chown(t.path("home").c_str(), 65534, 65534), 0);
  ASSERT_EQ(chown(t.path("home/data").c_str(), 65534, 65534), 0);
  std::string home = t.path("home");
  int result = runUnprivileged([&] {
    zib::Rewrite r;
    FILE* out = zib::beginRewrite((home + "/data").c_str(), &r);
    if (!out) return 3;
    std::fputs("new\n", out);
    if (chmod(home.c_str(), 0555) != 0) return 4;
    return zib::commitRewrite(&r) == -1 && errno == EACCES ? 0 : 1;
  });
  ASSERT_NE(result, -1) << "cannot run as an unprivileged user";
  EXPECT_EQ(result, 0);
  EXPECT_EQ(readFile(t.path("home/data")), "old\n");
  EXPECT_EQ(namesIn(home), (std::vector<std::string>{"data"}));
}

TEST(FileRewriteTest, AbandonLeavesTheOldFile) {
  forEachTempWay([&] {
    TempDir t;
    writeFile(t.path("data"), "old\n");
    zib::Rewrite r;
    FILE* out = zib::beginRewrite(t.path("data").c_str(), &r);
    ASSERT_NE(out, nullptr);
    std::fputs("half", out);
    zib::abandonRewrite(&r);
    zib::abandonRewrite(&r);
    EXPECT_EQ(readFile(t.path("data")), "old\n");
    EXPECT_EQ(namesIn(t.root()), (std::vector<std::string>{"data"}));
    EXPECT_EQ(zib::commitRewrite(&r), -1) << "an ended rewrite cannot be committed";
  });
}

// How making the unnamed temporary file fails, and what the rewrite does then.
struct UnnamedFailureCase {
  const char* label;
  int error;         // what making the unnamed file fails with, 0 when it is made
  int begins;        // 1 when the rewrite goes on
  std::size_t seen;  // names in the directory while the rewrite is under way
};

TEST(FileRewriteTest, NamedFallBackWhereThereAreNoUnnamedFiles) {
  const UnnamedFailureCase rows[] = {
      {"unnamed files: nothing is seen until the commit", 0, 1, 1},
      // the fall-back: the temporary file is named from the start
      {"file system without unnamed files", EOPNOTSUPP, 1, 2},
      {"kernel that opens the directory instead", EISDIR, 1, 2},
      {"kernel that refuses the flag", EINVAL, 1, 2},
      // a failure a named file would meet as well ends the rewrite
      {"denied access", EACCES, 0, 1},
  };
  for (const UnnamedFailureCase& row : rows) {
    SCOPED_TRACE(row.label);
    TempDir t;
    if (row.error == 0 && !unnamedFilesIn(t.root())) continue;
    UnnamedErrorScope scope(row.error);
    writeFile(t.path("data"), "old\n");
    ASSERT_EQ(chmod(t.path("data").c_str(), 0640), 0);
    zib::Rewrite r;
    FILE* out = zib::beginRewrite(t.path("data").c_str(), &r);
    EXPECT_EQ(out != nullptr, row.begins == 1);
    if (out) {
      std::fputs("new\n", out);
      EXPECT_EQ(namesIn(t.root()).size(), row.seen);
      EXPECT_EQ(zib::commitRewrite(&r), 0);
    } else {
      EXPECT_EQ(errno, row.error);
    }
    EXPECT_EQ(readFile(t.path("data")), row.begins ? "new\n" : "old\n");
    EXPECT_EQ(modeOf(t.path("data")) & 07777, 0640u);
    EXPECT_EQ(namesIn(t.root()), (std::vector<std::string>{"data"}));
  }
}

// Without /proc the unnamed file could not be named at commit, so it is named from the start.
TEST(FileRewriteTest, NamedFallBackWithoutProc) {
  TempDir t;
  writeFile(t.path("data"), "old\n");
  std::string dir = t.root();
  pid_t child = fork();
  if (child == 0) {
    // A mount namespace of its own, so that /proc goes away for this child only.
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        umount2("/proc", MNT_DETACH) != 0)
      _exit(99);
    zib::Rewrite r;
    FILE* out = zib::beginRewrite((dir + "/data").c_str(), &r);
    if (!out) _exit(3);
    std::fputs("new\n", out);
    if (namesIn(dir).size() != 2) _exit(4);
    _exit(zib::commitRewrite(&r) == 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 99) GTEST_SKIP() << "cannot unmount /proc in a mount namespace of its own";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(readFile(t.path("data")), "new\n");
  EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"data"}));
}

// How much the killed process wrote before it was killed.
struct KillCase {
  const char* label;
  int lines;
};

TEST(FileRewriteTest, KilledRewriteLeavesOnlyTheOldFile) {
  const KillCase rows[] = {
      {"killed right after the start", 0},
      {"killed after much was written", 20000},
  };
  for (const KillCase& row : rows) {
    SCOPED_TRACE(row.label);
    TempDir t;
    if (!unnamedFilesIn(t.root())) GTEST_SKIP() << "the temporary directory has no unnamed files";
    writeFile(t.path("data"), "old\n");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    std::string path = t.path("data");
    pid_t child = fork();
    if (child == 0) {
      zib::Rewrite r;
      FILE* out = zib::beginRewrite(path.c_str(), &r);
      for (int i = 0; out && i < row.lines; i++) std::fputs("a line of the new content\n", out);
      char answer = out ? 'r' : 'f';
      if (write(ready[1], &answer, 1) != 1) _exit(2);
      pause();
      _exit(1);
    }
    close(ready[1]);
    char answer = 0;
    EXPECT_EQ(read(ready[0], &answer, 1), 1);
    close(ready[0]);
    EXPECT_EQ(answer, 'r') << "the rewrite did not begin";
    EXPECT_EQ(namesIn(t.root()), (std::vector<std::string>{"data"})) << "while the rewrite is under way";
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(readFile(path), "old\n");
    EXPECT_EQ(namesIn(t.root()), (std::vector<std::string>{"data"}));
  }
}

TEST(FileRewriteTest, DosPathIsMappedOntoTheDrive) {
  DosRulesScope dos;
  ASSERT_EQ(rewrite("c:\\treedata.zib", "c:/\n"), 0);
  EXPECT_EQ(readFile(dos.host('c', "treedata.zib")), "c:/\n");
}

// What openInSharedDir does with the name it is given.
struct SharedCase {
  const char* label;
  std::function<void(const TempDir&)> plant;
  int opens;
};

TEST(FileRewriteTest, SharedDirectoryFiles) {
  const SharedCase rows[] = {
      {"missing file is made", [](const TempDir&) {}, 1},
      {"own regular file is emptied", [](const TempDir& t) { writeFile(t.path("treedata.zib"), "old"); }, 1},
      {"planted link to a file", [](const TempDir& t) { makeLink(t.path("victim"), t.path("treedata.zib")); }, 0},
      {"planted dangling link", [](const TempDir& t) { makeLink(t.path("made"), t.path("treedata.zib")); }, 0},
      {"planted fifo", [](const TempDir& t) { ASSERT_EQ(mkfifo(t.path("treedata.zib").c_str(), 0666), 0); }, 0},
      {"planted hard link",
       [](const TempDir& t) { ASSERT_EQ(link(t.path("victim").c_str(), t.path("treedata.zib").c_str()), 0); }, 0},
      {"directory", [](const TempDir& t) { makeDir(t.path("treedata.zib")); }, 0},
  };
  for (const SharedCase& row : rows) {
    SCOPED_TRACE(row.label);
    TempDir t;
    writeFile(t.path("victim"), "precious");
    row.plant(t);
    FILE* out = zib::openInSharedDir(t.path("treedata.zib").c_str());
    EXPECT_EQ(out != nullptr, row.opens == 1);
    if (out) {
      std::fputs("new", out);
      EXPECT_EQ(std::fclose(out), 0);
      EXPECT_EQ(readFile(t.path("treedata.zib")), "new");
    }
    EXPECT_EQ(readFile(t.path("victim")), "precious");
    EXPECT_EQ(access(t.path("made").c_str(), F_OK), -1);
  }
}

TEST(FileRewriteTest, SharedDirectoryRefusesAnotherUsersFile) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
  TempDir t;
  writeFile(t.path("treedata.zib"), "theirs");
  ASSERT_EQ(chown(t.path("treedata.zib").c_str(), 65534, 65534), 0);
  EXPECT_EQ(zib::openInSharedDir(t.path("treedata.zib").c_str()), nullptr);
  EXPECT_EQ(errno, EPERM);
  EXPECT_EQ(readFile(t.path("treedata.zib")), "theirs");
}

TEST(FileRewriteTest, NewSharedFileFollowsTheUmask) {
  TempDir t;
  mode_t saved = umask(077);
  FILE* out = zib::openInSharedDir(t.path("treedata.zib").c_str());
  umask(saved);
  ASSERT_NE(out, nullptr);
  std::fclose(out);
  EXPECT_EQ(modeOf(t.path("treedata.zib")) & 07777, 0600u);
}

// rewriteFile: what each ending leaves and prints. A rewrite that cannot begin (its directory is a
// regular file) or cannot be completed (its target is a directory) is reported; one its writer leaves
// alone is not.
TEST(FileRewriteTest, RewriteFileReportsEachFailure) {
  struct Row {
    const char* label;
    const char* name;  // in the temporary directory, which holds "data" ("old\n") and "dir/"
    bool replace;      // what the writer answers
    int calls;         // of the writer
    int result;
    const char* data;  // "data" afterwards
    const char* message;  // printed for the full path, "" for none
  };
  const Row rows[] = {
      {"replaced", "data", true, 1, 0, "new\n", ""},
      {"left as it was", "data", false, 1, 1, "old\n", ""},
      {"cannot begin", "data/x", true, 0, -1, "old\n", "Zib: error: Write access to file %s denied.\n"},
      {"cannot be completed", "dir", true, 1, -1, "old\n", "Zib: error: writing file %s failed: Is a directory\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    TempDir t;
    writeFile(t.path("data"), "old\n");
    makeDir(t.path("dir"));
    std::string path = t.path(row.name);
    int calls = 0;
    CaptureStderr();
    int result = zib::rewriteFile(path.c_str(), [&](FILE* out) {
      ++calls;
      std::fputs("new\n", out);
      return row.replace;
    });
    std::string errors = GetCapturedStderr();
    EXPECT_EQ(result, row.result);
    EXPECT_EQ(calls, row.calls);
    EXPECT_EQ(readFile(t.path("data")), row.data);
    EXPECT_EQ(namesIn(t.root()), (std::vector<std::string>{"data", "dir"}));
    char expected[PATH_MAX + 100];
    std::snprintf(expected, sizeof expected, row.message, path.c_str());
    EXPECT_EQ(errors, expected);
  }
}

}  // namespace
