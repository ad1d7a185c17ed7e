// Composing the text of one tree line from its start node up to the root, and the -gd print.
#include "browser/tree_lines.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "browser/tree_build.h"
#include "containers/i18n.h"

namespace zib {

namespace {

// The line is composed from its end towards its beginning, each piece put in front of the text so
// far, and moved to the start of the buffer when it is complete.
text treeLineBuffer = nullptr;

// Where the node's piece stands relative to the child K through which the walk came, on the line
// being built.
enum class PieceKind { Start, OnlyChild, FirstChild, MiddleChild, LastChild };

struct LineBuilder {
  int begin;  // first byte of the text built so far; kTreeLineSize - 1 when empty

  int length() const { return kTreeLineSize - 1 - begin; }

  // Puts `count` copies of `c` in front; the caller has made sure that they fit.
  void prependRepeated(char c, int count) {
    begin -= count;
    std::memset(treeLineBuffer + begin, c, static_cast<size_t>(count));
  }

  void prependText(const char* s, int count) {
    if (count <= 0) return;
    begin -= count;
    std::memcpy(treeLineBuffer + begin, s, static_cast<size_t>(count));
  }
};

PieceKind pieceKind(const dirnode* node, int childY) {
  if (node->fold == 1 || node->size <= 0) return PieceKind::Start;
  if (node->size == 1) return PieceKind::OnlyChild;
  if (childY == node->y) return PieceKind::FirstChild;
  const dirnode* last = node->subdirs[node->size - 1];
  if (last && childY == last->y) return PieceKind::LastChild;
  return PieceKind::MiddleChild;
}

// One node's piece of a line: either blank, name, blank and the connector, or as many blanks as
// the name has columns and the connector.
struct Piece {
  int withName;
  const char* connector;
};

Piece choosePiece(PieceKind kind, int ownLine, int childFold) {
  int folded = childFold == 1;
  switch (kind) {
    case PieceKind::Start:
      return {1, ""};
    case PieceKind::OnlyChild:
      if (ownLine) return {1, folded ? "--+" : "---"};
      return {0, "     "};
    case PieceKind::FirstChild:
      if (ownLine) return {1, folded ? "-++" : "-+-"};
      return {0, "  |  "};
    case PieceKind::MiddleChild:
      if (ownLine) return {0, folded ? "  |+" : "  |-"};
      return {0, "  |  "};
    case PieceKind::LastChild:
      if (ownLine) return {0, folded ? "  `+" : "  `-"};
      return {0, "     "};
  }
  return {0, ""};
}

int pieceLength(const Piece& piece, int nameBytes, int width) {
  int connector = static_cast<int>(std::strlen(piece.connector));
  return piece.withName ? nameBytes + 2 + connector : width + connector;
}

// Puts the piece of `node` (a name of `nameBytes` bytes and `width` columns) in front of the line.
void prependPiece(LineBuilder& line, const Piece& piece, const dirnode* node, int nameBytes, int width, int marked) {
  line.prependText(piece.connector, static_cast<int>(std::strlen(piece.connector)));
  if (!piece.withName) {
    line.prependRepeated(' ', width);
    return;
  }
  line.prependRepeated(marked ? kCurrentNodeEnd : ' ', 1);
  line.prependText(node->name, nameBytes);
  line.prependRepeated(marked ? kCurrentNodeStart : ' ', 1);
}

const char* lineTooLong() {
  std::snprintf(treeLineBuffer, kTreeLineSize, "%s", _("Zib: error: line too long in function getTreeLine()"));
  return treeLineBuffer;
}

}  // namespace

const char* getTreeLine(const dirnode* node, int childY, const int* lineY, const dirnode* current,
                        int childFold) {
  if (!node || !lineY) return nullptr;
  if (!treeLineBuffer) treeLineBuffer = textNewSize(kTreeLineSize);
  LineBuilder line{kTreeLineSize - 1};
  treeLineBuffer[kTreeLineSize - 1] = '\0';
  for (;;) {
    PieceKind kind = pieceKind(node, childY);
    if (kind == PieceKind::Start) line.begin = kTreeLineSize - 1;
    int nameBytes = 0;
    int width = measureNodeName(node, &nameBytes);
    Piece piece = choosePiece(kind, *lineY == childY, childFold);
    // The first test is the documented limit; the second keeps the buffer safe whatever the
    // widths, with room for the root's leading blank and the terminator.
    if (line.length() + nameBytes + 8 > kTreeLineSize ||
        line.length() + pieceLength(piece, nameBytes, width) + 2 > kTreeLineSize) {
      return lineTooLong();
    }
    prependPiece(line, piece, node, nameBytes, width, node == current);
    if (!node->parent) break;
    childY = node->y;
    childFold = node->fold;
    node = node->parent;
  }
  if (*lineY != 0) line.prependRepeated(' ', 1);
  std::memmove(treeLineBuffer, treeLineBuffer + line.begin, static_cast<size_t>(line.length() + 1));
  return treeLineBuffer;
}

void dumpTree(const dirnode* tree) {
  if (!tree) return;
  // Pre-order over every node, folded or not; each leaf ends one line.
  std::vector<const dirnode*> pending{tree};
  while (!pending.empty()) {
    const dirnode* node = pending.back();
    pending.pop_back();
    if (node->size <= 0) {
      std::puts(getTreeLine(node, node->y, &node->y, nullptr, 0));
      continue;
    }
    for (int i = node->size - 1; i >= 0; i--) {
      if (node->subdirs[i]) pending.push_back(node->subdirs[i]);
    }
  }
}

}  // namespace zib
