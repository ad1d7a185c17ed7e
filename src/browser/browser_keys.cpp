// The browser's keys: the navigation table (search mode off), the table of both modes, the search
// text, and the chosen path.
#include "browser/browser_keys.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "browser/browser_view.h"
#include "browser/tree_nav.h"
#include "browser/tree_search.h"
#include "browser/zoom_fold.h"
#include "chooser/text_columns.h"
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

dirnode* shownRoot(const BrowserState* state) { return getRootOfDirnode(state->currentNode); }

// Every line from 0 to maxY begins with a node; a line outside that range leaves the cursor.
void goToLine(BrowserState* state, int line) {
  dirnode* found = findNodeAtLine(shownRoot(state), line);
  if (found) state->currentNode = found;
}

void stepRight(BrowserState* state, BrowseCall* call) {
  dirnode*& current = state->currentNode;
  if (current->fold == 1) foldNode(current, 0, &call->maxY);
  current = nextNodeInOrder(current, call->graphics);
}

void jumpToSameName(BrowserState* state, int forward, const BrowseCall* call) {
  dirnode*& current = state->currentNode;
  const char* name = current->name;
  current = forward ? searchForward(name, current, 1, call->ignoreCase)
                    : searchBackward(name, current, 1, call->ignoreCase);
}

// Searches for the pattern of the search text in its direction, when it has one.
void runSearch(BrowserState* state, const BrowseCall* call) {
  const char* text = state->searchBuffer;
  if (std::strlen(text) < 2) return;
  const char* pattern = text + 1;
  dirnode*& current = state->currentNode;
  current = text[0] == '/' ? searchForward(pattern, current, 0, call->ignoreCase)
                           : searchBackward(pattern, current, 0, call->ignoreCase);
}

// Takes the last character off the search text: all the bytes of a multibyte one, which arrive
// as keys of their own, so that no piece of a character is left behind.
void eraseSearchCharacter(BrowserState* state) {
  std::size_t length = std::strlen(state->searchBuffer);
  if (length == 1) {
    state->searchMode = 0;
  } else if (length > 1) {
    // The direction character is ASCII, so the last character of a longer text begins after it.
    state->searchBuffer[lastCharacterStart(state->searchBuffer)] = '\0';
  }
}

// A character typed in search mode: added to the search text and searched, but for the direction
// character itself. The NUL byte cannot be part of a text and is passed over.
void typeSearchCharacter(BrowserState* state, int key, const BrowseCall* call) {
  std::size_t length = std::strlen(state->searchBuffer);
  if (key <= 0 || key > 255 || length >= kSearchBufferSize - 1) return;
  state->searchBuffer[length] = static_cast<char>(key);
  state->searchBuffer[length + 1] = '\0';
  runSearch(state, call);
}

// The node on which w and y act: the current node's parent, or the node itself at the root.
dirnode* levelOwner(const BrowserState* state) {
  dirnode* parent = getParentOfDirnode(state->currentNode);
  return parent ? parent : state->currentNode;
}

void moveToLine(BrowserState* state, Action action, const BrowseCall* call) {
  int y = state->currentNode->y;
  int lines = state->treeLines;
  int half = lines / 2;
  switch (action) {
    case Action::PageForward: goToLine(state, std::min(y + lines, call->maxY)); break;
    case Action::PageBackward: goToLine(state, std::max(y - lines, 0)); break;
    case Action::HalfDown: goToLine(state, std::min(y + half, call->maxY)); break;
    default: goToLine(state, std::max(y - half, 0)); break;
  }
}

// The moves of the cursor; every one keeps it on a node.
void moveCursor(BrowserState* state, Action action, BrowseCall* call) {
  dirnode*& current = state->currentNode;
  switch (action) {
    case Action::Parent: current = parentOrSelf(current); break;
    case Action::Down: current = nodeDown(current, call->graphics); break;
    case Action::Up: current = nodeUp(current, call->graphics); break;
    case Action::Right: stepRight(state, call); break;
    case Action::NextSame: jumpToSameName(state, 1, call); break;
    case Action::PreviousSame: jumpToSameName(state, 0, call); break;
    case Action::LineStart: goToLine(state, current->y); break;
    case Action::LineEnd: current = lastNodeOnLine(current); break;
    case Action::Root: current = shownRoot(state); break;
    case Action::LastDir: current = lastNodeOfTree(current); break;
    default: moveToLine(state, action, call); break;
  }
}

// The changes of the view: zoom, fold and condense; the cursor stays on its node.
void changeView(BrowserState* state, Action action, BrowseCall* call) {
  int* maxY = &call->maxY;
  dirnode* current = state->currentNode;
  switch (action) {
    case Action::ZoomIn: zoomIn(state->zoomStack, current, maxY); break;
    case Action::ZoomOut: zoomOut(state->zoomStack, current, maxY); break;
    case Action::FoldLevel: condenseCurrentLevel(current, maxY); break;
    case Action::FoldSubdirLevel: condenseSubdirLevel(current, maxY); break;
    case Action::FoldBelow: condenseSubtree(levelOwner(state), 1, maxY); break;
    case Action::UnfoldBelow: condenseSubtree(levelOwner(state), 0, maxY); break;
    case Action::UnfoldAll: condenseTree(current, 0, maxY); break;
    case Action::Fold: foldNode(current, 1, maxY); break;
    default: foldNode(current, 0, maxY); break;
  }
}

KeyOutcome carryOut(BrowserState* state, Action action, BrowseCall* call) {
  switch (action) {
    case Action::BeginSearch:
      state->searchMode = 1;
      state->searchBuffer[0] = '\0';
      return KeyOutcome::Redraw;
    case Action::Repeat: runSearch(state, call); return KeyOutcome::Redraw;
    case Action::Select: return KeyOutcome::Select;
    case Action::Help: return KeyOutcome::Help;
    case Action::Escape:
      if (state->searchMode != 1) return KeyOutcome::Abort;
      state->searchMode = 0;
      return KeyOutcome::Redraw;
    case Action::Erase: eraseSearchCharacter(state); return KeyOutcome::Redraw;
    case Action::Resize: return KeyOutcome::Resize;
    case Action::Hangup: return KeyOutcome::Abort;
    case Action::ZoomIn: case Action::ZoomOut: case Action::FoldLevel: case Action::FoldSubdirLevel:
    case Action::FoldBelow: case Action::UnfoldBelow: case Action::UnfoldAll: case Action::Fold:
    case Action::Unfold:
      changeView(state, action, call);
      return KeyOutcome::Redraw;
    default: moveCursor(state, action, call); return KeyOutcome::Redraw;
  }
}

}  // namespace

void beginBrowse(BrowserState* state, BrowseCall* call, dirnode* start, int lines, int ignoreCase,
                 int graphics) {
  resetBrowserState(state, start, lines);
  call->maxY = lastNodeOfTree(start) ? lastNodeOfTree(start)->y : 0;
  call->ignoreCase = ignoreCase;
  call->graphics = graphics;
}

KeyOutcome applyBrowserKey(BrowserState* state, BrowseCall* call, int key) {
  KeyOutcome outcome = KeyOutcome::Redraw;
  if (state->searchMode != 1) {
    if (key == 'q') return KeyOutcome::Select;
    if (const Action* action = findAction(kNavigationKeys, key)) outcome = carryOut(state, *action, call);
  }
  const Action* common = findAction(kCommonKeys, key);
  if (!common) {
    if (state->searchMode == 1) typeSearchCharacter(state, key, call);
    return outcome;
  }
  KeyOutcome last = carryOut(state, *common, call);
  return outcome == KeyOutcome::Redraw ? last : outcome;
}

text browseResult(const BrowserState& state, const int* keepDrive) {
  text result = selectedPath(state.zoomStack, state.currentNode);
  // A drive's node hangs below the tree's root, so its path reads /c:/dir; the chosen directory is
  // c:/dir. Only where the path rules know drives: elsewhere the slash begins an absolute path.
  if (keepDrive && *keepDrive && result[0] == '/' && hasDrivePrefix(result + 1)) {
    std::memmove(result, result + 1, std::strlen(result));
  }
  zib_fixpath(result, static_cast<int>(std::strlen(result)) + 2);
  return result;
}

}  // namespace zib
