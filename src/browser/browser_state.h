#pragma once
// The tree browser's state: one set of variables of static storage, set up by every call of
// browseTree and read by the key model and the drawing. None of it is a curses type; the two pads
// belong to the screen file (browser/browser_screen.h).
#include "containers/dirnode.h"

namespace zib {

// Bytes of the search text, its terminator included: the direction character and at most 254
// pattern characters.
constexpr int kSearchBufferSize = 256;

// The node under the cursor; never null while the browser loop runs. Not owned.
extern dirnode* currentNode;
// A node used only as a list: its children are the zoom placeholders, the most recent last. Made
// anew by every call of browseTree, which releases the one of the call before.
extern dirnode* zoomStack;
// The direction character ('/' forward, '?' backward) followed by the pattern typed so far,
// NUL-terminated. It outlives search mode, so that a repeat finds the last pattern.
extern char searchBuffer[kSearchBufferSize];
// 1 while search mode is on, else 0.
extern int searchMode;
// Rows of the tree area: the screen's lines less the 3 status rows.
extern int treeLines;
// Row of the tree area on which the current node's line stands; -1 until the first drawing.
extern int screenRow;
// Leading columns of every tree line that are not shown; 0 at start.
extern int horizontalOffset;

// Puts the state in its start form for a browser of `lines` tree rows with the cursor on `current`:
// a new empty zoom stack (the old one released), search mode off, the search text empty, screenRow -1, horizontalOffset 0.
void resetBrowserState(dirnode* current, int lines);

}  // namespace zib
