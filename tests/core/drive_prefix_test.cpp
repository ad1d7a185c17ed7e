// The keep-drive rule under the simulated DOS drive table, and on Linux where there are no drives.
#include "core/drive_prefix.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "paths/fs.h"
#include "paths/path_limits.h"
#include "paths/path_rules.h"
#include "support/fixture.h"

using namespace zib;

namespace {

// Exercises the helpers that split, switch and restore drives and directories, using a temporary
// tree whose driveC and driveD directories play C: and D:. The drive rules, the current drive and
// the current directory are shared state outside the fixture, so a table row that needs drives
// installs them afresh and returns to the Linux rules before the next row. TearDown repeats that
// return for a test that leaves early. The remaining checks run on plain Linux paths, where no
// drive exists.
class DrivePrefix : public testing::Test {
 protected:
  void SetUp() override {
    tree.dirs("driveC/games");
    tree.dirs("driveD/src");
  }
  void TearDown() override { useLinuxRules(); }
  // Installs the simulated drives A: to D:, rooted in the directories driveA to driveD of the tree.
  void useDrives() { ASSERT_EQ(useDosDrives(tree, kDriveLetterDirs), 0); }

  TempDir tree;
};

TEST_F(DrivePrefix, StripDrivePrefix) {
  struct Row {
    std::string path;
    int keepDrive;
    std::string after;
  };
  // The expected values follow a cut at the first slash, not a search for a colon: "a/b" becomes
  // "/b", while "c:" has no slash and stays whole.
  const std::vector<Row> rows = {
      {"c:/a/b", 0, "/a/b"}, {"c:/a/b", 1, "c:/a/b"}, {"c:/", 0, "/"},
      {"c:", 0, "c:"},       {"/a", 0, "/a"},         {"a/b", 0, "/b"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path + " keep " + std::to_string(row.keepDrive));
    std::string buffer = row.path;
    stripDrivePrefix(buffer.data(), &row.keepDrive);
    // The call shortens the text in place but cannot change the string's size: "c:/a/b" still
    // counts 6 characters after it became "/a/b". Going through c_str() compares only up to the
    // new terminator.
    EXPECT_EQ(std::string(buffer.c_str()), row.after);
  }
  // A null path must be accepted; returning at all is the whole check.
  int unset = 0;
  stripDrivePrefix(nullptr, &unset);
}

TEST_F(DrivePrefix, SwitchDriveOfPathUnderDosRules) {
  struct Row {
    std::string path;
    int keepDrive;  // -1 stands for a null pointer
    // Drives count from A: as 0, so C: is 2 and D: is 3. A path without a drive yields the current
    // drive, and a drive missing from the table yields -1.
    int result;
    std::string after;
    int changeDrive;
    std::string driveText;
    int driveAfter;
  };
  // A kept prefix changes only the text, as the drive is switched all the same. A bare "d:" turns
  // into "/", unlike in stripDrivePrefix, which leaves it alone.
  const std::vector<Row> rows = {
      {"d:/src", 0, 3, "/src", 1, "d:", 3},
      {"D:/src", 0, 3, "/src", 1, "D:", 3},
      {"d:/src", 1, 3, "d:/src", 1, "d:", 3},
      {"d:/src", -1, 3, "/src", 1, "d:", 3},
      {"d:", 0, 3, "/", 1, "d:", 3},
      // the current drive again still counts as a switch
      {"c:/games", 0, 2, "/games", 1, "c:", 2},
      // no drive: nothing changes
      {"/src", 0, 2, "/src", 0, "--", 2},
      {"src", 0, 2, "src", 0, "--", 2},
      {"d", 0, 2, "d", 0, "--", 2},
      {"1:/x", 0, 2, "1:/x", 0, "--", 2},
      {"ab/c", 0, 2, "ab/c", 0, "--", 2},
      // a drive the table lacks
      {"q:/x", 0, -1, "q:/x", 0, "--", 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path + " keep " + std::to_string(row.keepDrive));
    // Installing the drives again makes C: current, so a row that ended on D: cannot affect the
    // next one.
    useDrives();
    char path[kPathBufferSize];
    std::snprintf(path, sizeof path, "%s", row.path.c_str());
    int changeDrive = 0;
    // Room for a letter, a colon and the terminator. The dashes show whether the call wrote here.
    char driveText[3] = "--";
    int keepDrive = row.keepDrive;
    int result = switchDriveOfPath(path, &changeDrive, driveText, row.keepDrive < 0 ? nullptr : &keepDrive);
    EXPECT_EQ(result, row.result);
    EXPECT_STREQ(path, row.after.c_str());
    EXPECT_EQ(changeDrive, row.changeDrive);
    EXPECT_STREQ(driveText, row.driveText.c_str());
    EXPECT_EQ(getDrive(), row.driveAfter);
    useLinuxRules();
  }
}

// Without drives even "c:/src" is an ordinary name: the result is -1 and the path and both outputs
// keep their values.
TEST_F(DrivePrefix, SwitchDriveOfPathOnLinuxNeverSwitches) {
  for (const char* typed : {"c:/src", "d:", "/src", "x"}) {
    SCOPED_TRACE(typed);
    char path[kPathBufferSize];
    std::snprintf(path, sizeof path, "%s", typed);
    int changeDrive = 0;
    char driveText[3] = "--";
    int keepDrive = 0;
    EXPECT_EQ(switchDriveOfPath(path, &changeDrive, driveText, &keepDrive), -1);
    EXPECT_STREQ(path, typed);
    EXPECT_EQ(changeDrive, 0);
    EXPECT_STREQ(driveText, "--");
  }
}

TEST_F(DrivePrefix, CurrentDirPath) {
  struct Row {
    std::string cwd;
    int keepDrive;
    std::string expected;
  };
  const std::vector<Row> rows = {
      {"c:/games", 0, "/games"}, {"c:/games", 1, "c:/games"}, {"c:/", 0, "/"},
      {"c:/", 1, "c:/"},         {"d:/src", 1, "d:/src"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.cwd + " keep " + std::to_string(row.keepDrive));
    // Each row starts from C:'s root, whatever directory the row before it had entered.
    useDrives();
    ASSERT_EQ(zib_chdir(row.cwd.c_str()), 0);
    char buffer[kPathBufferSize];
    currentDirPath(buffer, kPathBufferSize, &row.keepDrive);
    EXPECT_STREQ(buffer, row.expected.c_str());
    useLinuxRules();
  }
  int keepDrive = 0;
  currentDirPath(nullptr, kPathBufferSize, &keepDrive);
}

TEST_F(DrivePrefix, CurrentDirThatDoesNotFit) {
  tree.enter("driveC/games");
  int keepDrive = 1;
  // Holds 7 characters and the terminator. The part "driveC/games" alone has 12, so the path
  // cannot fit wherever the tree lies.
  char small[8];
  // Filled with a visible byte, so that the empty string found afterwards must have been written
  // by the call.
  std::memset(small, 'x', sizeof small);
  currentDirPath(small, sizeof small, &keepDrive);
  EXPECT_STREQ(small, "");
  char buffer[kPathBufferSize];
  currentDirPath(buffer, kPathBufferSize, &keepDrive);
  EXPECT_EQ(std::string(buffer), tree.path("driveC/games"));

  // readCurrentDir reports the same shortage with -1 and a message, where currentDirPath leaves an
  // empty string. The limit it names is the buffer size less the terminator, 8 - 1 = 7.
  CaptureStderr();
  EXPECT_EQ(readCurrentDir(small, sizeof small), -1);
  EXPECT_EQ(GetCapturedStderr(),
            "Zib: error: The path of the current directory is longer than 7 characters.\n");
  EXPECT_EQ(readCurrentDir(buffer, kPathBufferSize), 0);
  EXPECT_EQ(std::string(buffer), tree.path("driveC/games"));
}

// The path a directory has once the system has changed into it; the current directory and drive
// stay where they were.
TEST_F(DrivePrefix, CanonicalDirPath) {
  tree.link(tree.path("driveD/src"), "driveC/link");
  // Components of 200 characters stay within the usual limit of 255 for one name, so only the
  // length of the whole path, grown by 201 a round, passes 1027.
  const std::string name(200, 'n');
  std::string deep = "driveC/" + name;
  while (tree.path(deep).size() <= 1027) deep += "/" + name;
  tree.dirs(deep);
  struct Row {
    std::string dir;
    int dos;
    int keepDrive;
    int result;
    std::string path;  // "-" for a buffer left untouched
    std::string err;
  };
  // A missing directory gives 1 and no message, a path that is too long gives -1 with one.
  // substr(7) drops "driveC/", because the test stands in that directory.
  const std::vector<Row> rows = {
      {"games/", 0, 0, 0, tree.path("driveC/games"), ""},
      {"link", 0, 0, 0, tree.path("driveD/src"), ""},
      {"missing", 0, 0, 1, "-", ""},
      {deep.substr(7), 0, 0, -1, "-",
       "Zib: error: The path of directory " + deep.substr(7) + " is longer than 1027 characters.\n"},
      {"d:/src", 1, 1, 0, "d:/src", ""},
      {"D:\\src", 1, 0, 0, "/src", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.dir.substr(0, 20));
    // C:'s root is this same directory, so the check of the current directory below holds for rows
    // with and without drives.
    tree.enter("driveC");
    if (row.dos) useDrives();
    char buffer[kPathBufferSize] = "-";
    CaptureStderr();
    EXPECT_EQ(canonicalDirPath(row.dir.c_str(), buffer, &row.keepDrive), row.result);
    EXPECT_EQ(GetCapturedStderr(), row.err);
    EXPECT_EQ(std::string(buffer), row.path);
    if (row.dos) {
      // The drive must be read while the DOS rules are still in force.
      EXPECT_EQ(getDrive(), 2);
      useLinuxRules();
    }
    char cwd[4096];
    EXPECT_EQ(std::string(getcwd(cwd, sizeof cwd)), tree.path("driveC"));
  }
}

// Coming back needs only the right to enter the saved directory, not to read it.
TEST_F(DrivePrefix, SavedDirThatCannotBeRead) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
  chmod(tree.root().c_str(), 0755);
  chmod(tree.path("driveC").c_str(), 0755);
  // Mode 0311 lets other users enter the directory but not list it; the 0755 modes above let them
  // get that far.
  chmod(tree.path("driveC/games").c_str(), 0311);
  tree.enter("driveC/games");
  int status = runInChild(
      [&] {
        SavedDir saved;
        // Moving to "/" first makes the return a real change of directory. Status 1 means that a
        // step failed, 2 that the child ended up elsewhere.
        if (saved.fd < 0 || chdir("/") != 0 || returnToSavedDir(saved) != 0) _exit(1);
        char cwd[4096];
        _exit(getcwd(cwd, sizeof cwd) && tree.path("driveC/games") == cwd ? 0 : 2);
      },
      1);
  EXPECT_EQ(status, 0);
}

}  // namespace
