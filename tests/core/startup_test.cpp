// Start-up of a run: home and data-file names from the environment, the limits of the environment values,
// the lists from the ban file and the environment, and the initial flags.
#include "core/startup.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "build_settings.h"
#include "containers/nameset.h"
#include "core/run_state.h"
#include "paths/path_rules.h"
#include "support/fixture.h"

using namespace zib;

namespace {

using Value = std::optional<std::string>;

void setOrUnset(const char* name, const Value& value) {
  if (value) {
    setenv(name, value->c_str(), 1);
  } else {
    unsetenv(name);
  }
}

class Startup : public testing::Test {
 protected:
  void SetUp() override {
    setenv("LC_ALL", "C", 1);
    for (const char* name : {"ZIBHOME", "HOME", "ZIBUSERSHOME", "ZIBLOCALEDIR", "ZIBBAN", "ZIBEXCLUDE",
                             "ZIBFILTER", "PDC_ORIGINAL_COLORS"}) {
      const char* value = std::getenv(name);
      saved_.push_back({name, value ? Value(value) : std::nullopt});
      unsetenv(name);
    }
  }
  void TearDown() override {
    if (state_) endRun(*state_);
    for (const auto& [name, value] : saved_) setOrUnset(name.c_str(), value);
  }

  // A fresh run state after start-up; what start-up returned and printed on standard error go to
  // `next_` and `errors_`.
  RunState& start() {
    if (state_) endRun(*state_);
    state_ = std::make_unique<RunState>();
    CaptureStderr();
    next_ = startUp(*state_);
    errors_ = GetCapturedStderr();
    return *state_;
  }

  std::vector<std::pair<std::string, Value>> saved_;
  std::unique_ptr<RunState> state_;
  Next next_ = Next::goOn;
  std::string errors_;
};

std::string currentDir() {
  char buffer[4096];
  return getcwd(buffer, sizeof buffer) ? buffer : "";
}

// The directory above the current one, without a trailing '/' (empty when that is the root).
std::string parentDir() {
  std::string dir = currentDir();
  std::size_t slash = dir.rfind('/');
  return slash == 0 ? "" : dir.substr(0, slash);
}

std::string passwordHome() {
  const passwd* entry = getpwuid(getuid());
  return entry && entry->pw_dir ? entry->pw_dir : "";
}

TEST_F(Startup, HomeAndDataFileNames) {
  struct Row {
    const char* what;
    Value zibHome, home;
    std::string homeDir;
    int keepDrive;
    std::string treeFile, goFile, stackFile;
  };
  const std::vector<Row> rows = {
      // ZIBHOME over HOME; the value normalised, the suffixes joined to it
      {"ZIBHOME", "/srv//zib/", "/home/other", "/srv/zib", 1, "/srv/zib/treedata.zib", "/srv/zib/zib.go",
       "/srv/zib/stack.zib"},
      {"HOME alone", std::nullopt, "/home/bob", "/home/bob", 1, "/home/bob/treedata.zib", "/home/bob/zib.go",
       "/home/bob/stack.zib"},
      // an empty value counts as set; normalised it is the root, and the names get a doubled separator
      {"empty ZIBHOME", "", "/home/bob", "/", 1, "//treedata.zib", "//zib.go", "//stack.zib"},
      {"root home", "/", std::nullopt, "/", 1, "//treedata.zib", "//zib.go", "//stack.zib"},
      // a relative home is the one below the directory the run started in, wherever the run goes later
      // (a scan's walk, -m, the change into the chosen directory): every name is made from it absolute
      {"relative ZIBHOME", "rel//h/", std::nullopt, currentDir() + "/rel/h", 1,
       currentDir() + "/rel/h/treedata.zib", currentDir() + "/rel/h/zib.go",
       currentDir() + "/rel/h/stack.zib"},
      {"relative HOME", std::nullopt, "./h", currentDir() + "/h", 1, currentDir() + "/h/treedata.zib",
       currentDir() + "/h/zib.go", currentDir() + "/h/stack.zib"},
      {"the start directory as home", ".", std::nullopt, currentDir(), 1, currentDir() + "/treedata.zib",
       currentDir() + "/zib.go", currentDir() + "/stack.zib"},
      // ".." is resolved where the directory it leads to can be entered; else the name stays as joined,
      // which names the same file
      {"a home up the tree", "../x//h", std::nullopt, parentDir() + "/x/h", 1,
       parentDir() + "/x/h/treedata.zib", parentDir() + "/x/h/zib.go", parentDir() + "/x/h/stack.zib"},
      {"a home below a missing directory", "no/such/../h", std::nullopt, currentDir() + "/no/such/../h", 1,
       currentDir() + "/no/such/../h/treedata.zib", currentDir() + "/no/such/../h/zib.go",
       currentDir() + "/no/such/../h/stack.zib"},
      // neither set: the user's entry in the password database, used as HOME would be
      {"password database", std::nullopt, std::nullopt, passwordHome(), 1, passwordHome() + "/treedata.zib",
       passwordHome() + "/zib.go", passwordHome() + "/stack.zib"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    setOrUnset("ZIBHOME", row.zibHome);
    setOrUnset("HOME", row.home);
    RunState& state = start();
    EXPECT_EQ(next_, Next::goOn);
    EXPECT_EQ(errors_, "");
    EXPECT_EQ(state.homeDir, row.homeDir);
    EXPECT_EQ(state.scanDir, row.homeDir);
    EXPECT_EQ(state.keepDrive, row.keepDrive);
    EXPECT_EQ(state.treeFile, row.treeFile);
    EXPECT_EQ(state.goFile, row.goFile);
    EXPECT_EQ(state.stackFile, row.stackFile);
    EXPECT_EQ(std::string(state.extraFile), row.homeDir == "/" ? "//extra.zib" : row.homeDir + "/extra.zib");
    EXPECT_EQ(std::string(state.banFile), row.homeDir == "/" ? "//ban.zib" : row.homeDir + "/ban.zib");
    EXPECT_EQ(std::string(state.aliasFile), row.homeDir == "/" ? "//alias.zib" : row.homeDir + "/alias.zib");
  }
}

// A user id that the password database does not know, or 0 when none is found.
uid_t unknownUserId() {
  for (uid_t id = 54321; id < 54400; id++) {
    if (getpwuid(id) == nullptr) return id;
  }
  return 0;
}

// Without ZIBHOME, HOME and an entry in the password database the data files lie at the root; where there
// are drives the go script and the stack file lie on drive c:, and other users' homes below //users.
TEST_F(Startup, NoHomeAnywhere) {
  uid_t unknown = unknownUserId();
  if (geteuid() != 0 || unknown == 0) GTEST_SKIP() << "needs root and a user id without a passwd entry";
  struct Row {
    int dosRules;
    std::string expected;
  };
  const std::vector<Row> rows = {
      {0, "home=/ keep=0 scan=/ tree=/treedata.zib extra=/extra.zib ban=/ban.zib alias=/alias.zib go=/zib.go "
          "stack=/stack.zib users=//home"},
      {1, "home=/ keep=0 scan=/ tree=/treedata.zib extra=/extra.zib ban=/ban.zib alias=/alias.zib "
          "go=c:/zib.go stack=c:/stack.zib users=//users"},
  };
  TempDir tree;
  const std::string output = tree.path("output");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.dosRules ? "DOS rules" : "Linux rules");
    int status = runInChild(
        [&] {
          if (row.dosRules && useDosDrives(tree) != 0) _exit(3);
          if (setresgid(unknown, unknown, unknown) != 0 || setresuid(unknown, unknown, unknown) != 0) _exit(4);
          RunState* state = new RunState();
          if (startUp(*state) != Next::goOn) _exit(5);
          std::printf("home=%s keep=%d scan=%s tree=%s extra=%s ban=%s alias=%s go=%s stack=%s users=%s",
                      state->homeDir, state->keepDrive, state->scanDir, state->treeFile, state->extraFile,
                      state->banFile, state->aliasFile, state->goFile, state->stackFile, state->usersHome);
        },
        0, output);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readFileOrMissing(output), row.expected);
  }
}

TEST_F(Startup, LimitsOfEnvironmentValues) {
  const std::string tooLongHome = "Zib: error: Value of environment variable HOME or ZIBHOME is too long.\n";
  const std::string tooLongUsers = "Zib: error: Value of environment variable ZIBUSERSHOME is too long.\n";
  const std::string tooLongLocale = "Zib: error: Value of environment variable ZIBLOCALEDIR is too long.\n";
  struct Row {
    const char* variable;
    int length;  // of a value "/" followed by letters
    Next next;
    std::string errors;
  };
  const std::vector<Row> rows = {
      {"ZIBHOME", 1008, Next::goOn, ""},
      {"ZIBHOME", 1009, Next::fail, tooLongHome},
      {"HOME", 1009, Next::fail, tooLongHome},
      {"ZIBUSERSHOME", 1028, Next::goOn, ""},
      {"ZIBUSERSHOME", 1029, Next::fail, tooLongUsers},
      // too long a catalogue directory is reported, and the run goes on
      {"ZIBLOCALEDIR", 1028, Next::goOn, ""},
      {"ZIBLOCALEDIR", 1029, Next::goOn, tooLongLocale},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.variable) + " of " + std::to_string(row.length));
    for (const char* name : {"ZIBHOME", "HOME", "ZIBUSERSHOME", "ZIBLOCALEDIR"}) unsetenv(name);
    std::string variable = row.variable;
    if (variable != "HOME") setenv("ZIBHOME", "/srv/zib", 1);
    std::string value = "/" + std::string(row.length - 1, 'v');
    setenv(row.variable, value.c_str(), 1);
    RunState& state = start();
    EXPECT_EQ(next_, row.next);
    EXPECT_EQ(errors_, row.errors);
    if (row.next == Next::goOn && variable == "ZIBUSERSHOME") {
      EXPECT_EQ(state.usersHome, value);
    }
    if (row.next == Next::goOn && variable == "ZIBHOME") {
      EXPECT_EQ(state.homeDir, value);
    }
    if (variable == "ZIBLOCALEDIR") {
      EXPECT_EQ(state.localeDir, row.errors.empty() ? value : "");
    }
  }
}

// Relative values of ZIBHOME and HOME are made absolute against the start directory; one whose absolute
// form does not fit is too long, as a value of that length would be.
TEST_F(Startup, RelativeValuesMadeAbsolute) {
  const std::string tooLongHome = "Zib: error: Value of environment variable HOME or ZIBHOME is too long.\n";
  const std::string startDir = currentDir();
  // A relative value whose absolute form has `length` characters.
  auto relativeOf = [&startDir](std::size_t length) {
    return std::string(length - startDir.size() - 1, 'r');
  };
  struct Row {
    const char* variable;
    std::string value;
    Next next;
    std::string errors;
    std::string made;  // homeDir afterwards
  };
  const std::vector<Row> rows = {
      {"ZIBHOME", relativeOf(1008), Next::goOn, "", startDir + "/" + relativeOf(1008)},
      {"ZIBHOME", relativeOf(1009), Next::fail, tooLongHome, ""},
      {"HOME", relativeOf(1009), Next::fail, tooLongHome, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.variable) + " of " + std::to_string(row.value.size()));
    for (const char* name : {"ZIBHOME", "HOME"}) unsetenv(name);
    setenv(row.variable, row.value.c_str(), 1);
    RunState& state = start();
    EXPECT_EQ(next_, row.next);
    EXPECT_EQ(errors_, row.errors);
    if (row.next != Next::goOn) continue;
    EXPECT_EQ(state.homeDir, row.made);
    EXPECT_EQ(state.treeFile, row.made + "/treedata.zib");
  }
}

TEST_F(Startup, UsersHomeAndCatalogueDefaults) {
  struct Row {
    Value usersHome, localeDir;
    std::string expectedUsers, expectedLocale;
  };
  const std::vector<Row> rows = {
      // the defaults are not normalised
      {std::nullopt, std::nullopt, "//home", kDefaultLocaleDir},
      // set values are
      {"//users", "/opt//locale/", "/users", "/opt/locale"},
      {"/srv/homes/", "", "/srv/homes", "/"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.expectedUsers);
    setenv("ZIBHOME", "/srv/zib", 1);
    setOrUnset("ZIBUSERSHOME", row.usersHome);
    setOrUnset("ZIBLOCALEDIR", row.localeDir);
    RunState& state = start();
    EXPECT_EQ(next_, Next::goOn);
    EXPECT_EQ(state.usersHome, row.expectedUsers);
    EXPECT_EQ(state.localeDir, row.expectedLocale);
  }
}

TEST_F(Startup, EnvironmentLists) {
  const std::string entry1026 = "/" + std::string(1025, 'e');
  const std::string entry1025 = "/" + std::string(1024, 'e');
  struct Row {
    const char* what;
    Value value;
    std::vector<std::string> paths, filters;
  };
  const std::vector<Row> rows = {
      {"unset", std::nullopt, {}, {}},
      {"one entry", "src", {"src"}, {"*src*"}},
      // empty entries give nothing; the order of the value stays
      {"empty entries", ";/b//x/;;/a;", {"/b/x", "/a"}, {"*/b/x/*", "*/a*"}},
      {"only separators", ";;;", {}, {}},
      // an entry of more than 1025 characters is skipped silently, its neighbours are kept
      {"long entry", "/a;" + entry1026 + ";/c", {"/a", "/c"}, {"*/a*", "*/c*"}},
      {"longest entry", entry1025, {entry1025}, {"*" + entry1025 + "*"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    nameset* paths = namesetNew();
    nameset* filters = namesetNew();
    addPathsFromEnv(paths, row.value ? row.value->c_str() : nullptr);
    addFiltersFromEnv(filters, row.value ? row.value->c_str() : nullptr);
    EXPECT_EQ(contentsOf(paths), row.paths);
    EXPECT_EQ(contentsOf(filters), row.filters);
    freeNameset(paths, 1);
    freeNameset(filters, 1);
  }
}

TEST_F(Startup, ListsAndFlagsOfANewRun) {
  TempDir tree;
  tree.file("ban.zib", "/banned/one\n\n/banned//two/\n");
  setenv("ZIBHOME", tree.root().c_str(), 1);
  setenv("ZIBBAN", "/env/ban", 1);
  setenv("ZIBEXCLUDE", "/x;/y", 1);
  setenv("ZIBFILTER", "proj", 1);
  RunState& state = start();
  ASSERT_EQ(next_, Next::goOn);
  // the ban file's lines, normalised, then ZIBBAN
  EXPECT_EQ(contentsOf(state.banned), (std::vector<std::string>{"/banned/one", "/banned/two", "/env/ban"}));
  EXPECT_EQ(contentsOf(state.excluded), (std::vector<std::string>{"/x", "/y"}));
  EXPECT_EQ(contentsOf(state.filters), (std::vector<std::string>{"*proj*"}));
  for (nameset* list : {state.perfect, state.wild, state.extraTreeFiles, state.relativeTreeFiles}) {
    EXPECT_EQ(getSizeOfNamesetArray(list), 0);
  }
  EXPECT_EQ(state.stack->maxsize, 10);
  EXPECT_EQ(state.stack->size, 0);
  EXPECT_EQ(state.stackDir, nullptr);
  EXPECT_STREQ(state.dirArg, "");
  EXPECT_STREQ(std::getenv("PDC_ORIGINAL_COLORS"), "1");
  const int flags[] = {state.changeDrive, state.verbose, state.useNumbers, state.stdoutMode, state.useStackDir,
                       state.actionDone, state.quiet, state.directCd, state.stackIsRead, state.wildOnly,
                       state.justGo, state.graphics, state.keepPaths};
  for (int flag : flags) EXPECT_EQ(flag, 0);
  EXPECT_EQ(state.useDefaultTreeFile, 1);
  EXPECT_EQ(state.ignoreCase, 1);
  EXPECT_EQ(state.goScript, 1);
  // a missing ban file is silent
  tree.file("ban.zib", "");
  unlink(tree.path("ban.zib").c_str());
  start();
  EXPECT_EQ(errors_, "");
}

TEST_F(Startup, ColoursVariableIsKeptWhenSet) {
  setenv("ZIBHOME", "/srv/zib", 1);
  setenv("PDC_ORIGINAL_COLORS", "0", 1);
  start();
  EXPECT_STREQ(std::getenv("PDC_ORIGINAL_COLORS"), "0");
}

}  // namespace
