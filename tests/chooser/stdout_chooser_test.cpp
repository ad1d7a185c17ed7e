/*
 * Runs the numbered chooser with standard input read from a temporary file and standard output
 * captured, then compares the exact text and the returned choice. A test types its answer first,
 * starts the capture, calls the chooser, and ends the capture before looking at the text. For a
 * list the result is the number as typed, while for a stack it is the chosen slot, which also
 * becomes the current one. The last test swaps standard output for a pseudo-terminal, because
 * names are printed differently there.
 */
#include "chooser/stdout_chooser.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "support/fixture.h"

namespace zib {
namespace {

// Standard input replaced by a file holding `typed`, and standard output captured, for one test.
class StdoutChooserTest : public testing::Test {
 protected:
  void SetUp() override { std::setlocale(LC_ALL, "C"); }

  // Reopening stdin drops whatever an earlier case left buffered, along with its end-of-file
  // state, so the next read starts at the first byte of the new answer.
  void typeAnswer(const std::string& typed) {
    writeFile(inputPath_, typed);
    ASSERT_NE(std::freopen(inputPath_.c_str(), "r", stdin), nullptr);
  }

  static void captureOutput() { testing::internal::CaptureStdout(); }
  static std::string capturedOutput() {
    // Text still in the stdio buffer has to reach the captured descriptor before the capture ends.
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
  }

 private:
  TempDir dir_;
  // Must stay below dir_: members are initialized in declaration order, and this one calls
  // dir_.path.
  std::string inputPath_ = dir_.path("answer");
};

TEST_F(StdoutChooserTest, ReadNumberFromStdin) {
  // The second read shows how much input the first one consumed. Enter, end of input and text
  // without a number give 0 alike, so a caller cannot tell them apart by the result.
  struct Case {
    const char* name;
    std::string typed;
    int first;   // the first answer read
    int second;  // what a second read finds after it
  };
  // In the long line the first read takes the 5 and 30 blanks, 31 characters in all; the second
  // finds the remaining 5 blanks and the 7. The twenty-digit values exceed even a 64-bit integer,
  // so clamping has to cope with more than a value just past int.
  const Case cases[] = {
      {"a number", "3\n", 3, 0},
      {"just Enter", "\n", 0, 0},
      {"nothing at all", "", 0, 0},
      {"no newline at the end", "2", 2, 0},
      {"digits then letters", "3abc\n", 3, 0},
      {"a blank before", " 3\n", 3, 0},
      {"a plus sign", "+4\n", 4, 0},
      {"negative", "-2\n", -2, 0},
      {"not a number", "abc\n", 0, 0},
      {"only the first line", "5\n6\n", 5, 6},
      // Values past int are clamped instead of overflowing.
      {"too large", "99999999999999999999\n", INT_MAX, 0},
      {"too small", "-99999999999999999999\n", INT_MIN, 0},
      {"largest int", "2147483647\n", INT_MAX, 0},
      // A line longer than 31 characters is read in parts; the rest waits for the next read.
      {"long line", "5" + std::string(35, ' ') + "7\n", 5, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    typeAnswer(c.typed);
    EXPECT_EQ(readNumberFromStdin(), c.first);
    EXPECT_EQ(readNumberFromStdin(), c.second);
  }
}

// The answer counts lines of the sorted output, not the order of the input: with /b/src and /a/src
// given, 2 means /b/src. The perfect flag changes just the wording of the match line.
TEST_F(StdoutChooserTest, ListFormPrintsNumberedSortedEntries) {
  struct Case {
    const char* name;
    std::vector<std::string> entries;
    int perfect;
    const char* typed;
    std::string output;
    int result;
  };
  const char* prompt = "Please choose one (<Enter> to abort): ";
  const Case cases[] = {
      {"two perfect", {"/b/src", "/a/src"}, 1, "2\n",
       std::string("1  /a/src\n2  /b/src\n\nPerfect match for 2 directories.\n") + prompt, 2},
      {"three wild", {"/x/srcs", "/src2", "/m/src1"}, 0, "1\n",
       std::string("1  /m/src1\n2  /src2\n3  /x/srcs\n\nWild match for 3 directories.\n") + prompt,
       1},
      // Answers that choose nothing come back as typed; the caller accepts only 1 to size.
      {"Enter", {"/b", "/a"}, 1, "\n",
       std::string("1  /a\n2  /b\n\nPerfect match for 2 directories.\n") + prompt, 0},
      {"past the end", {"/b", "/a"}, 1, "7\n",
       std::string("1  /a\n2  /b\n\nPerfect match for 2 directories.\n") + prompt, 7},
      {"negative", {"/b", "/a"}, 1, "-2\n",
       std::string("1  /a\n2  /b\n\nPerfect match for 2 directories.\n") + prompt, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nameset* list = namesetOf(c.entries);
    typeAnswer(c.typed);
    captureOutput();
    const int result = displayListStdout(list, nullptr, c.perfect, kStdoutList);
    // The capture ends here, before the checks report anything, so that a failure message goes to
    // the real standard output.
    EXPECT_EQ(capturedOutput(), c.output);
    EXPECT_EQ(result, c.result);
    freeNameset(list, 1);
  }
}

TEST_F(StdoutChooserTest, PrintOnlyReadsNothing) {
  nameset* list = namesetOf({"/c d", "/a", "/b"});
  typeAnswer("2\n");
  captureOutput();
  // Print-only output is sorted too, but has no numbers, match line or prompt, and the result is
  // -1 because nothing was chosen.
  EXPECT_EQ(displayList(list, 1, 0, kStdoutList | kStdoutPrintOnly), -1);
  EXPECT_EQ(capturedOutput(), "/a\n/b\n/c d\n");
  // The typed answer is still there.
  EXPECT_EQ(readNumberFromStdin(), 2);
  freeNameset(list, 1);
}

TEST_F(StdoutChooserTest, DisplayListWithOUsesTheNumberedList) {
  nameset* list = namesetOf({"/z", "/y"});
  typeAnswer("1\n");
  captureOutput();
  // With kStdoutList set, displayList gives the same layout and answer as displayListStdout does
  // when called directly.
  EXPECT_EQ(displayList(list, 0, 1, kStdoutList), 1);
  EXPECT_EQ(capturedOutput(),
            "1  /y\n2  /z\n\nWild match for 2 directories.\n"
            "Please choose one (<Enter> to abort): ");
  freeNameset(list, 1);
}

TEST_F(StdoutChooserTest, UnusableScreenFallsBackToTheNumberedList) {
  // A terminal without cursor addressing, or no terminal at all, cannot show the screen.
  const char* oldTerm = std::getenv("TERM");
  // Copied because setenv may invalidate the string that getenv returned; afterwards oldTerm
  // serves just to tell whether TERM was set.
  const std::string saved = oldTerm != nullptr ? oldTerm : "";
  setenv("TERM", "dumb", 1);
  nameset* list = namesetOf({"/b", "/a"});
  typeAnswer("2\n");
  testing::internal::CaptureStderr();
  captureOutput();
  // No flag asks for the numbered list here, so the screen is tried first, and its failure is
  // reported on standard error before the list appears.
  const int result = displayList(list, 1, 0, 0);
  const std::string output = capturedOutput();
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(result, 2);
  EXPECT_EQ(output,
            "1  /a\n2  /b\n\nPerfect match for 2 directories.\n"
            "Please choose one (<Enter> to abort): ");
  // Searching backwards from position 0 can match only at the start, so this is a prefix test; the
  // rest of the message is left open.
  EXPECT_EQ(errors.rfind("Zib: error: ", 0), 0u) << errors;
  // An unset TERM is removed again instead of being set to an empty string, which would be a
  // different environment for later tests.
  if (oldTerm != nullptr)
    setenv("TERM", saved.c_str(), 1);
  else
    unsetenv("TERM");
  freeNameset(list, 1);
}

TEST_F(StdoutChooserTest, StackFormInRingOrder) {
  std::vector<std::string> dirs;
  for (int slot = 0; slot < 10; ++slot) dirs.push_back("/slot" + std::to_string(slot));
  std::string fullRing;
  for (int line = 1; line <= 10; ++line) {
    char row[32];
    std::snprintf(row, sizeof row, "%2d /slot%d%s\n", line, (line + 3) % 10, line == 10 ? " *" : "");
    fullRing += row;
  }
  const std::string prompt = "\nPlease choose one (<Enter> to abort): ";
  // The result is a slot and not a line number, so answer 1 gives 4 in the full ring. A refused
  // answer gives -1 and leaves current as it was.
  struct Case {
    const char* name;
    int count;
    int lastadded;
    const char* typed;
    std::string output;
    int result;
    int current;  // afterwards
  };
  const Case cases[] = {
      {"answer 1", 10, 3, "1\n", fullRing + prompt, 4, 4},
      {"answer 10", 10, 3, "10\n", fullRing + prompt, 3, 3},
      {"Enter", 10, 3, "\n", fullRing + prompt, -1, 3},
      {"negative", 10, 3, "-2\n", fullRing + prompt, -1, 3},
      {"past the end", 10, 3, "11\n", fullRing + prompt, -1, 3},
      {"end of input", 10, 3, "", fullRing + prompt, -1, 3},
      // Not full: from slot 0.
      {"not full", 3, 2, "1\n", " 1 /slot0\n 2 /slot1\n 3 /slot2\n" + prompt, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZibStack* stack =
        stackOf(10, std::vector<std::string>(dirs.begin(), dirs.begin() + c.count), c.lastadded, 3);
    // Slot 5 holds no entry in the shorter stack, so no printed line carries a star until a choice
    // moves current.
    if (c.count < 10) stack->current = 5;
    typeAnswer(c.typed);
    captureOutput();
    const int result = displayListStdout(nullptr, stack, 0, 0);
    EXPECT_EQ(capturedOutput(), c.output);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(stack->current, c.count < 10 && c.result < 0 ? 5 : c.current);
    freeZibStack(stack, 1);
  }
}

TEST_F(StdoutChooserTest, StackPrintOnlyAndBadRecords) {
  ZibStack* stack = stackOf(4, {"/w", "/x", "/y", "/z"}, 1, 1);
  typeAnswer("1\n");
  captureOutput();
  EXPECT_EQ(displayListStdout(nullptr, stack, 0, kStdoutList | kStdoutPrintOnly), -1);
  // Slot 1 was added last, so the order is 2, 3, 0, 1. Printing alone leaves current unchanged.
  EXPECT_EQ(capturedOutput(), "/y\n/z\n/w\n/x *\n");
  EXPECT_EQ(stack->current, 1);
  freeZibStack(stack, 1);

  struct Case {
    const char* name;
    int maxsize;
    int count;
  };
  const Case cases[] = {
      {"empty", 4, 0},
      {"more entries than room", 2, 3},
      {"no room", 0, 0},
  };
  // These records are refused before any output, so not even the prompt appears, and the result is
  // the same -1 as for a null stack.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZibStack* bad = stackOf(c.maxsize, {}, 0, 0);
    for (int i = 0; i < c.count; ++i) addToZibStackDir(textNew("/d"), bad);
    bad->maxsize = c.maxsize;
    captureOutput();
    EXPECT_EQ(displayListStdout(nullptr, bad, 0, 0), -1);
    EXPECT_EQ(capturedOutput(), "");
    freeZibStack(bad, 1);
  }
  captureOutput();
  EXPECT_EQ(displayListStdout(nullptr, nullptr, 0, 0), -1);
  EXPECT_EQ(capturedOutput(), "");
}

// What `body` printed on standard output while that was a pseudo-terminal (raw, so that the bytes
// arrive unchanged).
std::string outputOnTerminal(const std::function<void()>& body) {
  // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test process.
  // The other side can be opened once grantpt and unlockpt have succeeded.
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    ADD_FAILURE() << "no pseudo-terminal: " << std::strerror(errno);
    return "";
  }
  const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  termios mode{};
  tcgetattr(slave, &mode);
  // Without raw mode the terminal would turn each newline into a carriage return and a newline,
  // and the comparisons would fail.
  cfmakeraw(&mode);
  tcsetattr(slave, TCSANOW, &mode);
  // Flushed before the descriptor changes, so that earlier text does not end up in the terminal;
  // the flush after the body likewise keeps its text out of the restored output.
  std::fflush(stdout);
  const int saved = dup(1);
  dup2(slave, 1);
  // Nothing reads the master side while the body runs, so its output must fit in the terminal's
  // buffer or the write would block.
  body();
  std::fflush(stdout);
  dup2(saved, 1);
  close(saved);
  // The slave side is still open, so a read after the last byte would wait forever; non-blocking,
  // it fails instead and ends the loop.
  fcntl(master, F_SETFL, O_NONBLOCK);
  std::string output;
  char buffer[4096];
  for (ssize_t got; (got = read(master, buffer, sizeof buffer)) > 0;) output.append(buffer, got);
  close(slave);
  close(master);
  return output;
}

// Directory names holding control bytes reach a terminal as '?', so that they cannot recolour it,
// move the cursor or set the window title; any other standard output gets the exact bytes.
TEST_F(StdoutChooserTest, ControlBytesAreHarmlessOnATerminal) {
  struct Case {
    const char* locale;
    std::string entry;
    std::string onTerminal;
  };
  // Some literals are split because a hex escape takes in every hex digit that follows: written
  // together, \x9b and 31m would form one longer escape.
  const Case cases[] = {
      {"C", "/a/esc\x1b[31mRED", "/a/esc?[31mRED"},
      {"C", "/a/\x1b]0;TITLE\x07", "/a/?]0;TITLE?"},
      {"C", "/a/del\x7f tab\t", "/a/del? tab?"},
      {"C", "/a/plain dir", "/a/plain dir"},
      // a C1 control (CSI) in UTF-8, and bytes that are no character, go too; characters stay
      {"C.UTF-8", "/a/\xc2\x9b" "31m caf\xc3\xa9", "/a/?31m caf\xc3\xa9"},
      {"C.UTF-8", "/a/\x9b" "31m", "/a/?31m"},
  };
  for (const Case& c : cases) {
    // PrintToString escapes the control bytes, so a failure message does not send them to the
    // terminal running the tests.
    SCOPED_TRACE(testing::PrintToString(c.entry));
    LocaleScope locale(c.locale);
    nameset* list = namesetOf({c.entry});
    EXPECT_EQ(outputOnTerminal([&] { displayListStdout(list, nullptr, 1, kStdoutList | kStdoutPrintOnly); }),
              c.onTerminal + "\n");
    typeAnswer("\n");
    // The 4 extra characters are the number with its two blanks and the newline, so the comparison
    // stops before the match line and the prompt. For /a/plain dir that is 12 + 4 = 16.
    EXPECT_EQ(outputOnTerminal([&] { displayListStdout(list, nullptr, 1, kStdoutList); }).substr(0, c.onTerminal.size() + 4),
              "1  " + c.onTerminal + "\n");
    ZibStack* stack = stackOf(4, {c.entry}, 0, 0);
    EXPECT_EQ(outputOnTerminal([&] { displayListStdout(nullptr, stack, 0, kStdoutList | kStdoutPrintOnly); }),
              c.onTerminal + " *\n");
    // The capture is not a terminal, so the same two calls must now deliver the names byte for
    // byte.
    captureOutput();
    displayListStdout(list, nullptr, 1, kStdoutList | kStdoutPrintOnly);
    displayListStdout(nullptr, stack, 0, kStdoutList | kStdoutPrintOnly);
    EXPECT_EQ(capturedOutput(), c.entry + "\n" + c.entry + " *\n");
    freeZibStack(stack, 1);
    freeNameset(list, 1);
  }
}

}  // namespace
}  // namespace zib
