// The drive and directory wrappers on Linux and under the simulated DOS drive table.
#include "paths/fs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "support/fixture.h"

using namespace zib;

namespace {

// Turns a null result into the text "(null)", so a failed call shows up as a readable mismatch
// instead of building a string from a null pointer. The text is copied into the returned string
// before the local buffer goes away.
std::string cwd() {
  char buf[1028];
  return zib::zib_getcwd(buf, sizeof buf) ? buf : "(null)";
}

// Without drives the current one reads as -1 and the drive count from setDrive is 0, so choosing
// drive 2 has no effect.
TEST(FsTest, LinuxHasNoDrives) {
  EXPECT_EQ(zib::getDrive(), -1);
  EXPECT_EQ(zib::setDrive(2), 0);
  EXPECT_EQ(zib::getDrive(), -1);
}

// The label goes into the failure trace, because the path itself depends on the temporary
// directory and can be thousands of characters long.
struct IsdirCase {
  const char* label;
  std::string path;
  int expected;
};

TEST(FsTest, IsdirFollowsLinksAndRefusesTheRest) {
  TempDir t;
  makeDir(t.path("dir"));
  writeFile(t.path("file"), "x");
  // The link targets are relative, and the system resolves them from the directory that holds the
  // link, not from the current directory.
  makeLink("dir", t.path("linkToDir"));
  makeLink("file", t.path("linkToFile"));
  makeLink("missing", t.path("dangling"));
  // The rows "." and "dir" are relative, so they need the temporary directory as the current one.
  ASSERT_EQ(chdir(t.root().c_str()), 0);
  const std::vector<IsdirCase> rows = {
      // directories, also through a link
      {"directory", t.path("dir"), 0},
      {"current directory", ".", 0},
      {"relative", "dir", 0},
      {"root", "/", 0},
      {"link to a directory", t.path("linkToDir"), 0},
      // everything else
      {"regular file", t.path("file"), -1},
      {"link to a file", t.path("linkToFile"), -1},
      {"dangling link", t.path("dangling"), -1},
      {"missing", t.path("nothing"), -1},
      {"through a regular file", t.path("file/dir"), -1},
      {"name too long", "/" + std::string(5000, 'a'), -1},
      {"empty", "", -1},
  };
  for (const IsdirCase& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_EQ(zib::zib_isdir(row.path.c_str()), row.expected);
  }
  EXPECT_EQ(zib::zib_isdir(nullptr), -1);
}

TEST(FsTest, IsdirRefusedByPermissionAsUnprivilegedUser) {
  // Root passes directory permission checks, so the refusal can be seen only from a process that
  // gives root up, and only root can do that.
  if (geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
  TempDir t;
  makeDir(t.path("closed"));
  makeDir(t.path("closed/inner"));
  ASSERT_EQ(chmod(t.path("closed").c_str(), 0700), 0);
  // The temporary root is opened to everyone, so that the refusal in the child comes from "closed"
  // with its mode 0700 and not from a directory above it.
  std::filesystem::permissions(t.root(), std::filesystem::perms::all);
  // The user is changed in a child because the change cannot be taken back; the test process stays
  // root for the remaining tests.
  pid_t child = fork();
  if (child == 0) {
    // The group goes first: once the user id is no longer 0, setgid would be refused. Exit status
    // 2 means the change failed, 1 that the directory was still reported, 0 that it was refused.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    // _exit ends the child without running exit handlers or flushing stdio buffers copied from the
    // parent.
    _exit(zib::zib_isdir(t.path("closed/inner").c_str()) == -1 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // Root still sees the directory, which shows that it exists and that permission caused the -1 in
  // the child.
  EXPECT_EQ(zib::zib_isdir(t.path("closed/inner").c_str()), 0);
}

TEST(FsTest, ChdirAndGetcwd) {
  TempDir t;
  makeDir(t.path("a b"));
  makeDir(t.path("a b/c"));
  makeLink("a b", t.path("link"));
  ASSERT_EQ(zib::zib_chdir(t.path("a b").c_str()), 0);
  EXPECT_EQ(cwd(), t.path("a b"));
  ASSERT_EQ(zib::zib_chdir("c"), 0);
  EXPECT_EQ(cwd(), t.path("a b/c"));
  ASSERT_EQ(zib::zib_chdir(".."), 0);
  EXPECT_EQ(cwd(), t.path("a b"));
  // a link is followed; the current directory is where it leads
  ASSERT_EQ(zib::zib_chdir(t.path("link").c_str()), 0);
  EXPECT_EQ(cwd(), t.path("a b"));
  // failures leave the current directory
  EXPECT_NE(zib::zib_chdir(t.path("missing").c_str()), 0);
  EXPECT_NE(zib::zib_chdir(nullptr), 0);
  EXPECT_EQ(cwd(), t.path("a b"));
}

TEST(FsTest, GetcwdThatDoesNotFitLeavesEmptyText) {
  TempDir t;
  ASSERT_EQ(chdir(t.root().c_str()), 0);
  // One byte more than the path length leaves exactly enough room for the terminator; the buffer
  // below is one byte shorter and must fail.
  std::vector<char> exact(t.root().size() + 1, 'x');
  EXPECT_EQ(zib::zib_getcwd(exact.data(), static_cast<int>(exact.size())), exact.data());
  EXPECT_EQ(std::string(exact.data()), t.root());
  std::vector<char> small(t.root().size(), 'x');
  EXPECT_EQ(zib::zib_getcwd(small.data(), static_cast<int>(small.size())), nullptr);
  EXPECT_EQ(small[0], '\0');
  EXPECT_EQ(zib::zib_getcwd(small.data(), 0), nullptr);
  EXPECT_EQ(zib::zib_getcwd(nullptr, 1028), nullptr);
}

TEST(FsTest, MkdirAndRmdir) {
  TempDir t;
  // The mask is fixed so that the resulting mode does not depend on the environment: 0777 without
  // the bits of 022 is 0755. The old mask returns right after the call.
  mode_t oldMask = umask(022);
  EXPECT_EQ(zib::zib_mkdir(t.path("new").c_str(), 0777), 0);
  umask(oldMask);
  struct stat st;
  ASSERT_EQ(stat(t.path("new").c_str(), &st), 0);
  // 07777 strips the file type from st_mode and keeps the permission bits together with the
  // setuid, setgid and sticky bits.
  EXPECT_EQ(st.st_mode & 07777, 0755u);
  // it exists now; parents are not made
  EXPECT_NE(zib::zib_mkdir(t.path("new").c_str(), 0777), 0);
  EXPECT_NE(zib::zib_mkdir(t.path("x/y/z").c_str(), 0777), 0);
  // only an empty directory goes
  writeFile(t.path("new/file"), "x");
  EXPECT_NE(zib::zib_rmdir(t.path("new").c_str()), 0);
  ASSERT_EQ(unlink(t.path("new/file").c_str()), 0);
  EXPECT_EQ(zib::zib_rmdir(t.path("new").c_str()), 0);
  EXPECT_EQ(zib::zib_isdir(t.path("new").c_str()), -1);
  EXPECT_NE(zib::zib_rmdir(t.path("new").c_str()), 0);
}

// The first line of the file that zib_fopen opens for reading, "(null)" when none opens.
std::string firstLine(const char* path) {
  FILE* in = zib::zib_fopen(path, "r");
  if (!in) return "(null)";
  char line[64] = "";
  // An empty file gives an empty text, which stays distinct from the "(null)" of a file that did
  // not open. fgets keeps the newline, so expected lines end in "\n".
  if (!std::fgets(line, sizeof line, in)) line[0] = '\0';
  std::fclose(in);
  return line;
}

struct OpenCase {
  const char* path;
  std::string firstLine;
};

void expectFirstLines(const std::vector<OpenCase>& rows) {
  for (const OpenCase& row : rows) {
    SCOPED_TRACE(row.path);
    EXPECT_EQ(firstLine(row.path), row.firstLine);
  }
}

TEST(FsTest, FopenTakesPathsAsTheyAre) {
  TempDir t;
  writeFile(t.path("data.zib"), "/home/u\n");
  ASSERT_EQ(chdir(t.root().c_str()), 0);
  expectFirstLines({
      {"data.zib", "/home/u\n"},
      {"./data.zib", "/home/u\n"},
      {"missing.zib", "(null)"},
      {"c:/data.zib", "(null)"},
  });
  // Cleared first, so that EINVAL can only come from the call below.
  errno = 0;
  EXPECT_EQ(zib::zib_fopen(nullptr, "r"), nullptr);
  EXPECT_EQ(errno, EINVAL);
}

TEST(FsTest, DosFopenMapsOntoTheDrives) {
  DosRulesScope dos;
  writeFile(dos.host('c', "treedata.zib"), "c:/games\n");
  ASSERT_EQ(mkdir(dos.host('d', "proj").c_str(), 0755), 0);
  writeFile(dos.host('d', "proj/rtdata.zib"), "src\n");
  // This makes d: current with /proj as its directory. Going back to drive 2 keeps that directory,
  // so "d:rtdata.zib" means d:/proj/rtdata.zib, while names without a drive are looked up on c:.
  ASSERT_EQ(zib::zib_chdir("d:/proj"), 0);
  zib::setDrive(2);
  expectFirstLines({
      {"c:/treedata.zib", "c:/games\n"},
      {"C:\\treedata.zib", "c:/games\n"},
      {"/treedata.zib", "c:/games\n"},
      {"treedata.zib", "c:/games\n"},
      {"d:rtdata.zib", "src\n"},
      {"D:/proj/rtdata.zib", "src\n"},
      {"d:/treedata.zib", "(null)"},
      {"q:/treedata.zib", "(null)"},
  });
  // an append goes to the mapped file
  FILE* out = zib::zib_fopen("d:\\proj\\rtdata.zib", "a");
  ASSERT_NE(out, nullptr);
  std::fputs("lib\n", out);
  ASSERT_EQ(std::fclose(out), 0);
  EXPECT_EQ(readFile(dos.host('d', "proj/rtdata.zib")), "src\nlib\n");
}

TEST(FsTest, DosDriveTable) {
  DosRulesScope dos;
  // Drive numbers count from 0 for a:, so 2 is c: and 3 is d:.
  EXPECT_EQ(zib::getDrive(), 2);
  EXPECT_EQ(cwd(), "c:/");
  // setDrive reports the number of drives and selects only one that exists
  EXPECT_EQ(zib::setDrive(3), 4);
  EXPECT_EQ(zib::getDrive(), 3);
  EXPECT_EQ(cwd(), "d:/");
  // The return value is 4 for a refused drive as well, so only getDrive tells whether the
  // selection took place.
  EXPECT_EQ(zib::setDrive(16), 4);
  EXPECT_EQ(zib::getDrive(), 3);
  EXPECT_EQ(zib::setDrive(-1), 4);
  EXPECT_EQ(zib::getDrive(), 3);
  EXPECT_EQ(zib::setDrive(2), 4);
  EXPECT_EQ(zib::getDrive(), 2);
}

TEST(FsTest, DosPathsMapOntoTheDrives) {
  DosRulesScope dos;
  EXPECT_EQ(zib::zib_mkdir("c:/games", 0777), 0);
  EXPECT_EQ(zib::zib_mkdir("\\docs", 0777), 0);
  EXPECT_EQ(zib::zib_mkdir("D:\\src", 0777), 0);
  // Under DOS rules a leading slash means the root of the current drive, so a host path is looked
  // up beneath the directory that stands for c:.
  EXPECT_EQ(zib::zib_isdir(dos.host('c', "games").c_str()), -1) << "host paths are not DOS paths";
  EXPECT_EQ(zib::zib_isdir(dos.host('c', "docs").c_str()), -1);
  struct stat st;
  EXPECT_EQ(stat(dos.host('c', "games").c_str(), &st), 0);
  EXPECT_EQ(stat(dos.host('c', "docs").c_str(), &st), 0);
  EXPECT_EQ(stat(dos.host('d', "src").c_str(), &st), 0);
  EXPECT_EQ(zib::zib_isdir("c:/games"), 0);
  EXPECT_EQ(zib::zib_isdir("C:\\games\\"), 0);
  EXPECT_EQ(zib::zib_isdir("d:/games"), -1);
  EXPECT_EQ(zib::zib_isdir("q:/"), -1);
  EXPECT_EQ(zib::zib_rmdir("c:/docs"), 0);
  EXPECT_EQ(zib::zib_isdir("c:/docs"), -1);
}

TEST(FsTest, DosChdirKeepsACurrentDirectoryPerDrive) {
  DosRulesScope dos;
  ASSERT_EQ(zib::zib_mkdir("c:/games", 0777), 0);
  ASSERT_EQ(zib::zib_mkdir("d:/src", 0777), 0);
  ASSERT_EQ(zib::zib_mkdir("d:/src/lib", 0777), 0);
  ASSERT_EQ(zib::zib_chdir("c:/games"), 0);
  EXPECT_EQ(cwd(), "c:/games");
  // a drive prefix also makes that drive current
  ASSERT_EQ(zib::zib_chdir("D:\\src"), 0);
  EXPECT_EQ(zib::getDrive(), 3);
  EXPECT_EQ(cwd(), "d:/src");
  // each drive keeps its own current directory
  zib::setDrive(2);
  EXPECT_EQ(cwd(), "c:/games");
  EXPECT_EQ(zib::zib_isdir("d:lib"), 0) << "relative to d:'s current directory";
  // A bare "d:" means the current directory of that drive, here d:/src, although c: is the current
  // drive.
  EXPECT_EQ(zib::zib_isdir("d:"), 0);
  ASSERT_EQ(zib::zib_chdir("d:lib"), 0);
  EXPECT_EQ(cwd(), "d:/src/lib");
  ASSERT_EQ(zib::zib_chdir(".."), 0);
  EXPECT_EQ(cwd(), "d:/src");
  ASSERT_EQ(zib::zib_chdir("/"), 0);
  EXPECT_EQ(cwd(), "d:/");
  // ".." at a root and unknown drives are refused, the current directory stays
  EXPECT_NE(zib::zib_chdir(".."), 0);
  EXPECT_NE(zib::zib_chdir("q:/"), 0);
  EXPECT_NE(zib::zib_chdir("d:/missing"), 0);
  // The refused "q:/" must not have switched the drive either, although a valid prefix does.
  EXPECT_EQ(zib::getDrive(), 3);
  EXPECT_EQ(cwd(), "d:/");
}

TEST(FsTest, DosDriveWhoseCurrentDirectoryWentAwayIsAtItsRoot) {
  DosRulesScope dos;
  ASSERT_EQ(zib::zib_mkdir("d:/src", 0777), 0);
  ASSERT_EQ(zib::zib_chdir("d:/src"), 0);
  zib::setDrive(2);
  // The directory is removed on the host while c: is current, so d: still remembers a directory
  // that no longer exists when it is selected again.
  ASSERT_EQ(rmdir(dos.host('d', "src").c_str()), 0);
  zib::setDrive(3);
  EXPECT_EQ(zib::getDrive(), 3);
  EXPECT_EQ(cwd(), "d:/");
}

TEST(FsTest, DosPathTooLongForTheHost) {
  DosRulesScope dos;
  // PATH_MAX counts the terminator, so this many characters exceed the host limit whatever
  // directory the drive maps to.
  std::string tooLong = "c:/" + std::string(PATH_MAX, 'a');
  errno = 0;
  EXPECT_NE(zib::zib_mkdir(tooLong.c_str(), 0777), 0);
  EXPECT_EQ(errno, ENAMETOOLONG);
  EXPECT_EQ(zib::zib_isdir(tooLong.c_str()), -1);
  EXPECT_NE(zib::zib_chdir(tooLong.c_str()), 0);
  EXPECT_EQ(cwd(), "c:/");
}

TEST(FsTest, DosGetcwdThatDoesNotFit) {
  DosRulesScope dos;
  ASSERT_EQ(zib::zib_mkdir("c:/games", 0777), 0);
  ASSERT_EQ(zib::zib_chdir("c:/games"), 0);
  // "c:/games" has 8 characters and needs 9 bytes with its terminator; the 8-byte buffer below is
  // the largest that must fail.
  char exact[9];
  EXPECT_STREQ(zib::zib_getcwd(exact, sizeof exact), "c:/games");
  char small[8] = "xxxxxxx";
  EXPECT_EQ(zib::zib_getcwd(small, sizeof small), nullptr);
  EXPECT_STREQ(small, "");
}

TEST(FsTest, BackToLinuxRules) {
  {
    DosRulesScope dos;
    EXPECT_EQ(zib::getDrive(), 2);
  }
  // The end of the block destroyed the scope object, which brings the Linux rules back: no drive,
  // and host paths are taken as they are again.
  EXPECT_EQ(zib::getDrive(), -1);
  TempDir t;
  ASSERT_EQ(zib::zib_chdir(t.root().c_str()), 0);
  EXPECT_EQ(cwd(), t.root());
}

}  // namespace
