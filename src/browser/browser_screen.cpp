// The browser screen on curses: colours, the tree and status pads, the help pages, and the table
// from curses key codes to the model's keys.
#include "browser/browser_screen.h"

#include <string>

#include "browser/browser_help.h"
#include "browser/browser_keys.h"
#include "browser/browser_view.h"
#include "browser/tree_lines.h"
#include "browser/tree_nav.h"
#include "chooser/terminal.h"
#include "chooser/text_columns.h"

namespace zib {

namespace {

struct KeyMapping {
  int cursesKey;
  int modelKey;
};

// The curses codes of the browser's tables. The keypad's middle edge keys send the arrow codes on
// these terminals, so they need no entry of their own.
const KeyMapping kCursesKeys[] = {
    {KEY_ENTER, kKeyEnter},         {KEY_BACKSPACE, kKeyBackspace}, {KEY_DC, kKeyDelete},
    {KEY_LEFT, kKeyLeft},           {KEY_DOWN, kKeyDown},           {KEY_UP, kKeyUp},
    {KEY_RIGHT, kKeyRight},         {KEY_HOME, kKeyHome},           {KEY_A1, kKeyHome},
    {KEY_END, kKeyEnd},             {KEY_C1, kKeyEnd},              {KEY_NPAGE, kKeyPageDown},
    {KEY_C3, kKeyPageDown},         {KEY_PPAGE, kKeyPageUp},        {KEY_A3, kKeyPageUp},
    {kCursesPadMinus, kKeyPadMinus}, {kCursesPadPlus, kKeyPadPlus}, {KEY_F(1), kKeyHelp},
    {KEY_RESIZE, kKeyResize},       {ERR, kKeyHangup},
};

// The window attributes of a colour value: its colour pair (only on a terminal with colours, where
// a pair means something) and its other attributes but reverse.
chtype colourAttributes(chtype colour) {
  chtype attributes = colour & ~static_cast<chtype>(0xff) & ~A_REVERSE;
  return has_colors() ? attributes | COLOR_PAIR(static_cast<int>(colour & 0xff)) : attributes;
}

void drawStatusArea(const BrowserState& state, WINDOW* pad) {
  wmove(pad, 0, 0);
  for (int column = 0; column < COLS; ++column) waddch(pad, '-');
  std::string path = displaySlice(selectedPath(state.zoomStack, state.currentNode), 0, COLS - 1, nullptr);
  mvwaddstr(pad, 1, 0, path.c_str());
  zib_mvwaddstr(pad, 2, 0, statusSearchRow(state));
}

}  // namespace

void printTreeLine(WINDOW* win, dirnode* tree, int line, int row, const dirnode* current, int offset) {
  dirnode* first = findNodeAtLine(tree, line);
  if (!first) return;
  const char* text = getTreeLine(lastNodeOnLine(first), line, &line, current, 0);
  if (!text) return;
  wmove(win, row, 0);
  for (const LinePiece& piece : shownTreeLine(text, offset, COLS, currentNodeMarks(current, line))) {
    if (piece.reverse) wattron(win, A_REVERSE);
    waddstr(win, piece.text.c_str());
    if (piece.reverse) wattroff(win, A_REVERSE);
  }
}

void initColorPairs() {
  if (has_colors()) start_color();
  init_pair(kTreeColorPair, COLOR_WHITE, COLOR_BLUE);
  init_pair(kStatusColorPair, COLOR_WHITE, COLOR_RED);
}

void setWindowColor(WINDOW* win, chtype colour) { wattrset(win, colourAttributes(colour)); }

void paintWindow(WINDOW* win, chtype colour, int boxIt) {
  if (!win) return;
  chtype attributes = colourAttributes(colour);
  wattrset(win, attributes);
  wbkgd(win, attributes | ' ');
  werase(win);
  if (boxIt != 0 && getmaxy(win) > 2) box(win, 0, 0);
  touchwin(win);
  wrefresh(win);
}

void drawTreeScreen(BrowserState* state, const BrowserPads& pads, int delta, int recenter) {
  TreeScreenRows rows = planTreeScreen(state, delta, recenter, COLS);
  blankPad(pads.tree);
  blankPad(pads.status);
  int lines = state->treeLines;
  dirnode* current = state->currentNode;
  for (int row = 0; row < lines; ++row) {
    printTreeLine(pads.tree, current, rows.firstLine + row, row, current, state->horizontalOffset);
  }
  drawStatusArea(*state, pads.status);
  queuePad(pads.tree, 0, lines - 1);
  queuePad(pads.status, lines, lines + 2);
  showQueuedPads();
}

void showBrowserHelp(WINDOW* pad, int lines) {
  int count = 0;
  const HelpPage* pages = browserHelpPages(lines, &count);
  for (int page = 0; page < count; ++page) {
    blankPad(pad);
    for (int i = 0; i < pages[page].count; ++i) {
      zib_mvwaddstr(pad, pages[page].lines[i].row, 0, pages[page].lines[i].text);
    }
    queuePad(pad, 0, lines - 1);
    showQueuedPads();
    // Any key turns the page, Esc too; a terminal that went away ends the help at once.
    if (readKey() == ERR) return;
  }
}

int browserKeyOf(int cursesKey) {
  if (cursesKey >= 0 && cursesKey <= 255) return cursesKey;
  for (const KeyMapping& mapping : kCursesKeys) {
    if (mapping.cursesKey == cursesKey) return mapping.modelKey;
  }
  return kKeyOther;
}

}  // namespace zib
