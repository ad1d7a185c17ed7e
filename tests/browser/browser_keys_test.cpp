// The browser's key model: key sequences over laid-out trees, the node under the cursor, the search
// text, the view's folds and zoom, and the chosen path.
#include "browser/browser_keys.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "browser_record.h"
#include "tree_fixture.h"
#include "browser/tree_nav.h"
#include "support/fixture.h"

namespace zib {
namespace {

// Ctrl with a letter sends the letter's place in the alphabet: C is 3, N is 14, X is 24. Ctrl-] is
// 0x5d with only its low five bits kept, 0x1d or 29. Named codes also avoid a trap of string
// literals: a \x escape swallows every hex digit after it, so a control code written as an escape
// must not be followed directly by a digit or a letter from a to f.
constexpr int kCtrlC = 3, kCtrlN = 14, kCtrlQ = 17, kCtrlX = 24, kCtrlBracket = 29;
// Codes 8 and 127 are kept apart because the key model treats them differently in navigation mode:
// 8 goes back to a node of the same name and shortens the search text, 127 only shortens the text.
// Alternative navigation is a bit added to the normal graphics value, not a parameter of its own.
constexpr int kBackspaceChar = 8, kDel = 127, kNormal = 1, kAlternative = 1 | kAlternativeNavigation;

// The characters of `s`, then the special keys of `tail`.
std::vector<int> K(std::string_view s, std::initializer_list<int> tail = {}) {
  // Bytes come as curses delivers them, 0 to 255.
  std::vector<int> keys;
  // Where char is signed, a byte such as \xe6 would become -26 instead of 230 without the cast,
  // and the UTF-8 cases would feed keys that curses never sends for a byte.
  for (char c : s) keys.push_back(static_cast<unsigned char>(c));
  // The tail comes after the whole of `s`, so a special key in the middle of a sequence needs
  // everything behind it in the tail too, as in {kDel, kCtrlN}. Plain character codes may stand
  // there as well.
  keys.insert(keys.end(), tail);
  return keys;
}

// One call of the key model: its own browser state, the state of the call, the last key's outcome.
struct Session {
  // This member makes Session move-only. When play returns its Session by value, the zoom stack
  // passes to the new record and the old one is left with null, so the stack is freed once. The
  // current node points into the test's tree, so the tree is declared before the session and
  // outlives it.
  BrowserRecord state;
  BrowseCall call{};
  KeyOutcome last = KeyOutcome::Redraw;
};

// Starts a call on `tree` at `start` and feeds it `keys`; the outcome of the last key is kept.
Session play(TestTree& tree, const char* start, const std::vector<int>& keys, int lines = 20,
             int graphics = kNormal, int ignoreCase = 1) {
  // Every call of play starts from a default record, so no search text, zoom or cursor carries
  // over from an earlier case.
  Session session;
  dirnode* node = tree.at(start);
  // ASSERT_NE works only in functions returning void, so this is an EXPECT. The start path is
  // streamed because it is what a mistyped case has to be found by.
  EXPECT_NE(node, nullptr) << start;
  // This must come before the first key, since it sets the cursor and the size of the view. Mind
  // the order: beginBrowse takes ignoreCase before graphics, play takes them the other way round,
  // and as both are ints a swap still compiles.
  beginBrowse(&session.state, &session.call, node, lines, ignoreCase, graphics);
  // The loop does not stop at Select or Abort, and earlier outcomes are overwritten. A case that
  // tests an ending key must therefore have it last: in "/s\x1b\x1b" the first Esc only leaves
  // search mode, and the Abort that is checked comes from the second.
  for (int key : keys) session.last = applyBrowserKey(&session.state, &session.call, key);
  return session;
}

// The path of the current node in the whole tree, zoom prefix and all.
std::string chosen(const Session& session) {
  // The flag is set, yet under the Linux rules the leading slash stays, so the zoom tests can
  // compare with full paths such as /src/app. They need this function because getNodePath alone
  // gives "/" for a node that has been zoomed into.
  int keepDrive = 1;
  return browseResult(session.state, &keepDrive);
}

// The full paths of the folded nodes in pre-order, joined by blanks.
void collectFolded(const dirnode* node, const std::string& path, std::string* out) {
  // Only children are looked at, so the node passed in is never reported, not even when it is
  // folded itself.
  for (int i = 0; i < node->size; i++) {
    const dirnode* child = node->subdirs[i];
    std::string childPath = path + "/" + child->name;
    // The child is added before the recursion below, which gives the pre-order the expected
    // strings rely on: "/src /src/app /tmp /tmp/a". The blank goes in only once something stands
    // before it, so no fold at all gives an empty string.
    if (child->fold == 1) *out += (out->empty() ? "" : " ") + childPath;
    // The descent goes on below a folded node, so folds hidden inside another fold are found too,
    // such as /src/app under a folded /src.
    collectFolded(child, childPath, out);
  }
}
// The walk starts with an empty path at the root, which makes the first level come out as "/src"
// and not "//src".
std::string folded(TestTree& tree) {
  std::string out;
  collectFolded(tree.root(), "", &out);
  return out;
}

// One cursor movement: `name` labels a failure, `start` must be a path of the example tree, and
// `expected` is the node path after the last key.
struct MoveCase {
  const char* name;
  const char* start;
  std::vector<int> keys;
  const char* expected;
};

// Runs each case with case ignored, the default of play. Since the last outcome must be Redraw,
// keys that select, abort, resize or show the help do not belong in these tables.
void checkMoves(const std::vector<MoveCase>& cases, int lines, int graphics) {
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Folds are stored in the tree's nodes, so each case builds its own tree; otherwise the "-" of
    // one case would still hide nodes in the next.
    TestTree tree(kExamplePaths);
    Session session = play(tree, c.start, c.keys, lines, graphics);
    EXPECT_EQ(getNodePath(session.state.currentNode), std::string(c.expected));
    // A key that finds nowhere to go still reports Redraw, as with h at the root.
    EXPECT_EQ(session.last, KeyOutcome::Redraw);
  }
}

// Lines of the example tree: 0 / doc; 1 src-old; 2 src app cli; 3 gui; 4 lib; 5 tmp a b.
TEST(BrowserKeys, MovesInNavigationMode) {
  checkMoves({
      // parent, at the root nothing
      {"h goes to the parent", "/src/lib", K("h"), "/src"},
      {"comma goes to the parent", "/src/app/gui", K(","), "/src/app"},
      {"h at the root stays", "/", K("h"), "/"},
      {"left arrow", "/src/app", K("", {kKeyLeft}), "/src"},
      // down and up
      {"j from the root", "/", K("j"), "/doc"},
      {"j to the sibling, again", "/doc", K("jj"), "/src"},
      {"j to the next node of the same depth", "/src/lib", K("j"), "/tmp/a"},
      {"k to the sibling", "/src/lib", K("k"), "/src/app"},
      {"k with no earlier node of the depth", "/src/app", K("k"), "/src"},
      {"down and up arrows", "/doc", K("", {kKeyDown, kKeyDown, kKeyUp}), "/src-old"},
      // step right
      {"l to the first child", "/src", K("l"), "/src/app"},
      {"full stop steps right past the leaf", "/src/app/gui", K("."), "/src/lib"},
      {"l at the last node stays", "/tmp/a/b", K("l"), "/tmp/a/b"},
      {"right arrow unfolds a folded node", "/src", K("-", {kKeyRight}), "/src/app"},
      // same name, taken exactly
      {"space with no other node of the name", "/src/app/gui", K(" "), "/src/app/gui"},
      // lines
      {"a to the first node of the line", "/src/app/cli", K("a"), "/src"},
      {"^ on the root's line", "/doc", K("^"), "/"},
      {"e to the last node of the line", "/src", K("e"), "/src/app/cli"},
      {"$ from the root", "/", K("$"), "/doc"},
      {"e on a folded node stays", "/src", K("-e"), "/src"},
      {"Home and End keys", "/tmp", K("", {kKeyEnd, kKeyHome}), "/tmp"},
      {"Ctrl-E", "/src/app", K("\x05"), "/src/app/cli"},
      {"Ctrl-A", "/src/app/cli", K("\x01"), "/src"},
      // root and last
      {"1 to the root", "/src/app/gui", K("1"), "/"},
      {"g to the last node", "/", K("g"), "/tmp/a/b"},
      {"G and Ctrl-G", "/doc", K("G\x07"), "/tmp/a/b"},
      // pages of 20 lines: bounded by the last line and by line 0
      {"f near the end lands on the last line", "/doc", K("f"), "/tmp"},
      {"b near the top lands on the root", "/src/lib", K("b"), "/"},
      {"Page Down and Page Up", "/src-old", K("", {kKeyPageDown}), "/tmp"},
      {"Ctrl-B", "/tmp/a", K("\x02"), "/"},
      {"Page Up", "/tmp/a", K("", {kKeyPageUp}), "/"},
  }, 20, kNormal);
}

TEST(BrowserKeys, PagesMoveByTheTreeArea) {
  checkMoves({
      {"f by 4 lines", "/", K("f"), "/src/lib"},
      {"b by 4 lines", "/tmp/a/b", K("b"), "/src-old"},
      {"d by half the area", "/", K("d"), "/src"},
      {"u by half the area", "/src/lib", K("u"), "/src"},
      {"Ctrl-D and Ctrl-U", "/src-old", K("\x04\x04\x15"), "/src/app/gui"},
      {"Ctrl-F", "/src", K("\x06"), "/tmp"},
  }, 4, kNormal);
  // An area of one row still pages (by one line) and half pages by nothing.
  checkMoves({
      {"f by one line", "/doc", K("f"), "/src-old"},
      {"d by no line goes to the first node of the line", "/src/app/cli", K("d"), "/src"},
  }, 1, kNormal);
}

// These starts differ from normal navigation on purpose: there j on /src/lib goes to /tmp/a and k
// on /src/app goes to /src, while here both stay. A step right likewise enters a first child but
// does not move past a leaf.
TEST(BrowserKeys, AlternativeNavigationKeepsToSiblings) {
  checkMoves({
      {"j at the last sibling stays", "/src/lib", K("j"), "/src/lib"},
      {"down arrow at the last sibling stays", "/src/lib", K("", {kKeyDown}), "/src/lib"},
      {"k at the first sibling stays", "/src/app", K("k"), "/src/app"},
      {"j to a sibling", "/doc", K("j"), "/src-old"},
      {"l into the first child", "/src", K("l"), "/src/app"},
      {"l on a leaf stays", "/src/lib", K("l"), "/src/lib"},
  }, 20, kAlternative);
}

// The tree has three nodes named x plus two near misses. From /c/x the next one is /a/x, which
// shows both the wrap and that /c/xy, though it begins with x, is not taken.
TEST(BrowserKeys, SameNameJumpsWrapAround) {
  struct Case {
    const char* name;
    const char* start;
    std::vector<int> keys;
    const char* expected;
  } cases[] = {
      {"space to the next x", "/a/x", K(" "), "/b/x"},
      {"v twice", "/a/x", K("vv"), "/c/x"},
      {"* past the end wraps", "/c/x", K("*"), "/a/x"},
      {"# back over the start wraps", "/a/x", K("#"), "/c/x"},
      {"p back", "/c/x", K("p"), "/b/x"},
      {"Ctrl-V and Ctrl-P", "/a/x", K("\x16\x16\x10"), "/b/x"},
      {"Backspace in navigation mode goes back", "/b/x", K("", {kKeyBackspace}), "/a/x"},
      {"Ctrl-H goes back too", "/b/x", K("\x08"), "/a/x"},
      {"DEL does not move", "/b/x", K("\x7f"), "/b/x"},
      {"case counts: X has no other node", "/d/X", K(" "), "/d/X"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestTree tree({"/a/x", "/b/x", "/c/x", "/c/xy", "/d/X"});
    // The last argument regards case, so that /d/X is no partner of the x nodes; play's default
    // would ignore it.
    Session session = play(tree, c.start, c.keys, 20, kNormal, 0);
    EXPECT_EQ(getNodePath(session.state.currentNode), std::string(c.expected));
  }
}

// The search text includes its direction character, "/" or "?", and is empty only while no search
// has been begun. It outlives search mode, so `mode` can be 0 with a text still there for n to
// repeat.
struct SearchCase {
  const char* name;
  const char* start;
  std::vector<int> keys;
  const char* expected;     // path of the current node
  const char* searchText;   // searchBuffer afterwards
  int mode;                 // searchMode afterwards
  KeyOutcome outcome;       // of the last key
};

// All four results are checked for each case because a key may change one and must leave the
// others: DEL shortens the text without moving the cursor, and Esc ends search mode without
// touching the text.
void checkSearches(const std::vector<SearchCase>& cases, int ignoreCase) {
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestTree tree(kExamplePaths);
    Session session = play(tree, c.start, c.keys, 20, kNormal, ignoreCase);
    EXPECT_EQ(getNodePath(session.state.currentNode), std::string(c.expected));
    EXPECT_EQ(std::string(session.state.searchBuffer), std::string(c.searchText));
    EXPECT_EQ(session.state.searchMode, c.mode);
    EXPECT_EQ(session.last, c.outcome);
  }
}

// Each typed character searches onward from the current node, not from where the search began.
// Typing "/src" at the root goes to /src-old on s, to /src on r, and on c wraps round the tree to
// /src-old again. That is why "/sr" and "/src" end on different nodes, and why n with the
// shortened "/sr" then gives /src.
TEST(BrowserKeys, SearchModeTypesAndSearches) {
  checkSearches({
      // beginning: the direction character alone searches nothing
      {"slash begins a forward search", "/", K("/"), "/", "/", 1, KeyOutcome::Redraw},
      {"question mark begins a backward one", "/doc", K("?"), "/doc", "?", 1, KeyOutcome::Redraw},
      {"a new search empties the old text", "/", K("/s\x1b?"), "/src-old", "?", 1, KeyOutcome::Redraw},
      // typing
      {"forward for s", "/", K("/s"), "/src-old", "/s", 1, KeyOutcome::Redraw},
      {"a character that still matches moves on", "/", K("/sr"), "/src", "/sr", 1, KeyOutcome::Redraw},
      {"backward for s from doc", "/doc", K("?s"), "/src", "?s", 1, KeyOutcome::Redraw},
      {"a pattern ending in a slash", "/", K("/app/"), "/src/app/cli", "/app/", 1, KeyOutcome::Redraw},
      {"wildcards in both parts", "/", K("/s*/g?"), "/src/app/gui", "/s*/g?", 1, KeyOutcome::Redraw},
      {"no match leaves the cursor", "/src/lib", K("/x"), "/src/lib", "/x", 1, KeyOutcome::Redraw},
      {"letters of navigation are pattern characters", "/", K("/dj"), "/doc", "/dj", 1, KeyOutcome::Redraw},
      {"colon is a pattern character", "/", K("/:"), "/", "/:", 1, KeyOutcome::Redraw},
      // special keys never become pattern bytes
      {"an unlisted special key", "/", K("/s", {kKeyOther}), "/src-old", "/s", 1, KeyOutcome::Redraw},
      {"a resize", "/", K("/s", {kKeyResize}), "/src-old", "/s", 1, KeyOutcome::Resize},
      {"arrows move in search mode", "/", K("/s", {kKeyDown}), "/src", "/s", 1, KeyOutcome::Redraw},
      {"Ctrl-G moves in search mode", "/", K("/s\x07"), "/tmp/a/b", "/s", 1, KeyOutcome::Redraw},
      {"Ctrl-E moves in search mode", "/", K("/sr\x05"), "/src/app/cli", "/sr", 1, KeyOutcome::Redraw},
      // repeating
      {"Ctrl-N repeats in search mode", "/", K("/s", {kCtrlN}), "/src", "/s", 1, KeyOutcome::Redraw},
      {"n repeats after search mode", "/", K("/s\x1bn"), "/src", "/s", 0, KeyOutcome::Redraw},
      {"n repeats over the end of the tree", "/", K("/s\x1bnn"), "/src-old", "/s", 0, KeyOutcome::Redraw},
      {"n repeats backward", "/doc", K("?s\x1bn"), "/src-old", "?s", 0, KeyOutcome::Redraw},
      {"n before any search", "/doc", K("n"), "/doc", "", 0, KeyOutcome::Redraw},
      {"n after the text was deleted to its direction", "/", K("/s", {kDel, kCtrlN}), "/src-old", "/", 1,
       KeyOutcome::Redraw},
      // deleting
      {"Backspace shortens without a search", "/", K("/sr", {kKeyBackspace}), "/src", "/s", 1,
       KeyOutcome::Redraw},
      {"deleting at the direction ends search mode", "/", K("/", {kKeyDelete}), "/", "/", 0,
       KeyOutcome::Redraw},
      {"DEL in navigation mode shortens the pattern", "/", K("/src\x1b\x7f"), "/src-old", "/sr", 0,
       KeyOutcome::Redraw},
      {"the shortened pattern is repeated", "/", K("/src\x1b\x7fn"), "/src", "/sr", 0, KeyOutcome::Redraw},
      {"Backspace in navigation mode moves and shortens", "/src", K("/src\x1b", {kBackspaceChar}),
       "/src-old", "/sr", 0, KeyOutcome::Redraw},
      {"the Backspace key too", "/src", K("/src\x1b", {kKeyBackspace}), "/src-old", "/sr", 0,
       KeyOutcome::Redraw},
      // ending and selecting
      {"Esc ends search mode only", "/", K("/s\x1b"), "/src-old", "/s", 0, KeyOutcome::Redraw},
      {"a second Esc aborts", "/", K("/s\x1b\x1b"), "/src-old", "/s", 0, KeyOutcome::Abort},
      {"Ctrl-X ends search mode", "/", K("/s", {kCtrlX}), "/src-old", "/s", 0, KeyOutcome::Redraw},
      {"Ctrl-C ends search mode", "/", K("/s", {kCtrlC}), "/src-old", "/s", 0, KeyOutcome::Redraw},
      {"Ctrl-Q ends search mode", "/", K("/s", {kCtrlQ}), "/src-old", "/s", 0, KeyOutcome::Redraw},
      {"Ctrl-] ends search mode", "/", K("/s", {kCtrlBracket}), "/src-old", "/s", 0, KeyOutcome::Redraw},
      {"Enter selects in search mode", "/", K("/s\r"), "/src-old", "/s", 1, KeyOutcome::Select},
      {"q is a pattern character in search mode", "/", K("/q"), "/", "/q", 1, KeyOutcome::Redraw},
      {"a hang-up aborts in search mode", "/", K("/s", {kKeyHangup}), "/src-old", "/s", 1, KeyOutcome::Abort},
  }, 1);
}

TEST(BrowserKeys, DeletingTakesAWholeCharacterOfTheLocale) {
  struct Case {
    const char* locale;
    SearchCase search;
  };
  // The first case types two characters of three bytes each, and one Backspace removes the last
  // three bytes. In the C locale the same key removes only \xa5 and leaves \xe6\x97.
  const Case cases[] = {
      // each byte of a UTF-8 character comes as a key of its own; deleting takes them all
      {"C.UTF-8", {"Backspace after a wide character", "/", K("/\xe6\x97\xa5\xe6\x9c\xac", {kKeyBackspace}), "/",
                   "/\xe6\x97\xa5", 1, KeyOutcome::Redraw}},
      {"C.UTF-8", {"DEL in navigation mode", "/", K("/caf\xc3\xa9\x1b\x7f"), "/src/app/cli", "/caf", 0, KeyOutcome::Redraw}},
      {"C.UTF-8", {"down to the direction", "/", K("/\xc3\xa9", {kDel}), "/", "/", 1, KeyOutcome::Redraw}},
      {"C.UTF-8", {"a byte that starts no character is one", "/", K("/s\xff", {kDel}), "/src-old", "/s", 1,
                   KeyOutcome::Redraw}},
      // where a byte is a character, one byte goes
      {"C", {"Backspace in the C locale", "/", K("/\xe6\x97\xa5", {kKeyBackspace}), "/", "/\xe6\x97", 1,
             KeyOutcome::Redraw}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    // The locale has to be set before the keys are played, since it decides how many bytes one
    // deletion takes. For the same reason each case is passed to checkSearches on its own.
    LocaleScope locale(c.locale, LC_CTYPE);
    checkSearches({c.search}, 1);
  }
}

TEST(BrowserKeys, SearchFollowsTheCaseSetting) {
  checkSearches({
      {"SRC with case regarded finds nothing", "/", K("/SRC"), "/", "/SRC", 1, KeyOutcome::Redraw},
      {"src with case regarded", "/", K("/src"), "/src-old", "/src", 1, KeyOutcome::Redraw},
  }, 0);
  // The same keys that found nothing above now match: S goes to /src-old, R to /src, and C wraps
  // back to /src-old, while the text keeps the capitals as typed.
  checkSearches({
      {"SRC with case ignored", "/", K("/SRC"), "/src-old", "/SRC", 1, KeyOutcome::Redraw},
  }, 1);
}

// The direction character comes on top of the 254, so the full text has 255 characters. Of the 300
// typed here the last 46 are dropped without ending search mode.
TEST(BrowserKeys, SearchTextHoldsAtMost254PatternCharacters) {
  TestTree tree(kExamplePaths);
  std::vector<int> keys = K("/");
  keys.insert(keys.end(), 300, 'x');
  Session session = play(tree, "/", keys);
  EXPECT_EQ(std::string(session.state.searchBuffer), "/" + std::string(254, 'x'));
  EXPECT_EQ(session.state.searchMode, 1);
}

// Enter is \r or the keypad key; \x0a is among the control keys that do nothing. In that last case
// only the final key's outcome is seen, but a move by an earlier one would show in the cursor
// check.
TEST(BrowserKeys, EndKeys) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    KeyOutcome outcome;
  } cases[] = {
      {"Enter", K("\r"), KeyOutcome::Select},
      {"keypad Enter", K("", {kKeyEnter}), KeyOutcome::Select},
      {"q selects in navigation mode", K("q"), KeyOutcome::Select},
      {"Esc aborts", K("\x1b"), KeyOutcome::Abort},
      {"Ctrl-C aborts", K("", {kCtrlC}), KeyOutcome::Abort},
      {"Ctrl-Q aborts", K("", {kCtrlQ}), KeyOutcome::Abort},
      {"Ctrl-X aborts", K("", {kCtrlX}), KeyOutcome::Abort},
      {"Ctrl-] aborts", K("", {kCtrlBracket}), KeyOutcome::Abort},
      {"a hang-up aborts", K("", {kKeyHangup}), KeyOutcome::Abort},
      {"colon shows the help", K(":"), KeyOutcome::Help},
      {"F1 shows the help", K("", {kKeyHelp}), KeyOutcome::Help},
      {"F1 shows the help in search mode", K("/", {kKeyHelp}), KeyOutcome::Help},
      {"a resize", K("", {kKeyResize}), KeyOutcome::Resize},
      {"unlisted control keys do nothing", K("\x0a\x0b\x0c\x13\x14\x17\x1a\x1c\x1e\x1f"), KeyOutcome::Redraw},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestTree tree(kExamplePaths);
    Session session = play(tree, "/src/app", c.keys);
    EXPECT_EQ(session.last, c.outcome);
    EXPECT_EQ(getNodePath(session.state.currentNode), std::string("/src/app"));
  }
}

TEST(BrowserKeys, FoldKeysChangeTheViewNotTheCursor) {
  struct Case {
    const char* name;
    const char* start;
    std::vector<int> keys;
    const char* folded;
    int maxY;
  } cases[] = {
      {"- folds the node", "/src", K("-"), "/src", 3},
      {"keypad minus folds", "/src/app", K("", {kKeyPadMinus}), "/src/app", 4},
      {"+ unfolds", "/src", K("-+"), "", 5},
      {"= unfolds", "/src", K("-="), "", 5},
      {"keypad plus unfolds", "/src", K("-", {kKeyPadPlus}), "", 5},
      {"- on a leaf does nothing", "/doc", K("-"), "", 5},
      {"c folds the current level", "/src/app", K("c"), "/src/app", 4},
      {"c at the root does nothing", "/", K("c"), "", 5},
      {"C folds the level below", "/", K("C"), "/src /tmp", 3},
      {"w folds the current level and all below", "/src", K("w"), "/src /src/app /tmp /tmp/a", 3},
      {"w below the parent only", "/src/lib", K("w"), "/src/app", 4},
      {"w at the root folds all below it", "/", K("w"), "/src /src/app /tmp /tmp/a", 3},
      {"y unfolds them again", "/src", K("wy"), "", 5},
      {"Ctrl-Y as y", "/src/lib", K("w\x19"), "", 5},
      {"r unfolds the whole tree", "/tmp", K("C-r"), "", 5},
      {"Ctrl-R as r", "/src", K("w\x12"), "", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestTree tree(kExamplePaths);
    Session session = play(tree, c.start, c.keys);
    EXPECT_EQ(folded(tree), std::string(c.folded));
    EXPECT_EQ(session.call.maxY, c.maxY);
    // This compares node pointers, so the cursor must still be on the very same node, not just on
    // one with an equal path.
    EXPECT_EQ(session.state.currentNode, tree.at(c.start));
  }
}

TEST(BrowserKeys, ZoomMakesTheNodeTheRootOfTheView) {
  struct Case {
    const char* name;
    const char* start;
    std::vector<int> keys;
    const char* chosen;  // full path of the cursor
    int zoomLevels;
    int maxY;
  } cases[] = {
      {"z zooms in", "/src", K("z"), "/src", 1, 2},
      {"h does nothing on the zoomed node", "/src", K("zh"), "/src", 1, 2},
      {"1 returns to the zoomed node", "/src", K("zlj1"), "/src", 1, 2},
      {"the chosen path is the full path", "/src", K("zl"), "/src/app", 1, 2},
      {"zooms stack up", "/src/app", K("zlz"), "/src/app/cli", 2, 0},
      {"g keeps to the view", "/src", K("ig"), "/src/lib", 1, 2},
      {"Ctrl-I zooms in", "/tmp/a", K("\x09"), "/tmp/a", 1, 0},
      {"Ctrl-I zooms in search mode too", "/tmp/a", K("/\x09"), "/tmp/a", 1, 0},
      {"z is a pattern character in search mode", "/tmp/a", K("/z"), "/tmp/a", 0, 5},
      {"Z zooms out, the cursor stays", "/src", K("zlZ"), "/src/app", 0, 5},
      {"o and Ctrl-O zoom out level by level", "/src/app", K("zlzo\x0f"), "/src/app/cli", 0, 5},
      {"zooming into the root does nothing", "/", K("z"), "/", 0, 5},
      {"zooming out with no zoom does nothing", "/doc", K("Z"), "/doc", 0, 5},
      {"a fold inside the zoom stays after it", "/src", K("zl-Zg"), "/tmp/a/b", 0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestTree tree(kExamplePaths);
    Session session = play(tree, c.start, c.keys);
    EXPECT_EQ(chosen(session), std::string(c.chosen));
    EXPECT_EQ(getSizeOfDirnode(session.state.zoomStack), c.zoomLevels);
    EXPECT_EQ(session.call.maxY, c.maxY);
  }
}

// Drive nodes exist only under the DOS rules, with the simulated drive table.
class DriveRules : public ::testing::Test {
 protected:
  // The rules apply to the whole process, so TearDown must put the Linux ones back for the tests
  // that follow. A failure here skips the test body but not TearDown. The directory is a member
  // and is destroyed only after TearDown, so it lasts as long as the rules that use it.
  void SetUp() override { ASSERT_EQ(useDosDrives(drives_), 0); }
  void TearDown() override { useLinuxRules(); }
  TempDir drives_;
};

struct ResultCase {
  const char* name;
  const char* node;
  int keepDrive;
  const char* expected;
};

// Both rule sets share this tree, so the rules in force alone decide what "c:" means: a drive in
// the DriveRules tests, an ordinary directory name elsewhere.
void checkResults(const std::vector<ResultCase>& cases) {
  for (const ResultCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestTree tree({"c:/dir", "c:/games/doom", "/usr/lib"});
    BrowserRecord state;
    BrowseCall call{};
    // No key is played: beginBrowse alone makes the start node the chosen one.
    beginBrowse(&state, &call, tree.at(c.node), 20, 1, kNormal);
    EXPECT_EQ(std::string(browseResult(state, &c.keepDrive)), std::string(c.expected));
  }
}

// The flag takes off only the slash before a drive: "/c:/dir" becomes "c:/dir". The drive's own
// node also gains a slash at the end, "c:/", while paths without a drive keep their leading slash.
TEST_F(DriveRules, KeepDriveDropsTheSlashBeforeADrive) {
  checkResults({
      {"a directory of a drive", "/c:/dir", 1, "c:/dir"},
      {"the drive's own node", "/c:", 1, "c:/"},
      {"the root of the whole tree", "/", 1, "/"},
      {"a path without a drive", "/usr/lib", 1, "/usr/lib"},
      {"without the keep-drive flag nothing is dropped", "/c:/dir", 0, "/c:/dir"},
      {"the root without the flag", "/", 0, "/"},
  });
}

// A plain TEST without the DriveRules fixture, so the flag is set but has no effect, even on a
// name shaped like a drive.
TEST(BrowserResult, LinuxNeverDropsTheLeadingSlash) {
  checkResults({
      {"a name that looks like a drive", "/c:/dir", 1, "/c:/dir"},
      {"a plain path", "/usr/lib", 1, "/usr/lib"},
      {"the root", "/", 1, "/"},
  });
}

// Joining the prefix /src/app//cli with the node path "/" would leave a double slash and one at
// the end; the result must have neither. The same path has to come out whether cli is zoomed into
// or just the cursor's node one level up.
TEST(BrowserResult, ZoomedChoiceIsTheFullPathNormalised) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    const char* expected;
  } cases[] = {
      // zoom into app, step to cli, zoom into cli: prefix /src/app//cli, node path "/"
      {"two zoom levels", K("zlz"), "/src/app/cli"},
      {"left does nothing at the zoomed node", K("zlz", {kKeyLeft}), "/src/app/cli"},
      {"one level zoomed out again", K("zlzZ"), "/src/app/cli"},
      {"a node below the zoomed one", K("zlj"), "/src/app/gui"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestTree tree(kExamplePaths);
    Session session = play(tree, "/src/app", c.keys);
    EXPECT_EQ(chosen(session), std::string(c.expected));
  }
}

}  // namespace
}  // namespace zib
