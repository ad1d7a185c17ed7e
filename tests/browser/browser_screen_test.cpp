// The browser screen on a real curses session written to a file: the rows drawn into the pads, the
// current node in reverse video, the status area, the colours, the help, and the key table.
#include "browser/browser_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "browser/browser_keys.h"
#include "browser_record.h"
#include "chooser/terminal.h"
#include "tree_fixture.h"

namespace zib {
namespace {

// A curses screen of `lines` by `columns` on terminal type `type`, drawn into a scratch file and
// reading from an empty input, with the browser's pads made for it.
class Screen {
 public:
  // ncurses takes the screen size from LINES and COLUMNS while newterm sets the terminal up, so
  // both are set before that call. This gives a case its exact size although the output goes to a
  // file that has none.
  Screen(int lines, int columns, const char* type = "xterm") {
    setenv("LINES", std::to_string(lines).c_str(), 1);
    setenv("COLUMNS", std::to_string(columns).c_str(), 1);
    out_ = std::tmpfile();
    in_ = std::fopen("/dev/null", "r");
    screen_ = newterm(type, out_, in_);
    // newterm returns null for a terminal type it cannot set up; screen_ then stays null, and the
    // tests stop at ok() before they touch a window.
    if (screen_) set_term(screen_);
  }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;
  ~Screen() {
    // The order matters: the pads belong to the screen and go before delscreen, and endwin still
    // writes to out_, so the files are closed last. makePads may not have run, hence the null
    // checks on the pads.
    if (pads.tree) delwin(pads.tree);
    if (pads.status) delwin(pads.status);
    if (screen_) {
      endwin();
      delscreen(screen_);
    }
    std::fclose(out_);
    std::fclose(in_);
    unsetenv("LINES");
    unsetenv("COLUMNS");
  }
  bool ok() const { return screen_ != nullptr; }
  // The browser's pads for this screen and its state with the cursor on `current`.
  void makePads(dirnode* current) {
    // Three lines are kept for the status area and the tree area gets the rest: 7 rows on a screen
    // of 10 lines, 1 row on a screen of 4. The state must be reset first, because the tree pad
    // takes its height from state.treeLines.
    resetBrowserState(&state, current, LINES - 3);
    pads.tree = newpad(state.treeLines, COLS);
    pads.status = newpad(3, COLS);
  }

  BrowserRecord state;
  BrowserPads pads;

 private:
  FILE* out_;
  FILE* in_;
  // Null until newterm succeeds; ok() and the destructor both go by it.
  SCREEN* screen_ = nullptr;
};

// Row `row` of `win`, trailing blanks dropped, the reverse-video stretches between '[' and ']'.
std::string rowOf(WINDOW* win, int row) {
  // Walks the cells from left to right and writes a bracket where the reverse attribute changes,
  // so "-+-[<cli>]" says that '<', the name and '>' are in reverse and the branch is not. A
  // stretch that reaches the last column is closed after the loop.
  std::string out;
  int reverse = 0;
  for (int column = 0; column < getmaxx(win); column++) {
    // mvwinch gives the character and its attributes in one value. A_CHARTEXT keeps a single byte
    // of it, which is enough for the ASCII rows compared here.
    chtype cell = mvwinch(win, row, column);
    int cellReverse = (cell & A_REVERSE) != 0;
    if (cellReverse != reverse) out += cellReverse ? "[" : "]";
    reverse = cellReverse;
    out += static_cast<char>(cell & A_CHARTEXT);
  }
  if (reverse) out += "]";
  // On a blank row find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole text is
  // erased and the row reads "".
  return out.erase(out.find_last_not_of(' ') + 1);
}

// Blank rows come back as empty strings, so an expected list needs an entry for each row of the
// pad: 7 for a tree area on 10 lines, 3 for the status area.
std::vector<std::string> rowsOf(WINDOW* win) {
  std::vector<std::string> rows;
  for (int row = 0; row < getmaxy(win); row++) rows.push_back(rowOf(win, row));
  return rows;
}

struct DrawCase {
  const char* name;
  // The size of the whole screen, not of the tree area.
  int lines, columns;
  const char* current;
  std::vector<int> keys;  // carried out before the drawing that is checked
  std::vector<std::string> tree;
  std::vector<std::string> status;
};

TEST(BrowserScreen, DrawsTheTreeAndStatusAreas) {
  const std::string hint = "/ = search forward,  ? = search backward,  : = help";
  DrawCase cases[] = {
      {"the example tree, cursor on cli",
       10, 60, "/src/app/cli", {},
       {" / -+- doc", "    |- src-old", "    |- src -+- app -+-[<cli>]", "    |       |       `- gui",
        "    |       `- lib", "    `- tmp --- a --- b", ""},
       {std::string(60, '-'), "/src/app/cli", hint}},
      {"scrolled sideways to show the current name on 20 columns",
       10, 20, "/src/app/cli", {},
       {"oc", "rc-old", "rc -+- app -+-[<cli>]", "    |       `- gui", "    `- lib", "mp --- a --- b", ""},
       // the hint is not cut: it runs on past the pad's last row
       {std::string(20, '-'), "/src/app/cli", "/ = search forward,"}},
      {"the path is cut before the last column",
       10, 8, "/src/app/cli", {'e'},
       {"", "", "+-[<cli>]", "`- gui", "", " b", ""},
       {std::string(8, '-'), "/src/ap", "/ = sear"}},
      {"search mode shows the search text",
       10, 60, "/", {'/', 's'},
       {" / -+- doc", "    |-[<src-old>]", "    |- src -+- app -+- cli", "    |       |       `- gui",
        "    |       `- lib", "    `- tmp --- a --- b", ""},
       {std::string(60, '-'), "/src-old", "Search: /s"}},
      {"folded app, cursor on lib",
       10, 60, "/src/lib", {'k', '-', 'j'},
       {"    |- src-old", "    |- src -++ app", "    |       `-[<lib>]", "    `- tmp --- a --- b", "", "", ""},
       {std::string(60, '-'), "/src/lib", hint}},
      {"a screen of 4 lines shows the current line",
       4, 60, "/tmp", {'j', 'j'},
       {"    `- tmp --- a ---[<b>]"},
       {std::string(60, '-'), "/tmp/a/b", hint}},
      {"zoomed into src",
       10, 60, "/src", {'z', 'l'},
       {" src -+-[<app>]-+- cli", "      |       `- gui", "      `- lib", "", "", "", ""},
       {std::string(60, '-'), "/src/app", hint}},
  };
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestTree tree(kExamplePaths);
    Screen screen(c.lines, c.columns);
    ASSERT_TRUE(screen.ok());
    screen.makePads(tree.at(c.current));
    BrowserState* state = &screen.state;
    BrowseCall call{};
    beginBrowse(state, &call, tree.at(c.current), state->treeLines, 1, 1);
    // Delta 0 with the recentre flag set: there is no earlier drawing to count a move from.
    drawTreeScreen(state, screen.pads, 0, 1);
    for (int key : c.keys) {
      int oldLine = state->currentNode->y;
      applyBrowserKey(state, &call, key);
      drawTreeScreen(state, screen.pads, oldLine - state->currentNode->y, 0);
    }
    // Read straight from the pads' cells; the file behind the screen is not looked at.
    EXPECT_EQ(rowsOf(screen.pads.tree), c.tree);
    EXPECT_EQ(rowsOf(screen.pads.status), c.status);
  }
}

// The same calls on a terminal with colours and on one without. On vt100 the colour pair must
// vanish from the background while bold stays, so the tree area expects plain A_BOLD and the
// status area 0.
TEST(BrowserScreen, ColoursOfTheTwoAreas) {
  struct Case {
    const char* name;
    const char* type;
    chtype treeBackground, statusBackground;
  } cases[] = {
      {"a colour terminal", "xterm", COLOR_PAIR(kTreeColorPair) | A_BOLD, COLOR_PAIR(kStatusColorPair)},
      {"no colours: bold in the tree area, blank background", "vt100", A_BOLD, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen screen(10, 40, c.type);
    ASSERT_TRUE(screen.ok());
    initColorPairs();
    WINDOW* tree = newpad(7, 40);
    WINDOW* status = newpad(3, 40);
    // The colour goes in as the bare pair number combined with attributes, not as COLOR_PAIR(n);
    // the expected backgrounds show that paintWindow makes the conversion.
    paintWindow(tree, kTreeColorPair | A_BOLD, 0);
    paintWindow(status, kStatusColorPair, 0);
    // The background character is the blank (ncurses may keep it as 0, which it draws as a blank).
    EXPECT_EQ(getbkgd(tree) & A_ATTRIBUTES, c.treeBackground);
    EXPECT_EQ(getbkgd(status) & A_ATTRIBUTES, c.statusBackground);
    EXPECT_EQ(mvwinch(tree, 0, 0) & A_CHARTEXT, static_cast<chtype>(' '));
    // A cell is read as well as the background setting, to show that the attributes reached the
    // window's contents.
    EXPECT_EQ(mvwinch(tree, 0, 0) & A_ATTRIBUTES, c.treeBackground);
    // The pairs have contents to ask for only where the terminal has colours, so vt100 skips this
    // part.
    if (has_colors()) {
      short foreground = 0, background = 0;
      pair_content(kTreeColorPair, &foreground, &background);
      EXPECT_EQ(foreground, COLOR_WHITE);
      EXPECT_EQ(background, COLOR_BLUE);
      pair_content(kStatusColorPair, &foreground, &background);
      EXPECT_EQ(background, COLOR_RED);
    }
    delwin(tree);
    delwin(status);
  }
}

// Two windows ask for a box with the last argument 1. The one of 5 rows gets its corner; the one
// of 2 rows stays blank in the same cell. Reverse is dropped from the attributes asked for, bold
// is kept.
TEST(BrowserScreen, PaintWindowDropsReverseAndBoxes) {
  Screen screen(10, 40);
  ASSERT_TRUE(screen.ok());
  initColorPairs();
  WINDOW* boxed = newwin(5, 10, 0, 0);
  paintWindow(boxed, kStatusColorPair | A_REVERSE | A_BOLD, 1);
  EXPECT_EQ(getattrs(boxed) & A_REVERSE, 0u);
  EXPECT_NE(getattrs(boxed) & A_BOLD, 0u);
  // ACS_ULCORNER is looked up in a table that ncurses fills for the terminal, so it needs a live
  // screen. Both sides are cut to the character, since the line-drawing flag is among the
  // attributes.
  EXPECT_EQ(mvwinch(boxed, 0, 0) & A_CHARTEXT, ACS_ULCORNER & A_CHARTEXT);
  WINDOW* flat = newwin(2, 10, 5, 0);
  paintWindow(flat, kStatusColorPair, 1);
  EXPECT_EQ(mvwinch(flat, 0, 0) & A_CHARTEXT, static_cast<chtype>(' '));
  delwin(boxed);
  delwin(flat);
}

TEST(BrowserScreen, PrintTreeLineDrawsOverTheRowFromColumn0) {
  // 39 and not 40: the last column of the pad stays blank, as the tree drawing stops before it
  // too.
  const std::string before(39, 'x');
  struct Case {
    const char* name;
    int columns, line, offset;
    const char* current;
    std::string expected;
  } cases[] = {
      {"a line drawn over what the row held", 40, 0, 0, nullptr, " / -+- doc " + before.substr(11)},
      {"the current node marked", 40, 2, 0, "/src/app/cli",
       "    |- src -+- app -+-[<cli>]" + before.substr(27)},
      {"scrolled", 40, 2, 19, "/src/app/cli", "-+-[<cli>]" + before.substr(8)},
      {"a line past the tree leaves the row", 40, 6, 0, nullptr, before},
      {"an offset past the end draws nothing", 40, 0, 11, nullptr, before},
      {"one column draws nothing", 1, 2, 4, nullptr, "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestTree tree(kExamplePaths);
    Screen screen(10, c.columns);
    ASSERT_TRUE(screen.ok());
    WINDOW* pad = newpad(3, c.columns);
    // Cut to the pad's width, because a longer text would wrap onto the next row; on the pad of
    // one column a single 'x' is written.
    mvwaddstr(pad, 1, 0, before.substr(0, std::min<size_t>(before.size(), c.columns)).c_str());
    printTreeLine(pad, tree.at("/doc"), c.line, 1, c.current ? tree.at(c.current) : nullptr, c.offset);
    EXPECT_EQ(rowOf(pad, 1), c.expected);
    delwin(pad);
  }
}

// The bytes 6 and 7 in a name are control bytes like any other: they show as '?', and only the current
// node is drawn between '<' and '>' in reverse video.
TEST(BrowserScreen, MarkBytesInNamesShowAsQuestionMarks) {
  // The literals are split after \x06 and \x07 because a hex escape takes in all hex digits that
  // follow: "\x06b" would be the single byte 0x6b.
  const std::vector<std::string> paths = {"/a\x06" "b", "/c\x07" "d/\x07" "e\x06"};
  struct Case {
    const char* name;
    int line, offset;
    const char* current;
    std::string expected;
  } cases[] = {
      {"no current node", 0, 0, nullptr, " / -+- a?b"},
      {"no current node, second line", 1, 0, nullptr, "    `- c?d --- ?e?"},
      {"the root current", 0, 0, "/", "[</>]-+- a?b"},
      {"a name with byte 6 current", 0, 0, "/a\x06" "b", " / -+-[<a?b>]"},
      {"a name with byte 7 current", 1, 0, "/c\x07" "d", "    `-[<c?d>]--- ?e?"},
      {"its child current", 1, 0, "/c\x07" "d/\x07" "e\x06", "    `- c?d ---[<?e?>]"},
      {"'<' scrolled off", 1, 7, "/c\x07" "d", "[c?d>]--- ?e?"},
      {"another line of the current node has no marks", 0, 0, "/c\x07" "d", " / -+- a?b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestTree tree(paths);
    Screen screen(10, 40);
    ASSERT_TRUE(screen.ok());
    WINDOW* pad = newpad(3, 40);
    // With offset 7 the '<' of the second line, in column 6, is scrolled off, and the name still
    // starts in reverse.
    printTreeLine(pad, tree.root(), c.line, 1, c.current ? tree.at(c.current) : nullptr, c.offset);
    EXPECT_EQ(rowOf(pad, 1), c.expected);
    delwin(pad);
  }
}

TEST(BrowserScreen, SetWindowColorLeavesReverseOut) {
  Screen screen(10, 40);
  ASSERT_TRUE(screen.ok());
  initColorPairs();
  WINDOW* win = newwin(3, 10, 0, 0);
  setWindowColor(win, kStatusColorPair | A_REVERSE | A_UNDERLINE);
  // Compares the whole attribute value, so besides the missing reverse it also shows that the pair
  // number was converted, underline was kept and nothing else was added.
  EXPECT_EQ(getattrs(win), COLOR_PAIR(kStatusColorPair) | A_UNDERLINE);
  delwin(win);
}

// The two heights stand on either side of the limit: 23 lines less the 3 of the status area leave
// 20 rows, which is too few, and 24 leave 21. The message is a single line, so its first and last
// row are both row 0.
TEST(BrowserScreen, HelpShowsItsFirstPageOrTheHeightMessage) {
  struct Case {
    const char* name;
    int lines;
    std::string first, last;
    int lastRow;
  } cases[] = {
      {"20 rows", 23, "Screenheight must be > 20 for help", "Screenheight must be > 20 for help", 0},
      {"21 rows", 24, "NAVIGATE MODE:", "Press any key.", 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestTree tree(kExamplePaths);
    Screen screen(c.lines, 80);
    ASSERT_TRUE(screen.ok());
    screen.makePads(tree.root());
    // The empty input ends the help after the first page, as a terminal that went away does.
    showBrowserHelp(screen.pads.tree, screen.state.treeLines);
    EXPECT_EQ(rowOf(screen.pads.tree, 0), c.first);
    EXPECT_EQ(rowOf(screen.pads.tree, c.lastRow), c.last);
  }
}

TEST(BrowserScreen, KeyTable) {
  struct Case {
    const char* name;
    int cursesKey, modelKey;
  } cases[] = {
      // character codes stay, bytes of UTF-8 too
      {"a letter", 'q', 'q'},
      {"a control key", 3, 3},
      {"a byte above 127", 0xc3, 0xc3},
      // the curses keys of the tables
      {"keypad Enter", KEY_ENTER, kKeyEnter},
      {"Backspace", KEY_BACKSPACE, kKeyBackspace},
      {"Delete", KEY_DC, kKeyDelete},
      {"left", KEY_LEFT, kKeyLeft},
      {"keypad upper left", KEY_A1, kKeyHome},
      {"keypad lower right", KEY_C3, kKeyPageDown},
      {"keypad grey plus", kCursesPadPlus, kKeyPadPlus},
      {"keypad grey minus", kCursesPadMinus, kKeyPadMinus},
      {"F1", KEY_F(1), kKeyHelp},
      {"a resize", KEY_RESIZE, kKeyResize},
      {"no key any more", ERR, kKeyHangup},
      // every other key code is no character
      {"F2", KEY_F(2), kKeyOther},
      {"keypad middle", KEY_B2, kKeyOther},
      {"insert", KEY_IC, kKeyOther},
  };
  // The mapping works on plain numbers, so no Screen is made here.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(browserKeyOf(c.cursesKey), c.modelKey);
  }
}

}  // namespace
}  // namespace zib
