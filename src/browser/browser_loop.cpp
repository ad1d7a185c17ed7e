// The interactive tree browser: sets the screen up, reads keys into the key model, draws after each
// one and gives the chosen directory back.
#include "browser/browser_loop.h"

#include <cstdio>

#include "browser/browser_keys.h"
#include "browser/browser_screen.h"
#include "browser/browser_state.h"
#include "browser/tree_nav.h"
#include "chooser/terminal.h"
#include "containers/i18n.h"
#include "core/drive_prefix.h"
#include "paths/path_limits.h"

namespace zib {

namespace {

constexpr int kStatusRows = 3;

void releasePads(BrowserPads* pads) {
  if (pads->tree) delwin(pads->tree);
  if (pads->status) delwin(pads->status);
  pads->tree = nullptr;
  pads->status = nullptr;
}

// Makes both pads for the current screen size, coloured with -K, and sets the tree area's rows in
// `state`. A screen of fewer than 4 lines leaves the tree area without rows, and then no pad is
// made. Returns 0, or -1 when a pad is missing.
int makePads(BrowserPads* pads, BrowserState* state, int graphics) {
  releasePads(pads);
  state->treeLines = LINES - kStatusRows;
  if (state->treeLines > 0) pads->tree = makePad(state->treeLines, COLS);
  pads->status = makePad(kStatusRows, COLS);
  if (graphics & kBrowserColours) {
    paintWindow(pads->tree, kTreeColorPair | A_BOLD, 0);
    paintWindow(pads->status, kStatusColorPair, 0);
  }
  if (!pads->tree || !pads->status) return -1;
  scrollok(pads->tree, TRUE);
  return 0;
}

// After the terminal changed its size (also while the help was shown): new pads of the new size,
// when it still has room for them. Returns 1 when the pads were made anew.
int fitPadsToScreen(BrowserPads* pads, BrowserState* state, int graphics) {
  if (LINES - kStatusRows == state->treeLines && getmaxx(pads->tree) == COLS) return 0;
  if (LINES - kStatusRows < 1) return 0;
  makePads(pads, state, graphics);
  return 1;
}

// How the key loop ended.
enum class LoopEnd { Selected, Aborted, NoPads };

// Reads and carries out keys until the user selects or aborts, or until the pads cannot be made
// at a new size.
LoopEnd runKeyLoop(BrowserState* state, BrowserPads* pads, BrowseCall* call) {
  for (;;) {
    int key = browserKeyOf(readKey());
    int oldLine = state->currentNode->y;
    KeyOutcome outcome = applyBrowserKey(state, call, key);
    if (outcome == KeyOutcome::Help) showBrowserHelp(pads->tree, state->treeLines);
    int resized = fitPadsToScreen(pads, state, call->graphics);
    if (!pads->tree || !pads->status) return LoopEnd::NoPads;
    drawTreeScreen(state, *pads, oldLine - state->currentNode->y, resized);
    if (outcome == KeyOutcome::Select) return LoopEnd::Selected;
    if (outcome == KeyOutcome::Abort) return LoopEnd::Aborted;
  }
}

// Gives the screen back when its pads cannot be made, at the start or after a resize, and says so;
// no newline follows. Returns null, the browser's result then.
text failForPads(BrowserPads* pads) {
  releasePads(pads);
  endTerminal();
  std::fprintf(stderr, "%s", _("Zib: error creating scroll window.\n"));
  return nullptr;
}

}  // namespace

text browseTree(dirnode* tree, int* keepDrive, int ignoreCase, int graphics) {
  // One browser state and one pair of pads for the run, of static storage: every call puts them in
  // their start form, and the zoom stack of a call is released by the next one.
  static BrowserState state;
  static BrowserPads pads;
  state.searchMode = 0;
  if (!tree) return nullptr;
  char cwd[kPathBufferSize];
  currentDirPath(cwd, kPathBufferSize, keepDrive);
  dirnode* start = findNodeByPath(cwd, tree, nullptr);
  if (startTerminal() != 0) return nullptr;
  if (graphics & kBrowserColours) initColorPairs();
  BrowseCall call{};
  if (makePads(&pads, &state, graphics) != 0) return failForPads(&pads);
  beginBrowse(&state, &call, start, state.treeLines, ignoreCase, graphics);
  refresh();
  drawTreeScreen(&state, pads, 0, 1);
  LoopEnd end = runKeyLoop(&state, &pads, &call);
  if (end == LoopEnd::NoPads) return failForPads(&pads);
  releasePads(&pads);
  endTerminal();
  std::putchar('\n');
  return end == LoopEnd::Selected ? browseResult(state, keepDrive) : nullptr;
}

}  // namespace zib
