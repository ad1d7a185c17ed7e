#pragma once
// The browser's keys as a pure model: one key at a time carried out over the browser state record
// passed in (browser/browser_state.h) and the tree. Keys are plain values: character codes 0 to 255 stand for
// themselves, the special keys below for the terminal's keys, which the screen file maps to them in
// one table. No curses here.
#include "browser/browser_state.h"
#include "containers/dirnode.h"
#include "containers/text.h"

namespace zib {

// Special keys, above every character code. Only character codes ever become pattern bytes.
constexpr int kKeyEnter = 256;      // the keypad's Enter key
constexpr int kKeyBackspace = 257;  // the Backspace key when the terminal sends a key code for it
constexpr int kKeyDelete = 258;     // the Delete key
constexpr int kKeyLeft = 259;       // arrows
constexpr int kKeyDown = 260;
constexpr int kKeyUp = 261;
constexpr int kKeyRight = 262;
constexpr int kKeyHome = 263;       // Home and the keypad's upper left
constexpr int kKeyEnd = 264;        // End and the keypad's lower left
constexpr int kKeyPageDown = 265;   // Page Down and the keypad's lower right
constexpr int kKeyPageUp = 266;     // Page Up and the keypad's upper right
constexpr int kKeyPadMinus = 267;   // the keypad's grey minus
constexpr int kKeyPadPlus = 268;    // the keypad's grey plus
constexpr int kKeyHelp = 269;       // F1
constexpr int kKeyResize = 270;     // the terminal changed its size
constexpr int kKeyHangup = 271;     // no key can be read any more (the terminal went away)
constexpr int kKeyOther = 272;      // any other special key: no action in either mode

// Character codes the browser reads.
constexpr int kCharEnter = 13;
constexpr int kCharEscape = 27;

// What the screen does after a key.
enum class KeyOutcome {
  Redraw,  // draw the screen again and read the next key
  Help,    // show the help pages, then draw the screen again
  Resize,  // take the new screen size, then draw the screen again
  Select,  // draw the screen again and end with the current node's path
  Abort,   // draw the screen again and end without a result
};

// State of one browser call besides the browser state record.
struct BrowseCall {
  int maxY;        // line of the last line of the shown tree
  int ignoreCase;  // 1: searches ignore letter case
  int graphics;    // the browser flags; bit 4 is the alternative navigation
};

// Starts a call on a laid-out tree with the cursor on `start`: `state` in its start form for `lines`
// tree rows (resetBrowserState), and `call` with the tree's last line.
void beginBrowse(BrowserState* state, BrowseCall* call, dirnode* start, int lines, int ignoreCase,
                 int graphics);

// Carries out `key`: first the navigation table when search mode is off (q selects there), then the
// table of both modes, then, in search mode, a character code is added to the pattern and searched.
// Changes the record's currentNode, zoom stack, searchBuffer and searchMode, the tree's fold flags
// and call->maxY.
KeyOutcome applyBrowserKey(BrowserState* state, BrowseCall* call, int key);

// The chosen directory after a selection: the full path of the current node of `state`
// (selectedPath), with the leading '/' of a drive node dropped when the keep-drive flag is set and
// the path rules know drives, normalised. The result is the zoom prefix buffer of
// browser/browser_view.h: the caller does not free it, and the next browser call overwrites it.
text browseResult(const BrowserState& state, const int* keepDrive);

}  // namespace zib
