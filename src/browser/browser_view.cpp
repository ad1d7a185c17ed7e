// The browser screen as plain values: rows, sideways offset, zoom prefix, selected path, status
// texts and the visible part of a tree line.
#include "browser/browser_view.h"

#include <algorithm>
#include <cstring>

#include "browser/tree_build.h"
#include "browser/tree_lines.h"
#include "browser/tree_nav.h"
#include "chooser/text_columns.h"
#include "containers/i18n.h"
#include "paths/fixpath.h"
#include "paths/path_limits.h"

namespace zib {

namespace {

// The zoom prefix and, after selectedPath, the selected path. It starts at the usual path size and
// grows when a deep zoom makes the joined names longer, so that no placeholder is left out and no
// selected path is cut (either would name another directory).
text zoomPrefixBuffer = nullptr;
int zoomPrefixCapacity = 0;

// Makes room for `length` characters, a terminator and one more character (which zib_fixpath may
// add), keeping the text held so far.
void reserveZoomPrefix(int length) {
  int needed = std::max(length + 2, kPathBufferSize);
  if (needed <= zoomPrefixCapacity) return;
  text grown = textNewSize(needed);
  if (zoomPrefixBuffer) {
    std::memcpy(grown, zoomPrefixBuffer, static_cast<std::size_t>(zoomPrefixCapacity));
    freeText(zoomPrefixBuffer);
  } else {
    grown[0] = '\0';
  }
  zoomPrefixBuffer = grown;
  zoomPrefixCapacity = needed;
}

void appendToZoomPrefix(const char* piece) {
  int length = static_cast<int>(std::strlen(zoomPrefixBuffer));
  int pieceLength = static_cast<int>(std::strlen(piece));
  reserveZoomPrefix(length + pieceLength);
  std::memcpy(zoomPrefixBuffer + length, piece, static_cast<std::size_t>(pieceLength) + 1);
}

// The display text of status row 2, rebuilt by every statusSearchRow.
std::string statusRowText;

// The line cut into the stretch before the current node, the node as "<name>" in reverse video and
// the stretch after it; the whole line as one stretch when `marks` does not find getTreeLine's mark
// bytes at its columns (no current node there, or the line-too-long text). The text stays raw: the
// name's own control bytes become '?' when it is drawn.
std::vector<LinePiece> lineRuns(const char* line, NodeMarks marks) {
  int open = marks.open >= 0 ? byteAtColumn(line, marks.open) : -1;
  int close = open >= 0 && marks.close > marks.open ? byteAtColumn(line, marks.close) : -1;
  if (close < 0 || line[open] != kCurrentNodeStart || line[close] != kCurrentNodeEnd) {
    return {{line, 0}};
  }
  std::string name(line + open + 1, static_cast<std::size_t>(close - open - 1));
  return {{std::string(line, static_cast<std::size_t>(open)), 0},
          {"<" + name + ">", 1},
          {line + close + 1, 0}};
}

}  // namespace

text getZoomPrefix(const dirnode* zoomStack) {
  reserveZoomPrefix(0);
  zoomPrefixBuffer[0] = '\0';
  int count = zoomStack ? getSizeOfDirnode(zoomStack) : 0;
  for (int i = 0; i < count; ++i) {
    const dirnode* placeholder = elementAtDirnode(i, zoomStack);
    if (i > 0) appendToZoomPrefix("/");
    if (placeholder && placeholder->name) appendToZoomPrefix(placeholder->name);
  }
  return zoomPrefixBuffer;
}

text selectedPath(const dirnode* zoomStack, const dirnode* node) {
  getZoomPrefix(zoomStack);
  appendToZoomPrefix(getNodePath(node));
  zib_fixpath(zoomPrefixBuffer, zoomPrefixCapacity);
  reserveZoomPrefix(static_cast<int>(std::strlen(zoomPrefixBuffer)));
  return zoomPrefixBuffer;
}

int nextScreenRow(int row, int delta, int recenter, int lines) {
  if (recenter != 0 || row < 0) row = lines / 2;
  int moved = row - delta;
  if (delta < 0) {
    row = moved >= lines - 1 ? lines - 2 : moved;
  } else {
    row = moved <= 0 ? 1 : moved;
  }
  // On an area of one or two rows the margins above do not fit; the current line must still show.
  return std::clamp(row, 0, std::max(lines - 1, 0));
}

int firstShownLine(int currentLine, int row) { return std::max(currentLine - row, 0); }

int nextHorizontalOffset(int offset, int x, int nameColumns, int columns) {
  int need = x + nameColumns + 3 - columns;
  if (need <= 0) return 0;
  if (offset < need || offset > x - 1) return need;
  return offset;
}

TreeScreenRows planTreeScreen(BrowserState* state, int delta, int recenter, int columns) {
  state->screenRow = nextScreenRow(state->screenRow, delta, recenter, state->treeLines);
  const dirnode* current = state->currentNode;
  TreeScreenRows rows{firstShownLine(current->y, state->screenRow), 0};
  rows.currentRow = current->y - rows.firstLine;
  state->horizontalOffset =
      nextHorizontalOffset(state->horizontalOffset, current->x, textColumns(current->name), columns);
  return rows;
}

const char* statusSearchRow(const BrowserState& state) {
  if (state.searchMode != 1) {
    statusRowText = _("/ = search forward,  ? = search backward,  : = help");
    return statusRowText.c_str();
  }
  statusRowText = _("Search: ");
  statusRowText.append(state.searchBuffer, strnlen(state.searchBuffer, kSearchBufferSize));
  return statusRowText.c_str();
}

NodeMarks currentNodeMarks(const dirnode* current, int line) {
  if (!current || current->y != line) return {-1, -1};
  return {current->x, current->x + nodeNameColumns(current) + 1};
}

std::vector<LinePiece> shownTreeLine(const char* line, int offset, int columns, NodeMarks marks) {
  std::vector<LinePiece> pieces;
  if (!line) return pieces;
  int skip = std::max(offset, 0);
  int room = columns - 1;
  for (const LinePiece& run : lineRuns(line, marks)) {
    if (room <= 0) break;
    int runColumns = textColumns(run.text.c_str());
    if (skip >= runColumns) {
      skip -= runColumns;
      continue;
    }
    int used = 0;
    std::string shown = displaySlice(run.text.c_str(), skip, room, &used);
    if (!pieces.empty() && pieces.back().reverse == run.reverse) {
      pieces.back().text += shown;
    } else if (!shown.empty()) {
      pieces.push_back({shown, run.reverse});
    }
    room -= used;
    // A wide character that did not fit ends the line: nothing after it may show left of it.
    if (used < runColumns - skip) room = 0;
    skip = 0;
  }
  return pieces;
}

}  // namespace zib
