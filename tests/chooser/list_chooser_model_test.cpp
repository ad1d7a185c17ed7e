/*
 * Drives the list chooser's model with terminal key codes and compares what it would draw, and the
 * choice it ends with, against tables of expected values. A typical test builds a fresh model for
 * each table row, feeds it keys through press, then reads rows, status and prompt from
 * listChooserView and the outcome from listChooserResult or, for a stack, listChooserStackSlot.
 * The expected numbers rest on one layout: the list has three rows fewer than the screen, entries
 * stand at its bottom, and the last page opens first, so a page left partly filled is the first
 * one. Results count entries from 1 over the whole list; an abort gives -1.
 */
#include "chooser/list_chooser_model.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "chooser/list_chooser_screen.h"
#include "chooser/stack_ring.h"
#include "chooser/terminal.h"
#include "support/fixture.h"

namespace zib {
namespace {

using Rows = std::vector<std::string>;

// Entries "/dir01", "/dir02", ... in numbered order.
std::vector<std::string> numberedPaths(int count) {
  std::vector<std::string> paths;
  for (int i = 1; i <= count; ++i) {
    char path[16];
    std::snprintf(path, sizeof path, "/dir%02d", i);
    paths.emplace_back(path);
  }
  return paths;
}

// The pointers refer into the strings of `texts`, so that vector must stay alive and unchanged
// while they are used. The tests keep it in a named variable for this reason.
std::vector<const char*> pointersTo(const std::vector<std::string>& texts) {
  std::vector<const char*> pointers;
  for (const std::string& t : texts) pointers.push_back(t.c_str());
  return pointers;
}

// Feeds terminal key codes through the screen's binding table; stops when the choice ends.
// Returns how many keys were taken.
int press(ListChooserModel* model, const std::vector<int>& keys) {
  int taken = 0;
  for (int key : keys) {
    // Counted before the key is fed, so the key that ends the choice is included: "wp" ending at
    // 'p' gives 2.
    ++taken;
    if (listChooserKey(model, listKeyOf(key))) break;
  }
  return taken;
}

// Meant for plain ASCII: where char is signed, a byte above 127 would become a negative key code.
std::vector<int> keysOf(const std::string& typed) { return {typed.begin(), typed.end()}; }

// The list rows that hold something, as "row: text".
Rows filledRows(const ListChooserView& view) {
  // The row number is kept in the text, so a comparison also checks that the entries stand at the
  // bottom of the list and that the rows left out are empty.
  Rows rows;
  for (std::size_t i = 0; i < view.listRows.size(); ++i) {
    if (!view.listRows[i].empty()) rows.push_back(std::to_string(i) + ": " + view.listRows[i]);
  }
  return rows;
}

// The expected rows of a page with letter labels; `firstEntry` counts from 1. pageRows(14, 'a', 1,
// 8) runs from "14: a /dir01" to "21: h /dir08".
Rows pageRows(int firstRow, char firstLabel, int firstEntry, int count) {
  Rows rows;
  for (int i = 0; i < count; ++i) {
    char row[64];
    std::snprintf(row, sizeof row, "%d: %c /dir%02d", firstRow + i, firstLabel + i, firstEntry + i);
    rows.emplace_back(row);
  }
  return rows;
}

class ListChooserModelTest : public testing::Test {
 protected:
  // Starts every test of this fixture in the "C" locale; the tests with UTF-8 names open a second
  // scope for LC_CTYPE inside their body, which ends before this one.
  LocaleScope locale_{"C"};
};

TEST_F(ListChooserModelTest, ThirtyEntriesWithLettersOnTwentyFiveRows) {
  const std::vector<std::string> paths = numberedPaths(30);
  // 25 screen rows leave 22 for the list. Pages are cut from the end, so the last holds entries 9
  // to 30 on rows 0 to 21, and the 8 left over stand on rows 14 to 21 of the first page.
  const Rows lastPage = pageRows(0, 'a', 9, 22);
  const Rows firstPage = pageRows(14, 'a', 1, 8);
  struct Case {
    const char* keys;
    Rows rows;
    const char* status;
  };
  // The page keys stop at both ends: a second 'w' on page 1 and 'z' on page 2 change nothing.
  const Case cases[] = {
      {"", lastPage, " w=up x=down ?=help  Page 2/2 "},
      {"w", firstPage, " w=up x=down ?=help  Page 1/2 "},
      {"ww", firstPage, " w=up x=down ?=help  Page 1/2 "},
      {"wx", lastPage, " w=up x=down ?=help  Page 2/2 "},
      {"wzz", lastPage, " w=up x=down ?=help  Page 2/2 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("keys '") + c.keys + "'");
    // The 1 after the two arguments -1 and 0 selects the "Perfect match" heading; with 0 there the
    // heading reads "Wild match".
    ListChooserModel model = listChooserNew(pointersTo(paths), -1, 0, 1, 0, 25, 80);
    press(&model, keysOf(c.keys));
    const ListChooserView view = listChooserView(model);
    EXPECT_EQ(filledRows(view), c.rows);
    EXPECT_EQ(view.status, c.status);
    // The status text is 30 characters long and ends at the right edge: 80 - 30 = 50. The cursor
    // column 38 below is the length of the prompt.
    EXPECT_EQ(view.statusColumn, 50);
    EXPECT_EQ(view.heading, "Perfect match for 30 directories.");
    EXPECT_EQ(view.input, "Please choose one (<Enter> to abort): ");
    EXPECT_EQ(view.cursorColumn, 38);
    EXPECT_EQ(model.done, 0);
  }
}

TEST_F(ListChooserModelTest, KeysEndTheChoiceWithAResult) {
  const std::vector<std::string> paths = numberedPaths(30);
  struct Case {
    const char* name;
    int useNumbers;
    std::vector<int> keys;
    int keysTaken;  // the key that ended the choice
    int result;
  };
  // Eight entries come before the last page, so 'a' there gives 8 + 1 = 9 and 'c' gives 8 + 3 =
  // 11. On the first page nothing comes before, so 'p', the 16th letter, gives 16 although only 8
  // entries are shown. The digit rows leave useNumbers at 0: typed digits count in letter mode
  // too.
  const Case cases[] = {
      // Letters: the page's first position plus the letter's number, also past the page.
      {"p on the first page", 0, keysOf("wp"), 2, 16},
      {"a on the last page", 0, keysOf("a"), 1, 9},
      {"v on the last page", 0, keysOf("v"), 1, 30},
      {"letters in number mode", 1, keysOf("b"), 1, 10},
      // Keys that are no letter a to v only set the pending result; Enter then aborts.
      {"y waits", 0, {'y', 13}, 2, -1},
      {"F2 waits", 0, {KEY_F(2), 'c'}, 2, 11},
      // The abort keys, a lost terminal and Enter give -1.
      {"Enter", 0, {13}, 1, -1},
      {"keypad Enter", 0, {KEY_ENTER}, 1, -1},
      {"Esc", 0, {27}, 1, -1},
      {"Ctrl-C", 0, {3}, 1, -1},
      {"lost terminal", 0, {ERR}, 1, -1},
      // Typed digits decide over Enter and over a letter; an abort key discards them.
      {"digit then Enter", 0, {'1', 13}, 2, 9},
      {"digit then letter", 0, {'1', 'c'}, 2, 9},
      {"digit then Esc", 0, {'1', 27}, 2, -1},
      {"erased digit", 0, {'1', KEY_BACKSPACE, '3'}, 3, 11},
      {"erased with DEL", 0, {'2', 127, '9'}, 3, 17},
      {"erase without digits", 0, {8, 'b'}, 2, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListChooserModel model = listChooserNew(pointersTo(paths), -1, 0, 0, c.useNumbers, 25, 80);
    // In each row the count equals the number of keys, so a key that ended the choice too early
    // would show as a smaller count. A choice that never ended would give the same count, which is
    // why `done` is checked as well.
    EXPECT_EQ(press(&model, c.keys), c.keysTaken);
    EXPECT_EQ(model.done, 1);
    EXPECT_EQ(listChooserResult(model), c.result);
  }
}

TEST_F(ListChooserModelTest, DigitsCompleteWhenNoLongerNumberCanFollow) {
  struct Case {
    const char* name;
    int entries;
    int rows;
    const char* keysBefore;  // page keys first
    const char* digits;
    int done;
    // In the rows that wait, the 0 is only a filler and is not compared.
    int result;  // when done
  };
  // A typed number from 1 up waits while ten times it is still on the page: on 22 entries 1 and 2
  // wait (10 and 20 fit), but 3 completes because 30 does not. The entries of earlier pages are
  // then added, so 12 gives 8 + 12 = 20. The number is not held to the page, so 25 gives 33 in a
  // list of 30. A 0 completes at once on the page of 8.
  const Case cases[] = {
      // 30 entries with numbers on 25 rows: pages of 8 and 22 entries, the page of 22 shown first.
      {"3 on 22", 30, 25, "", "3", 1, 8 + 3},
      {"1 on 22 waits", 30, 25, "", "1", 0, 0},
      {"2 on 22 waits", 30, 25, "", "2", 0, 0},
      {"12 on 22", 30, 25, "", "12", 1, 8 + 12},
      {"25 on 22 (past the list)", 30, 25, "", "25", 1, 33},
      {"9 on 8", 30, 25, "w", "9", 1, 9},
      {"1 on 8", 30, 25, "w", "1", 1, 1},
      {"0 on 8", 30, 25, "w", "0", 1, 0},
      // One page of 30 (33 rows): 3 waits for 30, 4 completes.
      {"3 on 30 waits", 30, 33, "", "3", 0, 0},
      {"4 on 30", 30, 33, "", "4", 1, 4},
      {"30 on 30", 30, 33, "", "30", 1, 30},
      // The bounds of the rule: pages of 10, 19 and 20 entries.
      {"1 on 10 waits", 10, 25, "", "1", 0, 0},
      {"2 on 10", 10, 25, "", "2", 1, 2},
      {"2 on 19", 19, 25, "", "2", 1, 2},
      {"2 on 20 waits", 20, 25, "", "2", 0, 0},
      {"3 on 20", 20, 25, "", "3", 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> paths = numberedPaths(c.entries);
    ListChooserModel model = listChooserNew(pointersTo(paths), -1, 0, 0, 1, c.rows, 80);
    // Page keys are kept apart from the digits because the prompt is expected to repeat only the
    // digits.
    press(&model, keysOf(c.keysBefore));
    press(&model, keysOf(c.digits));
    EXPECT_EQ(model.done, c.done);
    const ListChooserView view = listChooserView(model);
    // The digits stay visible after the one that completes the number, with the cursor right
    // behind them.
    EXPECT_EQ(view.input, std::string("Please choose one (<Enter> to abort): ") + c.digits);
    EXPECT_EQ(view.cursorColumn, 38 + static_cast<int>(std::string(c.digits).size()));
    if (c.done) {
      EXPECT_EQ(listChooserResult(model), c.result);
    }
  }
}

TEST_F(ListChooserModelTest, NumberLabels) {
  const std::vector<std::string> paths = numberedPaths(12);
  ListChooserModel model = listChooserNew(pointersTo(paths), -1, 0, 0, 1, 25, 80);
  const ListChooserView view = listChooserView(model);
  // Twelve entries on 22 list rows start at row 22 - 12 = 10. Numbers are padded to two columns,
  // so the paths line up under each other.
  EXPECT_EQ(view.listRows[10], " 1 /dir01");
  EXPECT_EQ(view.listRows[21], "12 /dir12");
  EXPECT_EQ(view.status, " w=up x=down ?=help  Page 1/1 ");
}

TEST_F(ListChooserModelTest, FourRowsShowOneEntryAndOnlyAEnds) {
  const std::vector<std::string> paths = numberedPaths(3);
  // Four screen rows leave a single list row, so each entry is a page of its own.
  ListChooserModel model = listChooserNew(pointersTo(paths), -1, 0, 0, 0, 4, 80);
  EXPECT_EQ(filledRows(listChooserView(model)), Rows{"0: a /dir03"});
  EXPECT_EQ(listChooserView(model).status, " w=up x=down ?=help  Page 3/3 ");
  // On a page of one entry the letters b, c and v do not end the choice, unlike 'p' on the page of
  // 8 above. All four keys are taken, and 'w' moves up to /dir02.
  EXPECT_EQ(press(&model, keysOf("bcvw")), 4);
  EXPECT_EQ(model.done, 0);
  EXPECT_EQ(filledRows(listChooserView(model)), Rows{"0: a /dir02"});
  press(&model, keysOf("a"));
  EXPECT_EQ(model.done, 1);
  // One entry comes before page 2, so 'a' gives 1 + 1 = 2.
  EXPECT_EQ(listChooserResult(model), 2);
}

TEST_F(ListChooserModelTest, HelpPageNeedsTwentyRows) {
  // Twelve entries, so that a typed 1 waits for a second digit.
  const std::vector<std::string> paths = numberedPaths(12);
  // Twenty screen rows leave 17 for the list, so twelve entries begin at row 17 - 12 = 5.
  const Rows page = pageRows(5, 'a', 1, 12);
  Rows scrolled = page;
  // The first '/' in a row is where its path begins. Dropping it gives the row at offset 1, since
  // KEY_RIGHT both leaves the help and scrolls by one.
  for (std::string& row : scrolled) row.erase(row.find('/'), 1);
  // Row 10 is blank on the help page, and filledRows skips it, hence the step from 9 to 11.
  const Rows fullHelp = {
      "0: w or <Up>         Page Up.",
      "1: x or z or <Down>  Page Down.",
      "2: , or <Left>       Scroll 1 left.",
      "3: . or <Right>      Scroll 1 right.",
      "4: < or [            Scroll 10 left.",
      "5: > or ]            Scroll 10 right.",
      "6: CTRL-a or <HOME>  Scroll to beginning.",
      "7: CTRL-e or <END>   Scroll to end.",
      "8: CTRL-c or <Esc>   Abort.",
      "9: <Enter>           Abort.",
      "11: Type w or x to quit help.",
  };
  struct Case {
    const char* name;
    int rows;
    std::vector<int> keys;
    Rows rows_shown;
  };
  const Case cases[] = {
      {"19 rows", 19, {'?'}, {"0: Screenheight must be > 20 for help."}},
      {"20 rows", 20, {'?'}, fullHelp},
      {"F1", 20, {KEY_F(1)}, fullHelp},
      // A digit or an unbound key leaves the help standing; page and sideways keys leave it.
      {"digit", 20, {'?', '1'}, fullHelp},
      {"other key", 20, {'?', 'y'}, fullHelp},
      {"w", 20, {'?', 'w'}, page},
      {"x", 20, {'?', 'x'}, page},
      {"right", 20, {'?', KEY_RIGHT}, scrolled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListChooserModel model = listChooserNew(pointersTo(paths), -1, 0, 0, 0, c.rows, 80);
    press(&model, c.keys);
    EXPECT_EQ(filledRows(listChooserView(model)), c.rows_shown);
    EXPECT_EQ(model.done, 0);
  }
}

TEST_F(ListChooserModelTest, SidewaysOffsetOfALongEntry) {
  // Exactly 100 characters: the '/', ten digits and 89 times 'x'. The digits make a shift of the
  // text visible, which a run of equal characters would hide.
  const std::string hundred = "/" + std::string(99, 'x').replace(0, 10, "0123456789");
  const std::vector<std::string> paths = {hundred, "/short"};
  struct Case {
    const char* name;
    std::vector<int> keys;
    int offset;
  };
  // Parentheses matter here: they give eleven copies of '>', while braces would give a vector of
  // the two numbers 11 and '>'.
  const std::vector<int> right11(11, '>');
  const Case cases[] = {
      {"start", {}, 0},
      {"> 11 times stops at maxLen", right11, 100},
      {"] and [", {']', ']', '['}, 10},
      {"Right and Left", {KEY_RIGHT, '.', KEY_RIGHT, ','}, 2},
      {"not below 0", {',', KEY_LEFT, '<'}, 0},
      {"End", {KEY_END}, 60},
      {"Ctrl-E", {5}, 60},
      {"Home", {'>', '>', KEY_HOME}, 0},
      {"Ctrl-A", {'>', 1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListChooserModel model = listChooserNew(pointersTo(paths), -1, 0, 0, 0, 25, 80);
    press(&model, c.keys);
    EXPECT_EQ(model.offset, c.offset);
    const ListChooserView view = listChooserView(model);
    // With 80 columns, 2 go to the label and the last stays free, which leaves 77 for the text. At
    // offset 100 substr starts at the very end and gives an empty text, so only the label "a "
    // remains.
    const std::string expected =
        "a " + hundred.substr(static_cast<std::size_t>(std::min(c.offset, 100)), 77);
    EXPECT_EQ(view.listRows[20], expected);
  }
}

TEST_F(ListChooserModelTest, EntryRowsAreCutBeforeTheLastColumn) {
  struct Case {
    int length;
    int useNumbers;
    int marked;
    std::string expected;
  };
  const auto path = [](int length) { return std::string(static_cast<std::size_t>(length), 'p'); };
  // A number label takes 3 columns instead of 2, so each limit moves down by one: the mark fits at
  // length 73 (3 + 73 + 2 = 78 < 79) but not at 74, where the sum is 79.
  const Case cases[] = {
      // The mark fits when 2 + length + 2 < 79.
      {74, 0, 1, "a " + path(74) + " *"},
      {75, 0, 1, "a " + path(75)},
      {74, 0, 0, "a " + path(74)},
      // Text ends at column 78: 77 characters with letters, 76 with numbers.
      {77, 0, 0, "a " + path(77)},
      {78, 0, 0, "a " + path(77)},
      {100, 0, 1, "a " + path(77)},
      {73, 1, 1, " 1 " + path(73) + " *"},
      {74, 1, 1, " 1 " + path(74)},
      {80, 1, 0, " 1 " + path(76)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.length) + (c.useNumbers ? " numbers" : " letters"));
    const std::string entry = path(c.length);
    EXPECT_EQ(entryRow(entry.c_str(), 0, c.useNumbers, 0, 80, c.marked), c.expected);
  }
  // A null entry draws only its label (and a mark).
  EXPECT_EQ(entryRow(nullptr, 1, 0, 0, 80, 1), "b  *");
  // Position -1 draws no label at all, even with numbers switched on.
  EXPECT_EQ(entryRow("/x", -1, 1, 0, 80, 0), "/x");
}

TEST_F(ListChooserModelTest, EntriesAreDrawnInTheirDisplayForm) {
  // The names below are UTF-8, so their bytes can only be read as characters, and their widths
  // known, under a UTF-8 LC_CTYPE.
  LocaleScope utf8("C.UTF-8", LC_CTYPE);
  const std::string wide = "/\xe6\x97\xa5\xe6\x9c\xac";  // two characters of two columns
  const std::vector<std::string> paths = {"/caf\xc3\xa9", "/new\nline", wide};
  // Seven columns leave four for the text: "/caf", "/new", and "/" with one wide character.
  ListChooserModel model = listChooserNew(pointersTo(paths), -1, 0, 0, 0, 25, 7);
  const ListChooserView view = listChooserView(model);
  EXPECT_EQ(view.listRows[19], "a /caf");
  EXPECT_EQ(view.listRows[20], "b /new");
  // '/' and one wide character take 3 of the 4 columns; the second would need 5 and is left out
  // whole.
  EXPECT_EQ(view.listRows[21], "c /\xe6\x97\xa5");
  // At 80 columns the names fit, so the newline shows up as the '?' drawn in its place.
  model = listChooserNew(pointersTo(paths), -1, 0, 0, 0, 25, 80);
  EXPECT_EQ(listChooserView(model).listRows[20], "b /new?line");
  EXPECT_EQ(listChooserView(model).listRows[19], "a /caf\xc3\xa9");
}

// A two-column character cut by the sideways offset shows as a blank in the column it leaves, so the
// rest of the entry stands where it would stand unscrolled, at every offset across one character.
TEST_F(ListChooserModelTest, WideCharacterCutByTheOffsetShowsAsABlank) {
  LocaleScope utf8("C.UTF-8", LC_CTYPE);
  const std::string sun = "\xe6\x97\xa5";
  const auto suns = [&](int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += sun;
    return out;
  };
  const std::string entry = "/" + suns(3) + "/x";  // '/' at 0, the characters at 1, 3, 5, '/' at 7
  struct Case {
    int offset;
    int marked;
    std::string expected;
  };
  // Even offsets from 2 to 6 fall on the second column of a character and give one blank; odd ones
  // from 1 to 5 start exactly on a character. At offset 2 the first is cut, so a blank and two
  // characters remain before "/x".
  const Case cases[] = {
      {0, 0, "/" + suns(3) + "/x"},
      {1, 0, suns(3) + "/x"},
      {2, 0, " " + suns(2) + "/x"},
      {3, 0, suns(2) + "/x"},
      {4, 0, " " + sun + "/x"},
      {5, 0, sun + "/x"},
      {6, 0, " /x"},
      {7, 0, "/x"},
      // the blank counts as drawn where the stack's mark has to fit
      {2, 1, " " + suns(2) + "/x *"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("offset " + std::to_string(c.offset));
    EXPECT_EQ(entryText(entry.c_str(), 0, c.offset, 80, c.marked), c.expected);
  }
  // On a screen whose text area ends inside a character, the one cut there is left out.
  const std::vector<std::string> paths = {"/" + suns(50), "/b"};
  ListChooserModel model = listChooserNew(pointersTo(paths), -1, 0, 0, 0, 25, 80);
  // The text area has 77 columns. Offsets 1 and 3 start on a character, so 38 of them fill 76
  // columns and a 39th would need 78. At offset 2 the blank takes one column and 38 characters
  // fill the rest exactly.
  for (int offset = 1; offset <= 3; ++offset) {
    SCOPED_TRACE("long entry, offset " + std::to_string(offset));
    model.offset = offset;
    EXPECT_EQ(listChooserView(model).listRows[20],
              std::string("a ") + (offset == 2 ? " " : "") + suns(38));
  }
}

TEST_F(ListChooserModelTest, StackInRingOrderWithItsMark) {
  std::vector<std::string> dirs;
  for (int slot = 0; slot < 10; ++slot) dirs.push_back("/slot" + std::to_string(slot));
  struct Case {
    const char* name;
    int maxsize;
    int count;
    int lastadded;
    int current;
    std::vector<int> keys;
    Rows rows;
    int slot;
  };
  // In a full ring the list begins at the slot after `lastadded`: with 3 that is slot 4, and entry
  // n stands for slot (4 + n - 1) mod 10. So 'j', the tenth, gives 13 mod 10 = 3, as does the
  // typed number 10. 'k' would be an eleventh entry and gives -1, the same as an abort. The " *"
  // stands on the entry whose slot is `current`.
  const Case cases[] = {
      {"full ring, a", 10, 10, 3, 3, {'a'},
       {"12: a /slot4", "13: b /slot5", "14: c /slot6", "15: d /slot7", "16: e /slot8",
        "17: f /slot9", "18: g /slot0", "19: h /slot1", "20: i /slot2", "21: j /slot3 *"},
       4},
      {"full ring, j", 10, 10, 3, 3, {'j'}, {}, 3},
      {"full ring, 1 0 in numbers", 10, 10, 3, 0, {'1', '0'}, {}, 3},
      {"past the entries", 10, 10, 3, 3, {'k'}, {}, -1},
      {"abort", 10, 10, 3, 3, {27}, {}, -1},
      // A ring that is not full is shown from slot 0.
      {"not full", 10, 3, 2, 1, {'b'}, {"19: a /slot0", "20: b /slot1 *", "21: c /slot2"}, 1},
      // lastadded at the end of a full ring starts at slot 0 again (no slot 10).
      {"full, last slot added", 3, 3, 2, 2, {'a'}, {"19: a /slot0", "20: b /slot1", "21: c /slot2 *"},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZibStack* stack = stackOf(c.maxsize,
                              std::vector<std::string>(dirs.begin(), dirs.begin() + c.count),
                              c.lastadded, c.current);
    ListChooserModel model = listChooserForStack(stack, 0, 25, 80);
    const ListChooserView view = listChooserView(model);
    // An empty `rows` means that the case checks only the slot chosen.
    if (!c.rows.empty()) {
      EXPECT_EQ(filledRows(view), c.rows);
    }
    EXPECT_EQ(view.heading, "");
    press(&model, c.keys);
    EXPECT_EQ(model.done, 1);
    EXPECT_EQ(listChooserStackSlot(model), c.slot);
    freeZibStack(stack, 1);
  }
}

TEST_F(ListChooserModelTest, ResizeKeepsTheEntriesShownInView) {
  const std::vector<std::string> paths = numberedPaths(30);
  struct Case {
    const char* name;
    const char* keysBefore;
    int rows;
    int columns;
    int first;
    int last;
    const char* status;
  };
  // `first` and `last` count from 0. With 15 rows the list holds 12 entries and the pages from the
  // end are 18 to 29, 6 to 17 and 0 to 5; the first page, 0 to 7, moves to 6 to 17, so 6 and 7
  // stay in view. With 40 rows all 30 entries would fit, yet the page keeps its 0 to 7 and the
  // status still counts two pages.
  const Case cases[] = {
      {"last page, fewer rows", "", 15, 80, 18, 29, " w=up x=down ?=help  Page 3/3 "},
      {"first page, fewer rows", "w", 15, 80, 6, 17, " w=up x=down ?=help  Page 2/3 "},
      {"first page, more rows", "w", 40, 80, 0, 7, " w=up x=down ?=help  Page 1/2 "},
      {"narrow", "", 25, 40, 8, 29, " w=up x=down ?=help  Page 2/2 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListChooserModel model = listChooserNew(pointersTo(paths), -1, 0, 0, 0, 25, 80);
    press(&model, keysOf(c.keysBefore));
    listChooserResize(&model, c.rows, c.columns);
    EXPECT_EQ(model.first, c.first);
    EXPECT_EQ(model.last, c.last);
    const ListChooserView view = listChooserView(model);
    EXPECT_EQ(view.listRows.size(), static_cast<std::size_t>(c.rows - 3));
    char lastRow[32];
    std::snprintf(lastRow, sizeof lastRow, "%c /dir%02d", 'a' + (c.last - c.first), c.last + 1);
    // The last entry shown is on the bottom row, labelled by its place on the page: 18 to 29 ends
    // in "l /dir30".
    EXPECT_EQ(view.listRows.back(), lastRow);
    EXPECT_EQ(view.status, c.status);
    EXPECT_EQ(view.statusColumn, c.columns - 30);
  }
}

TEST_F(ListChooserModelTest, WildHeadingAndNarrowStatus) {
  const std::vector<std::string> paths = numberedPaths(2);
  // Ten rows leave 7 for the list, so the two entries stand on rows 5 and 6. The 30 characters of
  // status do not fit into 20 columns, and the column is held at 0 instead of -10.
  ListChooserModel model = listChooserNew(pointersTo(paths), -1, 0, 0, 0, 10, 20);
  const ListChooserView view = listChooserView(model);
  EXPECT_EQ(view.heading, "Wild match for 2 directories.");
  // Wider than the screen: drawn from column 0, its end hidden past the right edge.
  EXPECT_EQ(view.statusColumn, 0);
  EXPECT_EQ(view.status, " w=up x=down ?=help  Page 1/1 ");
  EXPECT_EQ(view.listRows[5], "a /dir01");
}

TEST(StackRingSlot, IsANonNegativeModulo) {
  struct Case {
    int start;
    int i;
    int size;
    int expected;
  };
  // The % operator keeps the sign of its left side, so -1 % 3 is -1 in C++ where the ring needs 2.
  // INT_MAX + 1 must be worked out as 2147483648, whose remainder by 10 is 8; an int sum would
  // overflow.
  const Case cases[] = {
      {4, 0, 10, 4}, {4, 5, 10, 9}, {4, 6, 10, 0}, {10, 2, 10, 2},
      // A start below 0 (a stack file with a negative slot) still gives a slot of the ring.
      {-1, 0, 3, 2}, {-7, 1, 3, 0},
      // No overflow at the top of int; no division by zero for an empty ring.
      {INT_MAX, 1, 10, 8}, {3, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.i));
    EXPECT_EQ(stackRingSlot(c.start, c.i, c.size), c.expected);
  }
}

TEST(ListKeyOf, MapsTerminalKeysOntoActions) {
  struct Case {
    int key;
    ListAction action;
  };
  // 'w' and 'z' lie beyond the labels a to v of a 22-row list, so paging takes no letter away from
  // an entry there. 'a' stays Other because its meaning as a label depends on the page shown.
  const Case cases[] = {
      {'w', ListAction::PageUp},           {KEY_PPAGE, ListAction::PageUp},
      {'z', ListAction::PageDown},         {KEY_NPAGE, ListAction::PageDown},
      {KEY_LEFT, ListAction::ScrollLeft},  {'.', ListAction::ScrollRight},
      {'[', ListAction::ScrollLeft10},     {'>', ListAction::ScrollRight10},
      {1, ListAction::ScrollHome},         {KEY_END, ListAction::ScrollEnd},
      {'?', ListAction::Help},             {ERR, ListAction::Abort},
      {27, ListAction::Abort},             {KEY_ENTER, ListAction::Enter},
      {8, ListAction::Erase},              {KEY_BACKSPACE, ListAction::Erase},
      // Digits, letters and the rest keep their code.
      {'7', ListAction::Other},            {'a', ListAction::Other},
      {10, ListAction::Other},             {kCursesPadPlus, ListAction::Other},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const ListKey key = listKeyOf(c.key);
    EXPECT_EQ(key.action, c.action);
    // The code is kept for keys with an action of their own too, not just for those mapped to
    // Other.
    EXPECT_EQ(key.code, c.key);
  }
}

}  // namespace
}  // namespace zib
