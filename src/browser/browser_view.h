#pragma once
// The browser screen as plain values: where the current line stands, how far lines are scrolled
// sideways, the zoom prefix and the selected path, the status texts. No curses here; the screen file
// (browser/browser_screen.h) paints what these return.
#include <string>
#include <vector>

#include "browser/browser_state.h"
#include "containers/dirnode.h"
#include "containers/text.h"

namespace zib {

// The names of the zoom placeholders (the children of `zoomStack`, in order) joined with "/"; the
// empty text when there is none. The buffer starts at kPathBufferSize bytes and grows to fit, so no
// name is ever left out. The result is zoomPrefixBuffer, owned by this module and rebuilt by the
// next call of getZoomPrefix or selectedPath.
text getZoomPrefix(const dirnode* zoomStack);

// The full path of `node` in the whole tree: the zoom prefix followed by getNodePath(node),
// normalised with zib_fixpath. The result is zoomPrefixBuffer (see getZoomPrefix), which grows to
// fit and always has room for one more character.
text selectedPath(const dirnode* zoomStack, const dirnode* node);

// The row of the tree area on which the current line stands after it moved by `delta` lines (line
// before less line after) on a tree area of `lines` rows: the middle when `recenter` is not 0 or
// `row` is negative, then kept off the first and the last row, and always within 0 to lines - 1.
int nextScreenRow(int row, int delta, int recenter, int lines);

// The first line shown when the current line `currentLine` stands on `row`: never below 0.
int firstShownLine(int currentLine, int row);

// The sideways offset after the current node, at column `x` with a name `nameColumns` wide, became
// current on a screen `columns` wide: 0 while the name and its marks fit, otherwise kept when the
// '>' after the name still lands within the columns drawn, else the least offset that shows it.
int nextHorizontalOffset(int offset, int x, int nameColumns, int columns);

// What drawTreeScreen shows of the tree: the first line shown and the row of the current line.
struct TreeScreenRows {
  int firstLine;
  int currentRow;
};

// Updates the screenRow and horizontalOffset of `state` for a redraw after the cursor moved by
// `delta` lines on a screen `columns` wide, and returns the rows to draw: tree line firstLine + i
// goes to row i.
TreeScreenRows planTreeScreen(BrowserState* state, int delta, int recenter, int columns);

// Status row 2 for `state`: in search mode the translated "Search: " and the search text, otherwise
// the translated key hint. Owned by this module, overwritten by the next call.
const char* statusSearchRow(const BrowserState& state);

// One stretch of a tree line as drawn: its display text and whether it is shown in reverse video
// (the current node between '<' and '>').
struct LinePiece {
  std::string text;
  int reverse;
};

// The columns of the current node's marks on a tree line, '<' before its name and '>' after it; -1
// for both when there are none.
struct NodeMarks {
  int open;
  int close;
};

// Where the marks of `current` stand on tree line `line`: at its x and after its name when the
// node's own line is `line`, else none. Null has none.
NodeMarks currentNodeMarks(const dirnode* current, int line);

// What a row shows of the tree line `line` (getTreeLine's text) on a screen `columns` wide, scrolled
// by `offset` columns: at most columns - 1 columns in display form, characters never split. A wide
// character cut by the offset shows as a blank, so every piece keeps its column. The bytes at the
// columns of `marks`, when they are getTreeLine's marks, are drawn as '<' and '>' with the name
// between them in reverse video; every other control byte, 6 and 7 in a name too, shows as '?'.
// Empty for null.
std::vector<LinePiece> shownTreeLine(const char* line, int offset, int columns, NodeMarks marks);

}  // namespace zib
