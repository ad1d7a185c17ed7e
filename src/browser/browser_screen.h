#pragma once
// The browser screen on curses: the two pads, the colours, the drawing of the tree and status areas,
// the help pages and the one table from curses key codes to the keys of the model.
#include <curses.h>

#include "browser/browser_state.h"
#include "containers/dirnode.h"

namespace zib {

// The browser's two pads. Made and released by the browser loop, which keeps them beside its
// browser state; null where none is made.
struct BrowserPads {
  // treeLines rows and COLS columns holding the visible tree lines; shown at screen rows 0 to
  // treeLines - 1.
  WINDOW* tree = nullptr;
  // 3 rows and COLS columns for the separator, the selected path and the search text or hint;
  // shown below the tree area.
  WINDOW* status = nullptr;
};

// Colour pairs of the browser's -K colours.
constexpr short kTreeColorPair = 2;    // white on blue, the tree area
constexpr short kStatusColorPair = 6;  // white on red, the status area

// Starts colours when the terminal has them, then defines the tree and status colour pairs.
void initColorPairs();

// Sets the window's attributes to `colour` (low 8 bits a colour pair, the other bits curses
// attributes; A_REVERSE is dropped).
void setWindowColor(WINDOW* win, chtype colour);

// Gives the window the colour as attributes and blank background (the colour pair left out when the
// terminal has no colours), clears it and, when `boxIt` is not 0 and it has more than 2 rows, boxes it.
void paintWindow(WINDOW* win, chtype colour, int boxIt);

// Draws line `line` of the tree that `tree` belongs to (any node of it) at row `row` of `win`,
// scrolled by `offset` columns, at most COLS - 1 columns, `current` between '<' and '>' in reverse
// video. A line past the tree leaves the row as it is.
void printTreeLine(WINDOW* win, dirnode* tree, int line, int row, const dirnode* current, int offset);

// Draws the whole browser screen from `state` into `pads` and shows it: `delta` is the current
// node's line before the key less its line after it, `recenter` 1 puts the current line in the
// middle. Updates the screen position fields of `state` (planTreeScreen).
void drawTreeScreen(BrowserState* state, const BrowserPads& pads, int delta, int recenter);

// Shows the help pages in `pad` over a tree area of `lines` rows, waiting for a key after each.
void showBrowserHelp(WINDOW* pad, int lines);

// The model key (browser/browser_keys.h) of a code read with wgetch: character codes stay, the
// curses key codes of the browser's tables become the model's special keys, ERR the hang-up key,
// every other code kKeyOther.
int browserKeyOf(int cursesKey);

}  // namespace zib
