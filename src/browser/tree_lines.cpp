// Composing the text of one tree line from its start node up to the root, and the -gd print.
#include "browser/tree_lines.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "browser/tree_build.h"
#include "chooser/text_columns.h"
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

// 1 when `tree` is a root laid out as layoutTree leaves a fresh tree: nothing folded, no empty child
// slot, every y where the layout puts it. Then the line of every leaf follows from the shape alone.
int isFreshLayout(const dirnode* tree) {
  if (tree->parent || tree->y != 0) return 0;
  struct Frame {
    const dirnode* node;
    int next;
  };
  std::vector<Frame> stack{{tree, 0}};
  int lastLine = 0;
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.node->fold == 1) return 0;
    if (top.next >= top.node->size) {
      stack.pop_back();
      continue;
    }
    int position = top.next++;
    const dirnode* child = top.node->subdirs[position];
    if (!child || child->y != (position == 0 ? top.node->y : lastLine + 1)) return 0;
    lastLine = child->y;
    stack.push_back({child, 0});
  }
  return 1;
}

// Appends a piece left to right: blank, name, blank and the connector, or blanks and the connector.
void appendPiece(std::string& out, const Piece& piece, const dirnode* node, int nameBytes, int width) {
  if (piece.withName) {
    out += ' ';
    out.append(node->name, static_cast<size_t>(nameBytes));
    out += ' ';
  } else {
    out.append(static_cast<size_t>(width), ' ');
  }
  out += piece.connector;
}

// The kind of a node's piece on the lines below the first one of its child at `position`.
PieceKind childKind(const dirnode* node, int position) {
  if (node->size == 1) return PieceKind::OnlyChild;
  if (position == 0) return PieceKind::FirstChild;
  return position == node->size - 1 ? PieceKind::LastChild : PieceKind::MiddleChild;
}

// The print's output, gathered in storage of its own and written to stdout in large blocks rather
// than line by line.
struct PrintBlock {
  char data[1 << 16];
  size_t used;
};
PrintBlock printBlock;

// Set while printing to a terminal: names are then shown in their display form, so that a control byte
// in a directory name cannot recolour the screen or retitle the window. Pipes and files get the bytes.
bool printToTerminal = false;

void flushPrintBlock() {
  std::fwrite(printBlock.data, 1, printBlock.used, stdout);
  printBlock.used = 0;
}

void appendPrintLine(const std::string& line) {
  if (printBlock.used + line.size() + 1 > sizeof printBlock.data) flushPrintBlock();
  if (line.size() + 1 > sizeof printBlock.data) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::putchar('\n');
    return;
  }
  std::memcpy(printBlock.data + printBlock.used, line.data(), line.size());
  printBlock.used += line.size();
  printBlock.data[printBlock.used++] = '\n';
}

void writePrintLine(const std::string& line) {
  if (printToTerminal) {
    appendPrintLine(displayForm(line.c_str()));
  } else {
    appendPrintLine(line);
  }
}

// A node of the print's walk whose children are being printed.
struct PrintFrame {
  const dirnode* node;
  int next;           // the child to print next
  int width;          // display columns of the node's name
  int maxBytes;       // the longest name in bytes from the root down to this node
  size_t leftLength;  // length of the text left of this node's piece on its lines but the first
};

// Goes on to the next child of frame's node; `left` becomes the text left of the child's piece on
// the child's lines but the first.
const dirnode* enterNextChild(PrintFrame& frame, std::string& left) {
  int position = frame.next++;
  left.resize(frame.leftLength);
  left.append(static_cast<size_t>(frame.width), ' ');
  left += choosePiece(childKind(frame.node, position), 0, 0).connector;
  return frame.node->subdirs[position];
}

// Writes the lines of a fresh tree (isFreshLayout) in one pre-order pass, left to right: the lines
// below a node share the text left of it, so no line is composed from its end up. A line that
// comes near the length limit is composed by getTreeLine, which decides about the limit.
void printFreshTree(const dirnode* tree) {
  std::string line;        // the line being written, up to the node in hand
  std::string left = " ";  // what stands left of the node in hand on its lines but the first
  std::vector<PrintFrame> stack;
  const dirnode* node = tree;
  for (;;) {
    int bytes = 0;
    int width = measureNodeName(node, &bytes);
    int maxBytes = std::max(bytes, stack.empty() ? 0 : stack.back().maxBytes);
    if (node->size > 0) {
      appendPiece(line, choosePiece(childKind(node, 0), 1, 0), node, bytes, width);
      stack.push_back({node, 0, width, maxBytes, left.size()});
      node = enterNextChild(stack.back(), left);
      continue;
    }
    appendPiece(line, choosePiece(PieceKind::Start, 1, 0), node, bytes, width);
    if (line.size() + static_cast<size_t>(maxBytes) + 8 > kTreeLineSize) {
      line = getTreeLine(node, node->y, &node->y, nullptr, 0);
    }
    writePrintLine(line);
    // The next line begins at the next child of the nearest node that has one left.
    while (!stack.empty() && stack.back().next >= stack.back().node->size) stack.pop_back();
    if (stack.empty()) break;
    PrintFrame& owner = stack.back();
    line.assign(left, 0, owner.leftLength);
    appendPiece(line, choosePiece(childKind(owner.node, owner.next), 1, 0), owner.node, 0, owner.width);
    node = enterNextChild(owner, left);
  }
  flushPrintBlock();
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
  printToTerminal = stdoutIsTerminal();
  if (isFreshLayout(tree)) {
    printFreshTree(tree);
    return;
  }
  // Pre-order over every node, folded or not; each leaf ends one line.
  std::vector<const dirnode*> pending{tree};
  while (!pending.empty()) {
    const dirnode* node = pending.back();
    pending.pop_back();
    if (node->size <= 0) {
      const char* line = getTreeLine(node, node->y, &node->y, nullptr, 0);
      std::puts(printToTerminal ? displayForm(line).c_str() : line);
      continue;
    }
    for (int i = node->size - 1; i >= 0; i--) {
      if (node->subdirs[i]) pending.push_back(node->subdirs[i]);
    }
  }
}

}  // namespace zib
