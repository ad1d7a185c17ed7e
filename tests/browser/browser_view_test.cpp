// The browser screen as plain values: the row of the current line, the lines shown, the sideways
// offset, the zoom prefix and selected path, the status text, what a row shows of a tree line and
// the help pages.
#include "browser/browser_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/browser_help.h"
#include "browser/browser_state.h"
#include "browser_record.h"
#include "browser/tree_lines.h"
#include "browser/tree_nav.h"
#include "browser/zoom_fold.h"
#include "tree_fixture.h"

namespace zib {
namespace {

// The new row is the old one less delta, held between row 1 and row lines - 2 to keep a line of
// context: on 22 rows, 5 + 30 = 35 becomes 20 and 5 - 30 becomes 1. A row of -1 or the recentre
// flag starts from lines / 2 instead, so recentring with delta 5 gives 11 - 5 = 6. On two rows the
// margins cross, and a move down ends in row 0, a move up in row 1.
TEST(BrowserView, ScreenRowAfterAMove) {
  struct Case {
    const char* name;
    // delta is the old line minus the new one; lines is the height of the tree area, not of the
    // screen.
    int row, delta, recenter, lines, expected;
  } cases[] = {
      // start and recentring
      {"the first drawing centres", -1, 0, 0, 22, 11},
      {"recentre from anywhere", 3, 0, 1, 22, 11},
      {"a move after recentring counts from the middle", 3, 5, 1, 22, 6},
      {"an odd area", -1, 0, 0, 21, 10},
      // moving down (delta negative) and up
      {"down by one", 5, -1, 0, 22, 6},
      {"down from the row above the last stays", 20, -1, 0, 22, 20},
      {"down far stops above the last row", 5, -30, 0, 22, 20},
      {"up by three", 10, 3, 0, 22, 7},
      {"up from row 1 stays", 1, 1, 0, 22, 1},
      {"up far stops below the first row", 5, 30, 0, 22, 1},
      {"no move keeps the row", 7, 0, 0, 22, 7},
      // areas too small for the margins still show the current line
      {"one row: start", -1, 0, 0, 1, 0},
      {"one row: down", 0, -1, 0, 1, 0},
      {"one row: up", 0, 1, 0, 1, 0},
      {"two rows: down", 1, -1, 0, 2, 0},
      {"two rows: up", 0, 1, 0, 2, 1},
      {"three rows: down", 1, -1, 0, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(nextScreenRow(c.row, c.delta, c.recenter, c.lines), c.expected);
  }
}

// The offset needed is x + nameColumns + 3 - columns: two columns for '<' and '>' and one for the
// last column, which is never drawn. For x 73 and 5 columns of name on 80 that is 1. If nothing is
// needed the offset returns to 0. Otherwise the old offset stays while it is at least the need and
// below x, so for x 100 the offsets 28 to 99 stay and both 27 and 100 become 28.
TEST(BrowserView, SidewaysOffset) {
  struct Case {
    const char* name;
    int offset, x, nameColumns, columns, expected;
  } cases[] = {
      {"fits: no offset", 7, 10, 5, 80, 0},
      {"fits exactly", 7, 72, 5, 80, 0},
      {"one column too wide", 0, 73, 5, 80, 1},
      {"an offset of 0 becomes need", 0, 100, 5, 80, 28},
      {"an offset that still shows the name stays", 50, 100, 5, 80, 50},
      {"the largest offset that stays", 99, 100, 5, 80, 99},
      {"an offset past the name's start becomes need", 100, 100, 5, 80, 28},
      {"an offset below need becomes need", 27, 100, 5, 80, 28},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(nextHorizontalOffset(c.offset, c.x, c.nameColumns, c.columns), c.expected);
  }
}

// A tree of one line per directory: /d00 on line 0 down to /d40 on line 40.
std::vector<std::string> tallPaths() {
  std::vector<std::string> paths;
  // The zero keeps the byte order of the names the same as their number order; without it "/d10"
  // would sort before "/d2" and the line numbers would no longer match.
  for (int i = 0; i <= 40; i++) paths.push_back((i < 10 ? "/d0" : "/d") + std::to_string(i));
  return paths;
}

TEST(BrowserView, RowsFollowTheCursor) {
  struct Step {
    int line;  // the cursor's line after the key
    int screenRow, firstLine, currentRow;
  };
  struct Case {
    const char* name;
    int lines;
    std::vector<Step> steps;  // the first one is the start, recentred
  } cases[] = {
      {"near the top the line stands higher than its row", 22, {{2, 11, 0, 2}}},
      {"down and up on 10 rows",
       10,
       {{10, 5, 5, 5}, {11, 6, 5, 6}, {14, 8, 6, 8}, {15, 8, 7, 8}, {14, 7, 7, 7}, {4, 1, 3, 1}, {3, 1, 2, 1}}},
      {"a screen of 4 lines", 1, {{5, 0, 5, 0}, {6, 0, 6, 0}, {5, 0, 5, 0}, {40, 0, 40, 0}}},
      {"a screen of 5 lines", 2, {{5, 1, 4, 1}, {6, 0, 6, 0}, {5, 1, 4, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestTree tree(tallPaths());
    // Made once for the case and not for each step, since planTreeScreen keeps the row in it from
    // call to call.
    BrowserState state{.treeLines = c.lines};
    int previous = c.steps[0].line;
    for (size_t i = 0; i < c.steps.size(); i++) {
      const Step& step = c.steps[i];
      SCOPED_TRACE("step " + std::to_string(i));
      state.currentNode = findNodeAtLine(tree.root(), step.line);
      ASSERT_NE(state.currentNode, nullptr);
      // The first step has delta 0 and recentres; later ones pass the old line minus the new.
      TreeScreenRows rows = planTreeScreen(&state, previous - step.line, i == 0, 80);
      EXPECT_EQ(state.screenRow, step.screenRow);
      EXPECT_EQ(rows.firstLine, step.firstLine);
      EXPECT_EQ(rows.currentRow, step.currentRow);
      previous = step.line;
    }
  }
}

// Runs the offset rule on real nodes. For cli, at column 22, on 10 columns it is 22 + 3 + 3 - 10 =
// 18. Going back to src, at column 6, that 18 lies past the name's start, so it becomes 6 + 3 + 3
// - 10 = 2. The name of wide characters needs 6 + 4 + 3 - 10 = 3; counted in bytes it would be 5.
TEST(BrowserView, OffsetFollowsTheCurrentName) {
  struct Case {
    const char* name;
    std::vector<std::string> paths;
    const char* node;
    int startOffset, columns, expected;
  } cases[] = {
      {"cli at column 22 on 10 columns", kExamplePaths, "/src/app/cli", 0, 10, 18},
      {"back to src: past its start", kExamplePaths, "/src", 18, 10, 2},
      {"a wide screen", kExamplePaths, "/src/app/cli", 18, 80, 0},
      // display columns, not bytes: two wide characters take 4 columns in 6 bytes
      {"a name of wide characters", {"/\xe6\x97\xa5\xe6\x9c\xac"}, "/\xe6\x97\xa5\xe6\x9c\xac", 0, 10, 3},
  };
  // Set before the tree is built, because the widths of the names depend on the locale in force.
  Utf8Locale utf8;
  ASSERT_TRUE(utf8.ok());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestTree tree(c.paths);
    BrowserState state{.currentNode = tree.at(c.node), .treeLines = 20,
                       .horizontalOffset = c.startOffset};
    planTreeScreen(&state, 0, 1, c.columns);
    EXPECT_EQ(state.horizontalOffset, c.expected);
  }
}

// The prefix joins the zoomed paths with a slash of its own, and as the second part begins with
// one too, it reads "/src//app". The selected path must come out without the doubled slash, which
// the last case compares side by side.
TEST(BrowserView, ZoomPrefixAndSelectedPath) {
  struct Case {
    const char* name;
    std::vector<const char*> zooms;  // nodes zoomed into, in order
    const char* node;                // the node selected
    const char* prefix;
    const char* selected;
  } cases[] = {
      {"no zoom: the root", {}, "/", "", "/"},
      {"no zoom: a node", {}, "/src/app/gui", "", "/src/app/gui"},
      {"one zoom: the zoomed node", {"/src"}, "/src", "/src", "/src"},
      {"one zoom: below it", {"/src"}, "/src/lib", "/src", "/src/lib"},
      {"two zooms join with a doubled slash", {"/src", "/src/app"}, "/src/app/gui", "/src//app", "/src/app/gui"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestTree tree(kExamplePaths);
    BrowserRecord state;
    resetBrowserState(&state, tree.root(), 20);
    int maxY = 0;
    // Zooms nest, so the order of the list counts: /src/app is entered from within /src. What
    // zoomIn writes to maxY is not looked at here.
    for (const char* zoom : c.zooms) zoomIn(state.zoomStack, tree.at(zoom), &maxY);
    // Both sides are made strings so that the texts are compared and not the pointers.
    EXPECT_EQ(std::string(getZoomPrefix(state.zoomStack)), std::string(c.prefix));
    EXPECT_EQ(std::string(selectedPath(state.zoomStack, tree.at(c.node))), std::string(c.selected));
  }
}

TEST(BrowserView, LongZoomPrefixIsNeverCut) {
  // Each part is 701 bytes long, so the prefix with its doubled slash has 1403 and the selected
  // path 1404. A fixed buffer of about a thousand bytes would fail here.
  std::string first = "/" + std::string(700, 'a');
  std::string second = "/" + std::string(700, 'b');
  TestTree tree({first + second + "/c"});
  BrowserRecord state;
  resetBrowserState(&state, tree.root(), 20);
  int maxY = 0;
  zoomIn(state.zoomStack, tree.at(first), &maxY);
  zoomIn(state.zoomStack, tree.at(first + second), &maxY);
  EXPECT_EQ(std::string(getZoomPrefix(state.zoomStack)), first + "/" + second);
  EXPECT_EQ(std::string(selectedPath(state.zoomStack, tree.at(first + second + "/c"))),
            first + second + "/c");
}

// The search buffer holds the direction character first and the pattern after it, and the row
// shows it as it stands behind "Search: ". Outside search mode the buffer is ignored: in the first
// case it still holds "/s" and the hint appears.
TEST(BrowserView, StatusSearchRow) {
  struct Case {
    const char* name;
    int mode;
    const char* search;
    const char* expected;
  } cases[] = {
      {"the hint outside search mode", 0, "/s", "/ = search forward,  ? = search backward,  : = help"},
      {"the direction alone", 1, "?", "Search: ?"},
      {"a pattern", 1, "/s*/g?", "Search: /s*/g?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BrowserState state{.searchMode = c.mode};
    snprintf(state.searchBuffer, kSearchBufferSize, "%s", c.search);
    EXPECT_EQ(std::string(statusSearchRow(state)), std::string(c.expected));
  }
}

// The pieces of a row, the reverse ones between '[' and ']'.
std::string render(const std::vector<LinePiece>& pieces) {
  // Every reverse piece gets its own pair of brackets, so two reverse pieces side by side would
  // read "[<][lib>]". The expected texts thus also demand that a mark and its name come as a
  // single piece.
  std::string out;
  for (const LinePiece& piece : pieces) out += piece.reverse ? "[" + piece.text + "]" : piece.text;
  return out;
}

TEST(BrowserView, ShownTreeLine) {
  // No column is negative, so -1 for both marks nothing.
  const NodeMarks none{-1, -1};
  struct Case {
    const char* name;
    const char* line;
    // The columns of the two marks, counted in the whole line before it is scrolled or cut. The
    // line itself carries byte 6 and byte 7 in those places, and a mark is drawn where column and
    // byte agree.
    NodeMarks marks;
    int offset, columns;
    const char* expected;
  } cases[] = {
      // plain lines, cut before the last column
      {"a whole line", " / -+- doc ", none, 0, 80, " / -+- doc "},
      {"cut after columns - 1", " / -+- doc ", none, 0, 6, " / -+"},
      {"scrolled", "    |-  src-old ", none, 8, 80, "src-old "},
      {"offset at the end", " / ", none, 3, 80, ""},
      {"one column shows nothing", " / ", none, 0, 1, ""},
      // the current node's marks, at the columns given
      {"the marks in reverse", "    `-\x06lib\x07", {6, 10}, 0, 80, "    `-[<lib>]"},
      {"the marks count one column each", "    `-\x06lib\x07", {6, 10}, 0, 9, "    `-[<l]"},
      {"the name stays reverse when '<' is scrolled off", " a -+-\x06" "bc\x07 x", {6, 9}, 7, 80, "[bc>] x"},
      {"the root marked", "\x06/\x07-+- doc ", {0, 2}, 0, 80, "[</>]-+- doc "},
      {"a marked name cut by the offset", " a ---\x06\xe6\x97\xa5\xe6\x9c\xac\x07", {6, 11}, 8, 80,
       "[ \xe6\x9c\xac>]"},
      // bytes 6 and 7 anywhere else are control bytes of a name
      {"no marks: bytes 6 and 7 show as ?", " a\x06" "b\x07 ", none, 0, 80, " a?b? "},
      {"inside the marked name", "\x06" "a\x07" "b\x06\x07", {0, 5}, 0, 80, "[<a?b?>]"},
      {"columns that hold no mark bytes draw no marks", " Zib: error", {1, 5}, 0, 80, " Zib: error"},
      // display form
      {"a control byte in a name shows as ?", " a\x01 ", none, 0, 80, " a? "},
      {"wide characters are never split", " \xe6\x97\xa5\xe6\x9c\xac ", none, 0, 5, " \xe6\x97\xa5"},
      {"a wide character cut by the offset shows as a blank", " \xe6\x97\xa5\xe6\x9c\xac ", none, 2, 80,
       " \xe6\x9c\xac "},
  };
  Utf8Locale utf8;
  ASSERT_TRUE(utf8.ok());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The columns shown are offset to offset + columns - 2. With 9 columns, "    `-<lib>" is cut
    // after 8, at "<l". A wide character needs both of its columns: on 5 columns the second one
    // would take columns 3 and 4, of which 4 is not drawn, so it is left out whole. One that the
    // offset cuts in half becomes a blank, so what follows keeps its place.
    EXPECT_EQ(render(shownTreeLine(c.line, c.offset, c.columns, c.marks)), std::string(c.expected));
  }
}

// The opening mark stands at the node's x and the closing one after the name, at x + width + 1:
// cli at 22 with 3 columns gives 22 and 26. On a line other than the node's own both are -1.
TEST(BrowserView, MarksStandAtTheCurrentNodesColumns) {
  struct Case {
    const char* name;
    const char* current;
    int line;
    int open, close;
  } cases[] = {
      {"the root", "/", 0, 0, 2},
      {"doc on the root's line", "/doc", 0, 6, 10},
      {"cli after two names", "/src/app/cli", 2, 22, 26},
      {"a line that is not the node's own", "/src/app/cli", 3, -1, -1},
      {"no current node", nullptr, 0, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestTree tree(kExamplePaths);
    NodeMarks marks = currentNodeMarks(c.current ? tree.at(c.current) : nullptr, c.line);
    EXPECT_EQ(marks.open, c.open);
    EXPECT_EQ(marks.close, c.close);
  }
}

// A directory of 50 two-column characters with the current node tgt2 below it: on every screen width
// the offset that shows tgt2 may fall inside a character. The character cut at the left edge shows as
// a blank, the rest keeps its columns, and the row ends with "<tgt2>" in the last column drawn.
TEST(BrowserView, CurrentNameBehindWideCharactersStaysOnScreen) {
  Utf8Locale utf8;
  ASSERT_TRUE(utf8.ok());
  std::string suns;
  for (int i = 0; i < 50; i++) suns += "\xe6\x97\xa5";
  // Line 0: " / --- " (columns 0 to 6), the characters (7 to 106), " ---" and "<tgt2>" from 111.
  struct Case {
    int columns;
    int offset;      // what the drawing plans for tgt2
    // Characters start at the odd columns 7, 9, 11 and so on, so an even offset falls inside one.
    // The offset is 111 + 4 + 3 - columns: 37 on 81 columns skips 15 whole characters and leaves
    // 35, and 38 on 80 columns cuts the 16th, which gives a blank and 34.
    int blank;       // 1 when the offset falls inside a character
    int characters;  // whole characters shown
  } cases[] = {
      {81, 37, 0, 35}, {80, 38, 1, 34}, {79, 39, 0, 34}, {110, 8, 1, 49},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("columns " + std::to_string(c.columns));
    TestTree tree({"/" + suns + "/tgt2"});
    dirnode* target = tree.at("/" + suns + "/tgt2");
    BrowserState state{.currentNode = target, .treeLines = 20};
    planTreeScreen(&state, 0, 1, c.columns);
    EXPECT_EQ(state.horizontalOffset, c.offset);
    int line = 0;
    std::string expected = c.blank ? " " : "";
    for (int i = 0; i < c.characters; i++) expected += "\xe6\x97\xa5";
    expected += " ---[<tgt2>]";
    // The offset just planned is used for the drawing, so planning and cutting are checked against
    // each other: on 81 columns 35 characters, " ---" and "<tgt2>" fill 70 + 4 + 6 = 80 columns,
    // the most that is drawn.
    EXPECT_EQ(render(shownTreeLine(getTreeLine(target, 0, &line, target, 0), state.horizontalOffset,
                                   c.columns, currentNodeMarks(target, 0))),
              expected);
  }
}

// 20 and 21 rows stand on either side of the limit: up to 20 there is one page with the message,
// from 21 the three pages.
TEST(BrowserHelp, PagesFollowTheAreaHeight) {
  struct Row {
    // The row on the screen, not an index into the page's lines: the second page has 18 lines and
    // yet one in row 18, so rows may be skipped. That is why the check below searches for the row.
    int page, row;
    const char* text;
  };
  struct Case {
    const char* name;
    int lines;
    std::vector<int> lineCounts;
    std::vector<Row> rows;
  } cases[] = {
      {"20 rows: the height message only", 20, {1}, {{0, 0, "Screenheight must be > 20 for help"}}},
      {"a tiny area: the height message only", 1, {1}, {{0, 0, "Screenheight must be > 20 for help"}}},
      {"21 rows: three pages",
       21,
       {21, 18, 12},
       {{0, 0, "NAVIGATE MODE:"},
        {0, 15, "<Esc> or q        Abort."},
        {0, 20, "Press any key."},
        {1, 0, "SEARCH MODE with wildcard and subdir support:"},
        {1, 14, "<Esc> or CTRL-x   Abort SEARCH MODE."},
        {1, 18, "Press any key."},
        {2, 0, "ZOOMING:"},
        {2, 9, "+ or =            unfold directory."},
        {2, 11, "Press any key."}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int count = 0;
    const HelpPage* pages = browserHelpPages(c.lines, &count);
    // Stops the case on a wrong count, since the loops below index lineCounts and pages by page
    // number.
    ASSERT_EQ(count, static_cast<int>(c.lineCounts.size()));
    for (int page = 0; page < count; page++) {
      EXPECT_EQ(pages[page].count, c.lineCounts[page]);
      for (int i = 1; i < pages[page].count; i++) {
        // Rows must rise strictly, so no two lines of a page are drawn over each other.
        EXPECT_LT(pages[page].lines[i - 1].row, pages[page].lines[i].row);
      }
    }
    for (const Row& row : c.rows) {
      const HelpPage& page = pages[row.page];
      const HelpLine* found = nullptr;
      for (int i = 0; i < page.count; i++) {
        if (page.lines[i].row == row.row) found = &page.lines[i];
      }
      ASSERT_NE(found, nullptr) << row.page << ":" << row.row;
      EXPECT_EQ(std::string(found->text), std::string(row.text));
    }
  }
}

}  // namespace
}  // namespace zib
