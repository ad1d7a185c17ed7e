#pragma once
// The tree browser's state as one record: the cursor, the zoom stack, the search text and mode, the
// tree area's height and the screen position of the current line. The browser loop keeps the one
// record of a run in static storage and passes it to the key model, the view and the screen; a test
// builds its own. None of it is a curses type; the two pads belong to the screen file
// (browser/browser_screen.h).
#include "containers/dirnode.h"

namespace zib {

// Bytes of the search text, its terminator included: the direction character and at most 254
// pattern characters.
constexpr int kSearchBufferSize = 256;

// A record made with the defaults has no cursor and no zoom stack yet; resetBrowserState gives it
// both.
struct BrowserState {
  // The node under the cursor; never null while the browser loop runs. Not owned.
  dirnode* currentNode = nullptr;
  // A node used only as a list: its children are the zoom placeholders, the most recent last.
  // Owned by the record; resetBrowserState releases it and makes a new one.
  dirnode* zoomStack = nullptr;
  // The direction character ('/' forward, '?' backward) followed by the pattern typed so far,
  // NUL-terminated. It outlives search mode, so that a repeat finds the last pattern.
  char searchBuffer[kSearchBufferSize] = "";
  // 1 while search mode is on, else 0.
  int searchMode = 0;
  // Rows of the tree area: the screen's lines less the 3 status rows.
  int treeLines = 0;
  // Row of the tree area on which the current node's line stands; -1 until the first drawing.
  int screenRow = -1;
  // Leading columns of every tree line that are not shown; 0 at start.
  int horizontalOffset = 0;
};

// Puts `state` in its start form for a browser of `lines` tree rows with the cursor on `current`:
// a new empty zoom stack (the one it held released), search mode off, the search text empty,
// screenRow -1, horizontalOffset 0.
void resetBrowserState(BrowserState* state, dirnode* current, int lines);

}  // namespace zib
