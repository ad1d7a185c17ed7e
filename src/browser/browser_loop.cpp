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

namespace zib {

namespace {

constexpr int kPathSize = 1028;
constexpr int kColoursFlag = 8;
constexpr int kStatusRows = 3;

void releasePads() {
  if (treePad) delwin(treePad);
  if (statusPad) delwin(statusPad);
  treePad = nullptr;
  statusPad = nullptr;
}

// Makes both pads for the current screen size, coloured with -K. A screen of fewer than 4 lines
// leaves the tree area without rows, and then no pad is made. Returns 0, or -1 when a pad is missing.
int makePads(int graphics) {
  releasePads();
  treeLines = LINES - kStatusRows;
  if (treeLines > 0) treePad = makePad(treeLines, COLS);
  statusPad = makePad(kStatusRows, COLS);
  if (graphics & kColoursFlag) {
    paintWindow(treePad, kTreeColorPair | A_BOLD, 0);
    paintWindow(statusPad, kStatusColorPair, 0);
  }
  if (!treePad || !statusPad) return -1;
  scrollok(treePad, TRUE);
  return 0;
}

// After the terminal changed its size (also while the help was shown): new pads of the new size,
// when it still has room for them. Returns 1 when the pads were made anew.
int fitPadsToScreen(int graphics) {
  if (LINES - kStatusRows == treeLines && getmaxx(treePad) == COLS) return 0;
  if (LINES - kStatusRows < 1) return 0;
  makePads(graphics);
  return 1;
}

// How the key loop ended.
enum class LoopEnd { Selected, Aborted, NoPads };

// Reads and carries out keys until the user selects or aborts, or until the pads cannot be made
// at a new size.
LoopEnd runKeyLoop(BrowseCall* call) {
  for (;;) {
    int key = browserKeyOf(readKey());
    int oldLine = currentNode->y;
    KeyOutcome outcome = applyBrowserKey(key, call);
    if (outcome == KeyOutcome::Help) showBrowserHelp(treePad, treeLines);
    int resized = fitPadsToScreen(call->graphics);
    if (!treePad || !statusPad) return LoopEnd::NoPads;
    drawTreeScreen(oldLine - currentNode->y, resized);
    if (outcome == KeyOutcome::Select) return LoopEnd::Selected;
    if (outcome == KeyOutcome::Abort) return LoopEnd::Aborted;
  }
}

// Gives the screen back when its pads cannot be made, at the start or after a resize, and says so;
// no newline follows. Returns null, the browser's result then.
text failForPads() {
  releasePads();
  endTerminal();
  std::fprintf(stderr, "%s", _("Zib: error creating scroll window.\n"));
  return nullptr;
}

}  // namespace

text browseTree(dirnode* tree, int* keepDrive, int ignoreCase, int graphics) {
  searchMode = 0;
  if (!tree) return nullptr;
  char cwd[kPathSize];
  currentDirPath(cwd, kPathSize, keepDrive);
  dirnode* start = findNodeByPath(cwd, tree, nullptr);
  if (startTerminal() != 0) return nullptr;
  if (graphics & kColoursFlag) initColorPairs();
  BrowseCall call{};
  if (makePads(graphics) != 0) return failForPads();
  beginBrowse(&call, start, treeLines, ignoreCase, graphics);
  refresh();
  drawTreeScreen(0, 1);
  LoopEnd end = runKeyLoop(&call);
  if (end == LoopEnd::NoPads) return failForPads();
  releasePads();
  endTerminal();
  std::putchar('\n');
  return end == LoopEnd::Selected ? browseResult(keepDrive) : nullptr;
}

}  // namespace zib
