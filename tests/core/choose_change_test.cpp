// The choosing stage through whole runs (start-up, the argument loop, the choice and the change, as main
// runs them) under the DOS rules with a simulated drive table: a drive that was typed, stored in a
// tree-data file or kept on the stack decides the drive line of every go script of the run.
#include "core/choose_change.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/options.h"
#include "core/run_state.h"
#include "core/startup.h"
#include "paths/path_rules.h"
#include "support/fixture.h"

using namespace zib;

namespace {

struct Outcome {
  std::string out, errors, goScript;
};

class DriveRuns : public testing::Test {
 protected:
  void SetUp() override {
    setenv("LC_ALL", "C", 1);
    for (const char* name : {"ZIBUSERSHOME", "ZIBBAN", "ZIBEXCLUDE", "ZIBFILTER", "ZIBLOCALEDIR", "BASH"}) {
      unsetenv(name);
    }
    home_ = tree.path("home");
    setenv("ZIBHOME", home_.c_str(), 1);
    for (const char* dir : {"a", "b", "c", "d/foo/sub", "home"}) tree.dirs(dir);
    // The home is a host path, read as such; the files rewritten whole and the go script's directory are
    // looked up on the current drive, so every drive a run switches to leads to the same home.
    for (const char* drive : {"a", "b", "c", "d"}) {
      tree.dirs(drive + tree.root());
      tree.link(home_, drive + home_);
    }
    ASSERT_EQ(useDosDrives(tree), 0);
  }
  void TearDown() override { useLinuxRules(); }

  // One run of the program over `words`, as main runs it.
  Outcome run(const std::vector<std::string>& words) {
    std::unique_ptr<RunState> state = std::make_unique<RunState>();
    std::vector<std::string> args = {"zib"};
    args.insert(args.end(), words.begin(), words.end());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    unlink((home_ + "/zib.go").c_str());
    CaptureStdout();
    CaptureStderr();
    Next next = startUp(*state);
    if (next == Next::goOn) next = runArgumentLoop(*state, static_cast<int>(argv.size()), argv.data());
    if (next == Next::goOn) chooseAndChange(*state);
    if (next != Next::fail) endRun(*state);
    Outcome outcome;
    outcome.errors = GetCapturedStderr();
    outcome.out = GetCapturedStdout();
    outcome.goScript = readFileOrMissing(home_ + "/zib.go");
    return outcome;
  }

  TempDir tree;
  std::string home_;
};

std::string noMatch(const std::string& name) {
  return "Zib: No directory found matching " + name + "\nZib: Perhaps you need to rescan the disk or path is banned.\n";
}

TEST_F(DriveRuns, GoScriptsFollowTheDrive) {
  struct Row {
    const char* what;
    std::vector<std::string> words;
    std::string stackBefore;
    Outcome expected;
    std::string stackAfter;  // "" when the stack file must stay as it was
  };
  const std::string treeData = "d:/foo\nd:/foo/sub\nd:/gone\n";
  const std::vector<Row> rows = {
      // a typed drive becomes current and stays in the name (a home is set); the idle script changes drive
      {"typed drive, no match", {"d:nothing"}, "", {"", noMatch("d:/nothing"), "cd d:\n"}, ""},
      {"typed drive, -od", {"-od", "d:foo"}, "", {"d:/foo\n", "", "cd d:\n"}, ""},
      {"no drive typed, -od", {"-od", "foo"}, "", {"d:/foo\n", "", "\n"}, ""},
      // a drive unknown to the table is no drive switch
      {"unknown drive", {"x:foo"}, "", {"", noMatch("x:/foo"), "\n"}, ""},
      // the stored drive of the match is switched to before the change; the directory reached is pushed
      {"stored drive", {"foo"}, "", {"-> d:/foo\n", "", "cd d: ; cd d:/foo\n"}, "0 0\nd:/foo\n"},
      {"bare drive", {"b:"}, "", {"-> b:/\n", "", "cd b: ; cd b:/\n"}, "0 0\nb:/\n"},
      {"-c", {"-c", "d:/foo/sub"}, "", {"-> d:/foo/sub\n", "", "cd d: ; cd d:/foo/sub\n"}, "0 0\nd:/foo/sub\n"},
      // a change that fails ends with the idle script of the drive switched to
      {"vanished directory", {"gone"}, "", {"", "Zib: Cannot change to d:/gone\n", "cd d:\n"}, ""},
      // a stack move: the entry's drive, no change into it first
      {"stack move", {"-"}, "1 1\nd:/foo\nc:/\n", {"-> d:/foo\n", "", "cd d: ; cd d:/foo\n"}, "1 0\nd:/foo\nc:/\n"},
      // the ends inside the argument loop write the empty line, whatever drive a word switched
      {"-n then -h", {"-n", "d:/foo", "-q", "-Q"}, "", {"(usage)", "", "\n"}, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    tree.file("home/treedata.zib", treeData);
    if (row.stackBefore.empty()) {
      unlink(tree.path("home/stack.zib").c_str());
    } else {
      tree.file("home/stack.zib", row.stackBefore);
    }
    Outcome outcome = run(row.words);
    if (row.expected.out != "(usage)") {
      EXPECT_EQ(outcome.out, row.expected.out);
    }
    EXPECT_EQ(outcome.errors, row.expected.errors);
    EXPECT_EQ(outcome.goScript, row.expected.goScript);
    std::string stack = row.stackAfter.empty() ? row.stackBefore : row.stackAfter;
    EXPECT_EQ(readFileOrMissing(tree.path("home/stack.zib")), stack.empty() ? "(missing)" : stack);
  }
}

TEST_F(DriveRuns, FailedChangeDropsAVanishedDirectory) {
  struct Row {
    std::vector<std::string> words;
    std::string treeBefore, treeAfter;
  };
  // A plain file where the directory was counts as gone as well.
  tree.file("d/plain", "");
  const std::vector<Row> rows = {
      {{"gone"}, "d:/foo\nd:/gone\nd:/gone/sub\nd:/goner\n", "d:/foo\nd:/goner\n"},
      {{"plain"}, "d:/foo\nd:/plain\n", "d:/foo\n"},
      {{"-k", "gone"}, "d:/foo\nd:/gone\n", "d:/foo\nd:/gone\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.words.back() + " " + std::to_string(row.words.size()));
    tree.file("home/treedata.zib", row.treeBefore);
    Outcome outcome = run(row.words);
    EXPECT_EQ(outcome.errors, "Zib: Cannot change to d:/" + row.words.back() + "\n");
    EXPECT_EQ(outcome.goScript, "cd d:\n");
    EXPECT_EQ(readFileOrMissing(tree.path("home/treedata.zib")), row.treeAfter);
  }
}

// The tree of all files reads a relative tree-data file on a drive, and its print ends with the idle go
// script of the drive that -n switched to.
TEST_F(DriveRuns, TreeOfAllFilesWithARelativeFileOnADrive) {
  tree.dirs("d/proj/src");
  tree.file("d/proj/rtdata.zib", "\nsrc\n");
  Outcome outcome = run({"-gd", "-n", "d:/proj"});
  EXPECT_EQ(outcome.errors, "");
  EXPECT_NE(outcome.out.find("proj --- src"), std::string::npos) << outcome.out;
  EXPECT_EQ(outcome.goScript, "cd d:\n");
}

}  // namespace
