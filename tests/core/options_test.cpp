// The argument loop: which flags each option sets, which word an option takes, how the tree-data files,
// exclusions, stack size and go file follow from the words, and which options end the run.
#include "core/options.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/run_state.h"
#include "core/startup.h"
#include "paths/path_rules.h"
#include "support/fixture.h"

using namespace zib;

namespace {

std::string joined(const nameset* list) {
  std::string result;
  for (const std::string& entry : contentsOf(list)) result += (result.empty() ? "" : ",") + entry;
  return "[" + result + "]";
}

const char* nameOf(Next next) {
  switch (next) {
    case Next::goOn: return "goOn";
    case Next::endRun: return "end";
    case Next::fail: return "fail";
  }
  return "?";
}

// What the loop left, in one line: only the fields that differ from a run without arguments.
std::string summary(const RunState& s, Next next, const std::string& home) {
  std::string out = std::string("next=") + nameOf(next);
  auto flag = [&out](const char* name, int value, int initial) {
    if (value != initial) out += std::string(" ") + name + "=" + std::to_string(value);
  };
  if (s.dirArg[0] != '\0') out += std::string(" dir=") + s.dirArg;
  flag("def", s.useDefaultTreeFile, 1);
  flag("act", s.actionDone, 0);
  flag("c", s.directCd, 0);
  flag("v", s.verbose, 0);
  flag("N", s.useNumbers, 0);
  flag("o", s.stdoutMode, 0);
  flag("G", s.goScript, 1);
  flag("i", s.ignoreCase, 1);
  flag("j", s.justGo, 0);
  flag("k", s.keepPaths, 0);
  flag("q", s.quiet, 0);
  flag("w", s.wildOnly, 0);
  flag("g", s.graphics, 0);
  flag("z", s.stack->maxsize, 10);
  if (s.changeDrive) out += std::string(" drive=") + s.driveText;
  if (s.extraTreeFiles->size > 0) out += " f=" + joined(s.extraTreeFiles);
  if (s.relativeTreeFiles->size > 0) out += " n=" + joined(s.relativeTreeFiles);
  if (s.excluded->size > 0) out += " x=" + joined(s.excluded);
  if (std::string(s.goFile) != home + "/zib.go") out += std::string(" go=") + s.goFile;
  if (std::string(s.stackFile) != home + "/stack.zib") out += std::string(" stack=") + s.stackFile;
  return out;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

class Options : public testing::Test {
 protected:
  void SetUp() override {
    setenv("LC_ALL", "C", 1);
    setenv("ZIBHOME", tree.root().c_str(), 1);
    for (const char* name : {"ZIBUSERSHOME", "ZIBBAN", "ZIBEXCLUDE", "ZIBFILTER", "ZIBLOCALEDIR"}) {
      unsetenv(name);
    }
    tree.dirs("proj");
    // Relative names of the go file are taken against the directory the run starts in.
    tree.enter("");
    tree.file("exclusions", "/ex/one\n\n/ex//two/\n");
  }
  void TearDown() override { useLinuxRules(); }

  // Runs the loop over `words` ({H} standing for the home) after a fresh start-up.
  std::string loop(const std::vector<std::string>& words, std::string* out, std::string* errors) {
    RunState* state = new RunState();
    startUp(*state);
    std::vector<std::string> args = {"zib"};
    for (const std::string& word : words) args.push_back(replaced(word, "{H}", tree.root()));
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    CaptureStdout();
    CaptureStderr();
    Next next = runArgumentLoop(*state, static_cast<int>(argv.size()), argv.data());
    *errors = replaced(GetCapturedStderr(), tree.root(), "{H}");
    *out = GetCapturedStdout();
    std::string result = replaced(summary(*state, next, tree.root()), tree.root(), "{H}");
    endRun(*state);
    delete state;
    return result;
  }

  TempDir tree;
};

const std::string kLong = "/" + std::string(1027, 'l');

TEST_F(Options, FlagsAndWords) {
  struct Row {
    std::vector<std::string> words;
    std::string expected;
    std::string errors;
  };
  const std::vector<Row> rows = {
      // the directory name: normalised; a later word replaces an earlier one
      {{"src"}, "next=goOn dir=src", ""},
      {{"a", "b"}, "next=goOn dir=b", ""},
      {{"./x//y/"}, "next=goOn dir=./x/y", ""},
      {{""}, "next=goOn dir=/", ""},
      // options are known by their first two characters; the word after is decided by the whole word
      {{"-lfoo", "bar"}, "next=goOn dir=bar", ""},
      {{"-version"}, "next=goOn v=1", ""},
      {{"--verbose"}, "next=goOn v=1", ""},
      {{"-qx"}, "next=goOn q=1", ""},
      {{"-c"}, "next=goOn c=1", ""},
      {{"-C"}, "next=goOn c=1", ""},
      {{"-N", "-j", "-k", "-w"}, "next=goOn N=1 j=1 k=1 w=1", ""},
      {{"-g"}, "next=goOn g=1", ""},
      {{"-gd"}, "next=goOn g=3", ""},
      {{"-ga", "-K"}, "next=goOn g=13", ""},
      {{"-o"}, "next=goOn o=1", ""},
      {{"-od"}, "next=goOn o=3", ""},
      {{"-GN"}, "next=goOn G=0", ""},
      {{"+i"}, "next=goOn i=0", ""},
      {{"+i", "-i"}, "next=goOn", ""},
      {{"+x", "+foo"}, "next=goOn", ""},
      // every option before a word: one that takes no word leaves it as the name, and an option word longer
      // than its option is read as the option but takes no word
      {{"-a", "w"}, "next=goOn dir=w act=1", ""},
      {{"-aax", "w"}, "next=goOn dir=w act=1", ""},
      {{"-b", "w"}, "next=goOn dir=w act=1", ""},
      {{"-B", "w"}, "next=goOn dir=w act=1", ""},
      {{"-e", "w"}, "next=goOn dir=w act=1", ""},
      {{"-eex", "w"}, "next=goOn dir=w act=1", ""},
      {{"-s", "w"}, "next=goOn dir=w act=1", ""},
      {{"-c", "w"}, "next=goOn dir=w c=1", ""},
      {{"-Cx", "w"}, "next=goOn dir=w c=1", ""},
      {{"-gx", "w"}, "next=goOn dir=w g=1", ""},
      {{"-gdx", "w"}, "next=goOn dir=w g=3", ""},
      {{"-gax", "w"}, "next=goOn dir=w g=5", ""},
      {{"-Kx", "w"}, "next=goOn dir=w g=8", ""},
      {{"-GN", "w"}, "next=goOn dir=w G=0", ""},
      {{"-GNx", "w"}, "next=goOn dir=w G=0", ""},
      {{"-Gx", "w"}, "next=goOn dir=w", ""},
      {{"-i", "w"}, "next=goOn dir=w", ""},
      {{"+ix", "w"}, "next=goOn dir=w i=0", ""},
      {{"-j", "w"}, "next=goOn dir=w j=1", ""},
      {{"-k", "w"}, "next=goOn dir=w k=1", ""},
      {{"-N", "w"}, "next=goOn dir=w N=1", ""},
      {{"-ox", "w"}, "next=goOn dir=w o=1", ""},
      {{"-odx", "w"}, "next=goOn dir=w o=3", ""},
      {{"-q", "w"}, "next=goOn dir=w q=1", ""},
      {{"-v", "w"}, "next=goOn dir=w v=1", ""},
      {{"-w", "w"}, "next=goOn dir=w w=1", ""},
      {{"--verbose", "w"}, "next=goOn dir=w v=1", ""},
      {{"-", "w"}, "next=goOn dir=w", ""},
      {{"-0x", "w"}, "next=goOn dir=w", ""},
      {{"+3", "w"}, "next=goOn dir=w", ""},
      {{"+x", "w"}, "next=goOn dir=w", ""},
      {{"+Sx", "w"}, "next=goOn dir=w act=1", ""},
      {{"+fx", "w"}, "next=goOn dir=w", ""},
      {{"+nx", "w"}, "next=goOn dir=w", ""},
      {{"+ux", "w"}, "next=goOn dir=w", ""},
      {{"-fx", "w"}, "next=goOn dir=w", ""},
      {{"-dx", "w"}, "next=goOn dir=w", ""},
      {{"-nx", "w"}, "next=goOn dir=w", ""},
      {{"-ux", "w"}, "next=goOn dir=w", ""},
      {{"-zx", "w"}, "next=goOn dir=w", ""},
      {{"-Sx", "w"}, "next=goOn dir=w act=1", ""},
      {{"-Ax", "w"}, "next=goOn dir=w act=1", ""},
      {{"-Ex", "w"}, "next=goOn dir=w act=1", ""},
      {{"-mx", "w"}, "next=goOn dir=w act=1", ""},
      {{"-Mx", "w"}, "next=goOn dir=w act=1", ""},
      {{"-rx", "w"}, "next=goOn dir=w act=1", ""},
      {{"-rmtreex", "w"}, "next=goOn dir=w act=1", ""},
      {{"-A", "{H}/proj"}, "next=goOn act=1", ""},
      {{"-m", "{H}/gone", "-r", "{H}/gone"}, "next=goOn act=1", ""},
      // options that do work of their own, at once or with their word (the files lie in the test's home)
      {{"-a"}, "next=goOn act=1", ""},
      {{"-aa"}, "next=goOn act=1", ""},
      {{"-b"}, "next=goOn act=1", ""},
      {{"-B"}, "next=goOn act=1", ""},
      {{"-e"}, "next=goOn act=1", ""},
      {{"-ee"}, "next=goOn act=1", ""},
      {{"-s"}, "next=goOn act=1", ""},
      {{"-S", "{H}/proj"}, "next=goOn act=1", ""},
      {{"-E", "{H}/proj"}, "next=goOn act=1", ""},
      {{"+S", "{H}/proj"}, "next=goOn act=1", ""},
      {{"-m", "{H}/made"}, "next=goOn act=1", ""},
      {{"-M", "{H}/made2"}, "next=goOn act=1", ""},
      {{"-rmtree"}, "next=goOn act=1", ""},
      {{"+S"}, "next=goOn act=1", ""},
      {{"-A"}, "next=goOn act=1", ""},
      {{"-r", "-rm", "x"}, "next=goOn dir=x act=1", ""},
      // tree-data files: -f, -n, -u switch the default file off only when they get their word
      {{"-f"}, "next=goOn", ""},
      {{"-f", "a", "b"}, "next=goOn dir=b def=0 f=[a]", ""},
      {{"-f", "-q", "x"}, "next=goOn dir=x q=1", ""},
      {{"+f", "a//b"}, "next=goOn f=[a//b]", ""},
      {{"-u", "root"}, "next=goOn def=0 f=[//root/treedata.zib]", ""},
      {{"+u", "bob"}, "next=goOn f=[//home/bob/treedata.zib]", ""},
      {{"-n", "{H}//proj/"}, "next=goOn def=0 n=[{H}/proj/rtdata.zib]", ""},
      {{"+n", "/no/such//file"}, "next=goOn n=[/no/such/file]", ""},
      // a relative word names its directory or file from the directory the run starts in
      {{"-n", "proj"}, "next=goOn def=0 n=[{H}/proj/rtdata.zib]", ""},
      {{"+n", "./proj//rtdata.zib"}, "next=goOn n=[{H}/proj/rtdata.zib]", ""},
      {{"+n", "no/file"}, "next=goOn n=[{H}/no/file]", ""},
      {{"-n", "proj/../proj/"}, "next=goOn def=0 n=[{H}/proj/rtdata.zib]", ""},
      // exclusions: "-x" by its first two characters, "-xf" reads a file
      {{"-x", "/a//b/"}, "next=goOn x=[/a/b]", ""},
      {{"-xyz", "/a"}, "next=goOn x=[/a]", ""},
      {{"-xf", "{H}/exclusions"}, "next=goOn x=[/ex/one,/ex/two]", ""},
      {{"-xfoo", "{H}/exclusions"}, "next=goOn x=[/ex/one,/ex/two]", ""},
      {{"-xf", "{H}/missing"}, "next=goOn", "Zib: error: Permission denied to open file {H}/missing\n"},
      // the stack size before the stack is read; a stack move reads it, and -z is ignored afterwards; a word
      // that begins with '-' is an option, not the size
      {{"-z", "3"}, "next=goOn z=3", ""},
      {{"-z", "-2"}, "next=goOn", ""},
      {{"-z", "99999999999"}, "next=goOn z=" + std::to_string(INT_MAX), ""},
      {{"-z", "x"}, "next=goOn z=0", ""},
      {{"-", "-z", "3"}, "next=goOn", ""},
      // the go file; -d changes nothing where there are no drives
      {{"-G", "{H}//go/"}, "next=goOn go={H}/go/zib.go", ""},
      {{"-G", "go//"}, "next=goOn go={H}/go/zib.go", ""},
      {{"-G", "./proj"}, "next=goOn go={H}/proj/zib.go", ""},
      {{"-d", "e"}, "next=goOn", ""},
      // words too long for a path do nothing, after a message
      {{"-x", kLong}, "next=goOn", "Zib: error: The argument of -x is longer than 1027 characters and is ignored.\n"},
      {{"-G", kLong.substr(0, 1021)},
       "next=goOn", "Zib: error: The argument of -G is longer than 1027 characters and is ignored.\n"},
      {{"-G", std::string(1015, 'g')},
       "next=goOn", "Zib: error: The argument of -G is longer than 1027 characters and is ignored.\n"},
      {{"-n", kLong}, "next=goOn def=0",
       "Zib: error: The argument of -n is longer than 1027 characters and is ignored.\n"},
      {{"+n", std::string(1015, 'n')}, "next=goOn",
       "Zib: error: The argument of +n is longer than 1027 characters and is ignored.\n"},
      {{"-x", kLong.substr(0, 1027)}, "next=goOn x=[" + kLong.substr(0, 1027) + "]", ""},
      {{kLong}, "next=end", "Zib: error: The directory name is longer than 1027 characters and is ignored.\n"},
      // a -u name too long ends the run with status 1; what came before keeps its effect
      {{"-q", "-u", std::string(1012, 'u')}, "next=fail def=0 q=1",
       "Zib: error: Value of environment variable ZIBUSERSHOME is too long.\n"},
      {{"-u", std::string(1008, 'u')}, "next=goOn def=0 f=[//home/" + std::string(1008, 'u') + "/treedata.zib]",
       ""},
  };
  for (const Row& row : rows) {
    std::string trace;
    for (const std::string& word : row.words) trace += "[" + word.substr(0, 20) + "]";
    SCOPED_TRACE(trace);
    std::string out, errors;
    EXPECT_EQ(loop(row.words, &out, &errors), row.expected);
    EXPECT_EQ(errors, row.errors);
  }
}

TEST_F(Options, DriveWordsUnderDosRules) {
  tree.dirs("d/proj");
  ASSERT_EQ(useDosDrives(tree), 0);
  // -d puts its word's first character in place of the first character of both names (here the '/' of
  // the home), only before the stack is read.
  const std::string homeTail = tree.root().substr(1);
  struct Row {
    std::vector<std::string> words;
    std::string expected;
  };
  const std::vector<Row> rows = {
      {{"-d", "e"}, "next=goOn go=e" + homeTail + "/zib.go stack=e" + homeTail + "/stack.zib"},
      {{"-", "-d", "e"}, "next=goOn"},
      {{"-d", ""}, "next=goOn"},
      // -d after -G changes the -G name
      {{"-G", "x:go", "-d", "e"}, "next=goOn go=e:/go/zib.go stack=e" + homeTail + "/stack.zib"},
      // -n and +n make the drive of their path current; a directory gets its rtdata.zib
      {{"-n", "d:/proj"}, "next=goOn def=0 drive=d: n=[d:/proj/rtdata.zib]"},
      {{"+n", "D:proj"}, "next=goOn drive=d: n=[d:/proj/rtdata.zib]"},
      {{"+n", "b:/no/file"}, "next=goOn drive=b: n=[b:/no/file]"},
  };
  for (const Row& row : rows) {
    std::string trace;
    for (const std::string& word : row.words) trace += "[" + word + "]";
    SCOPED_TRACE(trace);
    std::string out, errors;
    EXPECT_EQ(loop(row.words, &out, &errors), row.expected);
    EXPECT_EQ(errors, "");
  }
}

TEST_F(Options, WordsThatEndTheRun) {
  struct Row {
    std::vector<std::string> words;
    std::string firstLine;  // of standard output
  };
  const std::vector<Row> rows = {
      {{"-V", "x"}, "zib "},        {{"--version"}, "zib "},      {{"-L"}, "zib "},
      {{"-h", "x"}, "zib  "},       {{"--help"}, "zib  "},        {{"--"}, "zib  "},
      {{"-t"}, "zib  "},            {{"-y"}, "zib  "},            {{"-\x80"}, "zib  "},
      {{"-q", "-Z"}, "zib  "},
      {{"-Vx"}, "zib "},            {{"-Lx"}, "zib "},            {{"--versionx"}, "zib  "},
      {{"--verbosex"}, "zib  "},    {{"-l", "w", "x"}, "Zib: "},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.words[0]);
    tree.file("zib.go", "cd /old\n");
    std::string out, errors;
    std::string result = loop(row.words, &out, &errors);
    EXPECT_EQ(result.substr(0, 8), "next=end");
    EXPECT_EQ(result.find("dir="), std::string::npos);
    EXPECT_EQ(out.substr(0, row.firstLine.size()), row.firstLine);
    EXPECT_EQ(errors, "");
    EXPECT_EQ(readFileOrMissing(tree.path("zib.go")), "\n");
  }
}

TEST_F(Options, EndsWriteNoGoScriptWithGN) {
  tree.file("zib.go", "cd /old\n");
  std::string out, errors;
  EXPECT_EQ(loop({"-GN", "-h"}, &out, &errors), "next=end G=0");
  EXPECT_EQ(readFileOrMissing(tree.path("zib.go")), "cd /old\n");
}

}  // namespace
