// The directory stack: ring moves, adding with wrap, the stack file read and written, malformed
// stack files, stack-word counts and the choice of an entry.
#include "core/stack.h"

#include <unistd.h>


#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chooser/stdout_chooser.h"
#include "paths/path_rules.h"
#include "support/fixture.h"

namespace zib {
namespace {

using namespace std::string_literals;

TEST(StackMoves, RingTable) {
  struct Row {
    int current;  // where the stack stands before the move
    char sign;    // '-' moves back (stackPush), '+' forward (stackPop)
    int steps;
    std::string reached;
    int currentAfter;
  };
  const Row rows[] = {
      // Back and forth with wrap, on /d1 /d2 /d3.
      {2, '-', 1, "/d2", 1},
      {1, '-', 1, "/d1", 0},
      {0, '-', 1, "/d3", 2},
      {2, '+', 1, "/d1", 0},
      {0, '+', 2, "/d3", 2},
      // Counts larger than the ring count modulo its entries.
      {2, '-', 5, "/d1", 0},
      {2, '+', 3, "/d3", 2},
      {2, '-', 0, "/d3", 2},
      {2, '-', INT_MAX, "/d2", 1},
      {0, '+', INT_MAX, "/d2", 1},
      // A slot left outside the ring by hand still lands on an entry.
      {-7, '-', 1, "/d2", 1},
      {50, '+', 0, "/d3", 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(1, row.sign) + std::to_string(row.steps) + " from " + std::to_string(row.current));
    ZibStack* stack = stackOf(10, {"/d1", "/d2", "/d3"}, 2, row.current);
    text reached = row.sign == '-' ? stackPush(stack, row.steps) : stackPop(stack, row.steps);
    ASSERT_NE(reached, nullptr);
    EXPECT_EQ(std::string(reached), row.reached);
    EXPECT_EQ(stack->current, row.currentAfter);
    EXPECT_EQ(stack->lastadded, 2);
    freeZibStack(stack, 1);
  }
}

TEST(StackMoves, NothingToReach) {
  ZibStack* empty = stackOf(10, {}, -1, -1);
  EXPECT_EQ(stackPush(empty, 1), nullptr);
  EXPECT_EQ(stackPop(empty, 1), nullptr);
  EXPECT_EQ(stackPush(nullptr, 1), nullptr);
  ZibStack* overfull = stackOf(1, {"/a", "/b"}, 0, 0);
  EXPECT_EQ(stackPop(overfull, 1), nullptr);
  EXPECT_EQ(overfull->current, 0);
  freeZibStack(empty, 1);
  freeZibStack(overfull, 1);
}

TEST(StackAdd, RingRule) {
  struct Row {
    std::vector<std::string> entries;
    int lastadded;
    int current;
    int maxsize;
    std::vector<std::string> expected;
    int slot;
  };
  const Row rows[] = {
      // The first push after a missing file.
      {{}, -1, -1, 10, {"/new"}, 0},
      // After moving back the new entry still follows the newest one.
      {{"/a", "/b", "/c"}, 2, 0, 10, {"/a", "/b", "/c", "/new"}, 3},
      // The 11th push wraps and replaces the oldest entry.
      {{"/0", "/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8", "/9"}, 9, 9, 10,
       {"/new", "/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8", "/9"}, 0},
      {{"/0", "/1", "/2"}, 0, 0, 3, {"/0", "/new", "/2"}, 1},
      // A hand-made slot past the entries never leaves a slot without a text.
      {{"/a"}, 5, 5, 10, {"/a", "/new"}, 1},
      // While slots are free no entry is replaced, wherever lastadded stands (a ring written
      // smaller by -z, a header read as 0 0).
      {{"/a", "/b", "/c"}, 1, 1, 10, {"/a", "/b", "/c", "/new"}, 3},
      {{"/a", "/b", "/c"}, 0, 0, 10, {"/a", "/b", "/c", "/new"}, 3},
      {{"/a", "/b", "/c"}, 1, 1, 4, {"/a", "/b", "/c", "/new"}, 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::PrintToString(row.expected));
    ZibStack* stack = stackOf(row.maxsize, row.entries, row.lastadded, row.current);
    stackAdd(stack, "/new");
    EXPECT_EQ(entriesOf(stack), row.expected);
    EXPECT_EQ(stack->lastadded, row.slot);
    EXPECT_EQ(stack->current, row.slot);
    freeZibStack(stack, 1);
  }
}

// Each file is read without a crash, an entry that does not exist or a cut path; what was read
// is written back as a sound file and reads the same again.
TEST(StackFile, ReadTable) {
  struct Row {
    const char* what;
    std::string content;
    int maxsize;
    int lastadded;
    int current;
    std::vector<std::string> entries;
    std::string error;
  };
  std::string twelve = "2 1\n";
  std::vector<std::string> ten;
  for (int i = 0; i < 12; i++) {
    twelve += "/e" + std::to_string(i) + "\n";
    if (i < 10) ten.push_back("/e" + std::to_string(i));
  }
  const std::string longLine = "/" + std::string(1500, 'x');
  const std::string fullLine = "/" + std::string(1026, 'x');
  const std::string tooLong = "Zib: error: line too long in zib_getline() ( > 1027). Fix: increase DD_MAXPATH.\n";
  const Row rows[] = {
      {"sound file", "1 0\n/a\n/b\n/c\n", 10, 1, 0, {"/a", "/b", "/c"}, ""},
      {"headers past the entries", "7 7\n/a\n/b\n/c\n", 10, 0, 0, {"/a", "/b", "/c"}, ""},
      {"more lines than slots", twelve, 10, 2, 1, ten, ""},
      {"stack size 0", "1 0\n/a\n", 0, -1, -1, {}, ""},
      {"header alone", "1\n", 10, -1, -1, {}, "Zib: Error parsing stack\n"},
      {"empty file", "", 10, -1, -1, {}, "Zib: Error parsing stack\n"},
      {"words for numbers", "x y\n/a\n", 10, -1, -1, {}, "Zib: Error parsing stack\n"},
      {"binary", std::string("\0\x01\xff\x80/a\n", 6), 10, -1, -1, {}, "Zib: Error parsing stack\n"},
      {"overflowing numbers", "99999999999999999999 -99999999999999999999\n/a\n/b\n", 10, 0, 0, {"/a", "/b"}, ""},
      {"negative slots", "-5 -1\n/a\n/b\n", 10, 0, 0, {"/a", "/b"}, ""},
      {"signed numbers", "+1 +0\n/a\n/b\n", 10, 1, 0, {"/a", "/b"}, ""},
      {"header without entries", "3 2\n", 10, -1, -1, {}, ""},
      {"entries that are no absolute path", "1 1\nrelative\n/abs\n~/x\n\n   \n/abs2\n", 10, 1, 1, {"/abs", "/abs2"}, ""},
      {"text after the numbers", "1 2abc\n/a\n", 10, 0, 0, {"/a"}, ""},
      {"carriage returns", "1 0\r\n/a\r\n/b\r\n", 10, 1, 0, {"/a", "/b"}, ""},
      {"numbers on two lines", "1\n0\n/a\n/b\n", 10, 1, 0, {"/a", "/b"}, ""},
      {"overlong entry", "0 0\n" + longLine + "\n/b\n", 10, 0, 0, {"/b"}, tooLong},
      // An entry of 1027 characters fills the reader exactly and is whole: no report.
      {"entry that fills the reader", "1 0\n/a\n" + fullLine + "\r\n/b\n", 10, 1, 0, {"/a", fullLine, "/b"}, ""},
      {"entry that fills the reader at the end", "0 0\n" + fullLine, 10, 0, 0, {fullLine}, ""},
      {"one character more", "0 0\n" + fullLine + "y\n/b\n", 10, 0, 0, {"/b"}, tooLong},
      // The text before a NUL is no entry: it would name another directory.
      {"entry holding a NUL", "1 0\n/a\0b\n/c\n"s, 10, 0, 0, {"/c"}, ""},
      {"entry ending in a NUL", "0 0\n/a\0\n/b\n"s, 10, 0, 0, {"/b"}, ""},
  };
  TempDir tree;
  std::string file = tree.path("stack.zib");
  std::string copy = tree.path("copy.zib");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    tree.file("stack.zib", row.content);
    ZibStack* stack = ZibStackNew(row.maxsize);
    CaptureStderr();
    EXPECT_EQ(stackRead(stack, file.c_str()), 0);
    EXPECT_EQ(GetCapturedStderr(), row.error);
    EXPECT_EQ(stack->lastadded, row.lastadded);
    EXPECT_EQ(stack->current, row.current);
    EXPECT_EQ(entriesOf(stack), row.entries);
    unlink(copy.c_str());
    stackWrite(stack, copy.c_str());
    ZibStack* again = ZibStackNew(row.maxsize);
    CaptureStderr();
    stackRead(again, copy.c_str());
    GetCapturedStderr();
    EXPECT_EQ(entriesOf(again), row.entries);
    EXPECT_EQ(again->lastadded, row.lastadded);
    EXPECT_EQ(again->current, row.current);
    if (row.maxsize <= 0) {
      EXPECT_FALSE(pathExists(copy));
    }
    freeZibStack(stack, 1);
    freeZibStack(again, 1);
  }
}

TEST(StackFile, MissingOrUnreadableIsEmptyAndSilent) {
  TempDir tree;
  tree.dirs("adir");
  for (const std::string& name : {tree.path("missing.zib"), tree.path("adir")}) {
    SCOPED_TRACE(name);
    ZibStack* stack = ZibStackNew(10);
    CaptureStderr();
    stackRead(stack, name.c_str());
    EXPECT_EQ(GetCapturedStderr(), "");
    EXPECT_EQ(stack->lastadded, -1);
    EXPECT_EQ(stack->current, -1);
    EXPECT_EQ(stack->size, 0);
    freeZibStack(stack, 1);
  }
}

TEST(StackFile, WriteTable) {
  struct Row {
    const char* what;
    std::vector<std::string> entries;
    int lastadded;
    int current;
    int maxsize;
    int addFirst;  // 1: stackAdd "/ten" before writing
    std::string expected;
  };
  const std::vector<std::string> ten = {"/0", "/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8", "/9"};
  const Row rows[] = {
      {"the 11th push names slot 0", ten, 9, 9, 10, 1, "0 0\n/ten\n/1\n/2\n/3\n/4\n/5\n/6\n/7\n/8\n/9\n"},
      {"slot order, not age order", {"/a", "/b", "/c"}, 0, 2, 3, 0, "0 2\n/a\n/b\n/c\n"},
      {"no more lines than slots", {"/a", "/b", "/c"}, 1, 0, 2, 0, "1 0\n/a\n/b\n"},
      {"stack size 0 touches nothing", {"/a"}, 0, 0, 0, 0, "kept"},
  };
  TempDir tree;
  std::string file = tree.path("stack.zib");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    tree.file("stack.zib", "kept");
    ZibStack* stack = stackOf(row.maxsize, row.entries, row.lastadded, row.current);
    if (row.addFirst) stackAdd(stack, "/ten");
    EXPECT_EQ(stackWrite(stack, file.c_str()), 0);
    EXPECT_EQ(readFileOrMissing(file), row.expected);
    freeZibStack(stack, 1);
  }
}

// The stack file is read where it was written, on its drive under the DOS rules.
TEST(StackFile, WrittenAndReadOnADrive) {
  TempDir tree;
  ASSERT_EQ(useDosDrives(tree), 0);
  ZibStack* written = stackOf(10, {"c:/a", "d:/b"}, 1, 0);
  EXPECT_EQ(stackWrite(written, "d:/stack.zib"), 0);
  ZibStack* read = ZibStackNew(10);
  stackRead(read, "d:\\stack.zib");
  useLinuxRules();
  EXPECT_EQ(readFileOrMissing(tree.path("d/stack.zib")), "1 0\nc:/a\nd:/b\n");
  EXPECT_EQ(entriesOf(read), (std::vector<std::string>{"c:/a", "d:/b"}));
  EXPECT_EQ(read->lastadded, 1);
  EXPECT_EQ(read->current, 0);
  freeZibStack(written, 1);
  freeZibStack(read, 1);
}

TEST(StackFile, WriteFailureIsReported) {
  TempDir tree;
  tree.file("plain", "x");
  ZibStack* stack = stackOf(10, {"/a"}, 0, 0);
  std::string bad = tree.path("plain/stack.zib");
  CaptureStderr();
  EXPECT_EQ(stackWrite(stack, bad.c_str()), 0);
  EXPECT_EQ(GetCapturedStderr(), "Zib: error: Write access to file " + bad + " denied.\n");
  freeZibStack(stack, 1);
}

// A stack file that can be made but not filled (here a file size limit stands for a full disk) is
// reported with the reason, and the old file stays as it was.
TEST(StackFile, FailedWriteAfterTheOpenIsReported) {
  TempDir tree;
  std::string file = tree.path("stack.zib");
  tree.file("stack.zib", "0 0\n/old\n");
  std::string output = tree.path("output");
  ZibStack* stack = stackOf(10, {"/" + std::string(2000, 'a')}, 0, 0);
  int status = runInChild(
      [&] {
        setenv("LC_ALL", "C", 1);
        limitFileSize(1000);
        stackWrite(stack, file.c_str());
      },
      0, output);
  freeZibStack(stack, 1);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(readFileOrMissing(output), "Zib: error: writing file " + file + " failed: File too large\n");
  EXPECT_EQ(readFileOrMissing(file), "0 0\n/old\n");
}

TEST(StackSteps, Table) {
  struct Row {
    const char* digits;
    int steps;
  };
  const Row rows[] = {
      {"", 1}, {"0", 0}, {"3", 3}, {"12abc", 12}, {"abc", 0},
      {"2147483647", INT_MAX}, {"2147483648", INT_MAX}, {"99999999999999999999999", INT_MAX},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.digits);
    EXPECT_EQ(stackStepsOf(row.digits), row.steps);
  }
}

// Runs displayStack in a child with `answer` on standard input; the child's status is the slot
// chosen plus 1 (0 for -1), its standard output goes to `output`.
int chooseInChild(ZibStack* stack, int stdoutMode, const std::string& answer, const std::string& output) {
  return runInChild([&] {
    int in[2];
    if (pipe(in) != 0) _exit(90);
    if (write(in[1], answer.data(), answer.size()) != static_cast<ssize_t>(answer.size())) _exit(91);
    close(in[1]);
    dup2(in[0], 0);
    if (!std::freopen(output.c_str(), "w", stdout)) _exit(92);
    setenv("TERM", "dumb", 1);
    int slot = displayStack(stack, 0, stdoutMode);
    std::fflush(stdout);
    _exit(slot + 1);
  });
}

TEST(DisplayStack, StandardOutputForms) {
  TempDir tree;
  std::string output = tree.path("out.txt");
  // A full ring of three: the newest in slot 0, so the list starts at slot 1; current is slot 2.
  ZibStack* stack = stackOf(3, {"/new", "/old", "/mid"}, 0, 2);
  struct Row {
    int stdoutMode;
    std::string answer;
    int status;  // chosen slot + 1
    std::string printed;
  };
  const Row rows[] = {
      {kStdoutPrintOnly, "", 0, "/old\n/mid *\n/new\n"},
      {kStdoutList, "3\n", 1, " 1 /old\n 2 /mid *\n 3 /new\n\nPlease choose one (<Enter> to abort): "},
      {kStdoutList, "\n", 0, " 1 /old\n 2 /mid *\n 3 /new\n\nPlease choose one (<Enter> to abort): "},
      {kStdoutList, "4\n", 0, ""},
      // No usable screen: the numbered list instead.
      {0, "1\n", 2, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stdoutMode);
    EXPECT_EQ(chooseInChild(stack, row.stdoutMode, row.answer, output), row.status);
    if (!row.printed.empty()) {
      EXPECT_EQ(readFileOrMissing(output), row.printed);
    }
  }
  freeZibStack(stack, 1);
}

}  // namespace
}  // namespace zib
