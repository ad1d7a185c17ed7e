/*
 * Draws name lists and directory stacks into an off-screen curses pad, then reads the pad back as
 * text and compares it row by row with the expected lines. The fixture starts a curses screen
 * before a test and ends it afterwards, so the printers have a fixed width of 80 columns to work
 * against. A test builds its data with namesetOf or stackOf, calls a printer, checks filledRows,
 * and frees the data itself.
 */
#include "chooser/list_printers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "chooser/terminal.h"
#include "support/fixture.h"

namespace zib {
namespace {

// A curses screen of 80 columns writing to /dev/null, so that pads can be drawn and read back.
class ListPrintersTest : public testing::Test {
 protected:
  void SetUp() override {
    std::setlocale(LC_ALL, "C");
    // newterm takes the screen size from these variables, so they must be set first; /dev/null has
    // no window size to report.
    setenv("COLUMNS", "80", 1);
    setenv("LINES", "25", 1);
    output_ = std::fopen("/dev/null", "w");
    input_ = std::fopen("/dev/null", "r");
    ASSERT_NE(output_, nullptr);
    ASSERT_NE(input_, nullptr);
    screen_ = newterm("xterm", output_, input_);
    ASSERT_NE(screen_, nullptr);
    set_term(screen_);
    ASSERT_EQ(COLS, 80);
    pad_ = newpad(22, COLS);
    ASSERT_NE(pad_, nullptr);
  }
  // This runs even when an assertion in SetUp failed, hence the null checks. The streams are
  // closed last because the screen still uses them in endwin.
  void TearDown() override {
    if (pad_ != nullptr) delwin(pad_);
    if (screen_ != nullptr) {
      endwin();
      delscreen(screen_);
    }
    if (output_ != nullptr) std::fclose(output_);
    if (input_ != nullptr) std::fclose(input_);
    unsetenv("COLUMNS");
    unsetenv("LINES");
  }

  // The pad's rows that hold something, as "row: text" without trailing blanks.
  std::vector<std::string> filledRows() const {
    std::vector<std::string> rows;
    for (int row = 0; row < getmaxy(pad_); ++row) {
      char text[256] = "";
      mvwinnstr(pad_, row, 0, text, static_cast<int>(sizeof text) - 1);
      std::string line = text;
      // For a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole line is
      // erased and the row is left out.
      line.erase(line.find_last_not_of(' ') + 1);
      if (!line.empty()) rows.push_back(std::to_string(row) + ": " + line);
    }
    return rows;
  }

  WINDOW* pad_ = nullptr;

 private:
  FILE* output_ = nullptr;
  FILE* input_ = nullptr;
  SCREEN* screen_ = nullptr;
};

TEST_F(ListPrintersTest, PrintListDrawsLabelsFromTop) {
  nameset* list = namesetOf({"/a", "/b", "/c", "/d", "/e"});
  // Entries 2 to 4 go to rows 19 to 21, and the letters start at a with the first entry drawn.
  printList(pad_, 22, 19, list, 2, 4, 0, 0);
  EXPECT_EQ(filledRows(), (std::vector<std::string>{"19: a /c", "20: b /d", "21: c /e"}));
  werase(pad_);
  // The trailing ones switch to right-aligned numbers and drop the first character of the entries.
  printList(pad_, 22, 0, list, 0, 1, 1, 1);
  EXPECT_EQ(filledRows(), (std::vector<std::string>{"0:  1 a", "1:  2 b"}));
  // Labels count modulo the page size.
  werase(pad_);
  printList(pad_, 2, 0, list, 0, 2, 0, 0);
  EXPECT_EQ(filledRows(), (std::vector<std::string>{"0: a /a", "1: b /b", "2: a /c"}));
  freeNameset(list, 1);
}

TEST_F(ListPrintersTest, PrintListCutsBeforeTheLastColumn) {
  const std::string longEntry(100, 'q');
  nameset* list = namesetOf({longEntry, "/tab\there"});
  printList(pad_, 22, 0, list, 0, 1, 0, 0);
  // The label takes columns 0 and 1 and the text 77 more, ending at column 78; column 79 stays
  // blank.
  EXPECT_EQ(filledRows(),
            (std::vector<std::string>{"0: a " + std::string(77, 'q'), "1: b /tab?here"}));
  freeNameset(list, 1);
}

TEST_F(ListPrintersTest, PrintStackInRingOrderWithTheMark) {
  // The ring is full and slot 1 was added last, so the oldest entry is in slot 2 and the order is
  // 2, 3, 0, 1.
  ZibStack* stack = stackOf(4, {"/s0", "/s1", "/s2", "/s3"}, 1, 1);
  printStack(pad_, 22, 18, stack, 2, 0, 3, 0, 0);
  EXPECT_EQ(filledRows(),
            (std::vector<std::string>{"18: a /s2", "19: b /s3", "20: c /s0", "21: d /s1 *"}));
  freeZibStack(stack, 1);
}

TEST_F(ListPrintersTest, PrintListOrStackClearsFirst) {
  nameset* list = namesetOf({"/a", "/b"});
  ZibStack* stack = stackOf(3, {"/x", "/y"}, 1, 0);
  mvwaddstr(pad_, 5, 0, "old text");
  // With both given, the list is drawn and the stack ignored.
  printListOrStack(pad_, 22, 20, list, stack, 0, 0, 1, 0, 0);
  EXPECT_EQ(filledRows(), (std::vector<std::string>{"20: a /a", "21: b /b"}));
  printListOrStack(pad_, 22, 20, nullptr, stack, 0, 0, 1, 0, 0);
  EXPECT_EQ(filledRows(), (std::vector<std::string>{"20: a /x *", "21: b /y"}));
  printListOrStack(pad_, 22, 20, nullptr, nullptr, 0, 0, 1, 0, 0);
  EXPECT_EQ(filledRows(), std::vector<std::string>{});
  freeNameset(list, 1);
  freeZibStack(stack, 1);
}

TEST_F(ListPrintersTest, LinePrintersLeaveTheLabel) {
  nameset* list = namesetOf({"/first", "/second"});
  ZibStack* stack = stackOf(3, {"/x", "/y"}, 1, 1);
  int letters = 0;
  int numbers = 1;
  mvwaddstr(pad_, 0, 0, "k ");
  printListLine(pad_, list, 1, 0, 1, &letters);
  printStackLine(pad_, stack, 1, 1, 0, &numbers);
  printStackLine(pad_, stack, 0, 2, 0, &letters);
  // Text starts at column 2 beside letters and at column 3 beside numbers, which leaves the k in
  // place.
  EXPECT_EQ(filledRows(), (std::vector<std::string>{"0: k second", "1:    /y *", "2:   /x"}));
  freeNameset(list, 1);
  freeZibStack(stack, 1);
}

TEST_F(ListPrintersTest, ZibMvwaddstrDrawsTheDisplayForm) {
  EXPECT_EQ(zib_mvwaddstr(pad_, 3, 4, "a\nb\x1b" "c"), OK);
  EXPECT_EQ(filledRows(), std::vector<std::string>{"3:     a?b?c"});
  // Row 40 lies outside the 22 rows of the pad, so the cursor move fails.
  EXPECT_EQ(zib_mvwaddstr(pad_, 40, 0, "x"), ERR);
}

}  // namespace
}  // namespace zib
