// The browser's keys: the navigation table (search mode off), the table of both modes, the search
// text, and the chosen path.
#include "browser/browser_keys.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "browser/browser_state.h"
#include "browser/browser_view.h"
#include "browser/tree_nav.h"
#include "browser/tree_search.h"
#include "browser/zoom_fold.h"
#include "paths/fixpath.h"
#include "paths/path_rules.h"

namespace zib {

namespace {

enum class Action {
  Parent, Down, Up, Right, NextSame, PreviousSame, LineStart, LineEnd, Root, LastDir,
  PageForward, PageBackward, HalfDown, HalfUp, BeginSearch, Repeat, Select, Help,
  ZoomIn, ZoomOut, FoldLevel, FoldSubdirLevel, FoldBelow, UnfoldBelow, UnfoldAll, Fold, Unfold,
  Escape, Erase, Resize, Hangup,
};

struct KeyBinding {
  int key;
  Action action;
};

constexpr int ctrl(char letter) { return letter & 0x1f; }

// Keys of navigation mode; q is handled before this table, as the select of both modes.
constexpr KeyBinding kNavigationKeys[] = {
    {'h', Action::Parent},     {',', Action::Parent},       {'j', Action::Down},
    {'k', Action::Up},         {'l', Action::Right},        {'.', Action::Right},
    {' ', Action::NextSame},   {'*', Action::NextSame},     {'v', Action::NextSame},
    {'#', Action::PreviousSame}, {'p', Action::PreviousSame}, {ctrl('H'), Action::PreviousSame},
    {kKeyBackspace, Action::PreviousSame}, {'^', Action::LineStart}, {'a', Action::LineStart},
    {'$', Action::LineEnd},    {'e', Action::LineEnd},      {'1', Action::Root},
    {'g', Action::LastDir},    {'G', Action::LastDir},      {'f', Action::PageForward},
    {'b', Action::PageBackward}, {'d', Action::HalfDown},   {'u', Action::HalfUp},
    {'/', Action::BeginSearch}, {'?', Action::BeginSearch}, {'n', Action::Repeat},
    {':', Action::Help},       {'z', Action::ZoomIn},       {'i', Action::ZoomIn},
    {'Z', Action::ZoomOut},    {'o', Action::ZoomOut},      {'c', Action::FoldLevel},
    {'C', Action::FoldSubdirLevel}, {'w', Action::FoldBelow}, {'y', Action::UnfoldBelow},
    {'r', Action::UnfoldAll},  {'-', Action::Fold},         {'+', Action::Unfold},
    {'=', Action::Unfold},
};

// Keys of both modes.
constexpr KeyBinding kCommonKeys[] = {
    {kCharEnter, Action::Select},  {kKeyEnter, Action::Select},     {kCharEscape, Action::Escape},
    {ctrl('C'), Action::Escape},   {ctrl('Q'), Action::Escape},     {ctrl('X'), Action::Escape},
    {ctrl(']'), Action::Escape},   {ctrl('H'), Action::Erase},      {kKeyBackspace, Action::Erase},
    {127, Action::Erase},          {kKeyDelete, Action::Erase},     {kKeyLeft, Action::Parent},
    {kKeyDown, Action::Down},      {kKeyUp, Action::Up},            {kKeyRight, Action::Right},
    {ctrl('A'), Action::LineStart}, {kKeyHome, Action::LineStart},  {ctrl('E'), Action::LineEnd},
    {kKeyEnd, Action::LineEnd},    {ctrl('G'), Action::LastDir},    {ctrl('F'), Action::PageForward},
    {kKeyPageDown, Action::PageForward}, {ctrl('B'), Action::PageBackward},
    {kKeyPageUp, Action::PageBackward}, {ctrl('D'), Action::HalfDown}, {ctrl('U'), Action::HalfUp},
    {ctrl('V'), Action::NextSame}, {ctrl('P'), Action::PreviousSame}, {ctrl('N'), Action::Repeat},
    {ctrl('I'), Action::ZoomIn},   {ctrl('O'), Action::ZoomOut},    {ctrl('Y'), Action::UnfoldBelow},
    {ctrl('R'), Action::UnfoldAll}, {kKeyPadMinus, Action::Fold},   {kKeyPadPlus, Action::Unfold},
    {kKeyHelp, Action::Help},      {kKeyResize, Action::Resize},    {kKeyHangup, Action::Hangup},
};

template <std::size_t N>
const Action* findAction(const KeyBinding (&table)[N], int key) {
  auto found = std::find_if(std::begin(table), std::end(table),
                            [key](const KeyBinding& binding) { return binding.key == key; });
  return found == std::end(table) ? nullptr : &found->action;
}

dirnode* shownRoot() { return getRootOfDirnode(currentNode); }

// Every line from 0 to maxY begins with a node; a line outside that range leaves the cursor.
void goToLine(int line) {
  dirnode* found = findNodeAtLine(shownRoot(), line);
  if (found) currentNode = found;
}

void stepRight(BrowseCall* call) {
  if (currentNode->fold == 1) foldNode(currentNode, 0, &call->maxY);
  currentNode = nextNodeInOrder(currentNode, call->graphics);
}

void jumpToSameName(int forward, const BrowseCall* call) {
  const char* name = currentNode->name;
  currentNode = forward ? searchForward(name, currentNode, 1, call->ignoreCase)
                        : searchBackward(name, currentNode, 1, call->ignoreCase);
}

// Searches for the pattern of the search text in its direction, when it has one.
void runSearch(const BrowseCall* call) {
  if (std::strlen(searchBuffer) < 2) return;
  const char* pattern = searchBuffer + 1;
  currentNode = searchBuffer[0] == '/' ? searchForward(pattern, currentNode, 0, call->ignoreCase)
                                       : searchBackward(pattern, currentNode, 0, call->ignoreCase);
}

void eraseSearchCharacter() {
  std::size_t length = std::strlen(searchBuffer);
  if (length == 1) {
    searchMode = 0;
  } else if (length > 1) {
    searchBuffer[length - 1] = '\0';
  }
}

// A character typed in search mode: added to the search text and searched, but for the direction
// character itself. The NUL byte cannot be part of a text and is passed over.
void typeSearchCharacter(int key, const BrowseCall* call) {
  std::size_t length = std::strlen(searchBuffer);
  if (key <= 0 || key > 255 || length >= kSearchBufferSize - 1) return;
  searchBuffer[length] = static_cast<char>(key);
  searchBuffer[length + 1] = '\0';
  runSearch(call);
}

// The node on which w and y act: the current node's parent, or the node itself at the root.
dirnode* levelOwner() {
  dirnode* parent = getParentOfDirnode(currentNode);
  return parent ? parent : currentNode;
}

void moveToLine(Action action, const BrowseCall* call) {
  int y = currentNode->y;
  int half = treeLines / 2;
  switch (action) {
    case Action::PageForward: goToLine(std::min(y + treeLines, call->maxY)); break;
    case Action::PageBackward: goToLine(std::max(y - treeLines, 0)); break;
    case Action::HalfDown: goToLine(std::min(y + half, call->maxY)); break;
    default: goToLine(std::max(y - half, 0)); break;
  }
}

// The moves of the cursor; every one keeps it on a node.
void moveCursor(Action action, BrowseCall* call) {
  switch (action) {
    case Action::Parent: currentNode = parentOrSelf(currentNode); break;
    case Action::Down: currentNode = nodeDown(currentNode, call->graphics); break;
    case Action::Up: currentNode = nodeUp(currentNode, call->graphics); break;
    case Action::Right: stepRight(call); break;
    case Action::NextSame: jumpToSameName(1, call); break;
    case Action::PreviousSame: jumpToSameName(0, call); break;
    case Action::LineStart: goToLine(currentNode->y); break;
    case Action::LineEnd: currentNode = lastNodeOnLine(currentNode); break;
    case Action::Root: currentNode = shownRoot(); break;
    case Action::LastDir: currentNode = lastNodeOfTree(currentNode); break;
    default: moveToLine(action, call); break;
  }
}

// The changes of the view: zoom, fold and condense; the cursor stays on its node.
void changeView(Action action, BrowseCall* call) {
  int* maxY = &call->maxY;
  switch (action) {
    case Action::ZoomIn: zoomIn(zoomStack, currentNode, maxY); break;
    case Action::ZoomOut: zoomOut(zoomStack, currentNode, maxY); break;
    case Action::FoldLevel: condenseCurrentLevel(currentNode, maxY); break;
    case Action::FoldSubdirLevel: condenseSubdirLevel(currentNode, maxY); break;
    case Action::FoldBelow: condenseSubtree(levelOwner(), 1, maxY); break;
    case Action::UnfoldBelow: condenseSubtree(levelOwner(), 0, maxY); break;
    case Action::UnfoldAll: condenseTree(currentNode, 0, maxY); break;
    case Action::Fold: foldNode(currentNode, 1, maxY); break;
    default: foldNode(currentNode, 0, maxY); break;
  }
}

KeyOutcome carryOut(Action action, BrowseCall* call) {
  switch (action) {
    case Action::BeginSearch:
      searchMode = 1;
      searchBuffer[0] = '\0';
      return KeyOutcome::Redraw;
    case Action::Repeat: runSearch(call); return KeyOutcome::Redraw;
    case Action::Select: return KeyOutcome::Select;
    case Action::Help: return KeyOutcome::Help;
    case Action::Escape:
      if (searchMode != 1) return KeyOutcome::Abort;
      searchMode = 0;
      return KeyOutcome::Redraw;
    case Action::Erase: eraseSearchCharacter(); return KeyOutcome::Redraw;
    case Action::Resize: return KeyOutcome::Resize;
    case Action::Hangup: return KeyOutcome::Abort;
    case Action::ZoomIn: case Action::ZoomOut: case Action::FoldLevel: case Action::FoldSubdirLevel:
    case Action::FoldBelow: case Action::UnfoldBelow: case Action::UnfoldAll: case Action::Fold:
    case Action::Unfold:
      changeView(action, call);
      return KeyOutcome::Redraw;
    default: moveCursor(action, call); return KeyOutcome::Redraw;
  }
}

}  // namespace

void beginBrowse(BrowseCall* call, dirnode* start, int lines, int ignoreCase, int graphics) {
  resetBrowserState(start, lines);
  call->maxY = lastNodeOfTree(start) ? lastNodeOfTree(start)->y : 0;
  call->ignoreCase = ignoreCase;
  call->graphics = graphics;
}

KeyOutcome applyBrowserKey(int key, BrowseCall* call) {
  KeyOutcome outcome = KeyOutcome::Redraw;
  if (searchMode != 1) {
    if (key == 'q') return KeyOutcome::Select;
    if (const Action* action = findAction(kNavigationKeys, key)) outcome = carryOut(*action, call);
  }
  const Action* common = findAction(kCommonKeys, key);
  if (!common) {
    if (searchMode == 1) typeSearchCharacter(key, call);
    return outcome;
  }
  KeyOutcome last = carryOut(*common, call);
  return outcome == KeyOutcome::Redraw ? last : outcome;
}

text browseResult(const int* keepDrive) {
  text result = selectedPath(zoomStack, currentNode);
  // A drive's node hangs below the tree's root, so its path reads /c:/dir; the chosen directory is
  // c:/dir. Only where the path rules know drives: elsewhere the slash begins an absolute path.
  if (keepDrive && *keepDrive && result[0] == '/' && hasDrivePrefix(result + 1)) {
    std::memmove(result, result + 1, std::strlen(result));
  }
  zib_fixpath(result, static_cast<int>(std::strlen(result)) + 2);
  return result;
}

}  // namespace zib
