#pragma once
// The full-screen chooser as a pure model: the paging, labels, typed digits, sideways offset, help
// page and result of one choice, over a screen size given as plain numbers and keys given as plain
// values. The screen file (chooser/list_chooser_screen.cpp) maps the terminal's keys onto ListKey,
// paints what listChooserView returns and loops. No curses here.
#include <string>
#include <vector>

#include "containers/zib_stack.h"

namespace zib {

// The input pad below the list is at least this wide, also on a narrower screen.
constexpr int kInputPadMinColumns = 80;

// What a key does in the chooser.
enum class ListAction {
  PageUp,         // 'w', Up, Page Up
  PageDown,       // 'x', 'z', Down, Page Down
  ScrollLeft,     // ',', Left
  ScrollRight,    // '.', Right
  ScrollLeft10,   // '<', '['
  ScrollRight10,  // '>', ']'
  ScrollHome,     // Ctrl-A, Home
  ScrollEnd,      // Ctrl-E, End
  Help,           // '?', F1
  Abort,          // Ctrl-C, Esc, a terminal that went away
  Enter,          // Enter, keypad Enter
  Erase,          // Backspace, Ctrl-H, DEL
  Other,          // everything else: digits, letters, other keys, by `code`
};

// A key as the model reads it; `code` is the key's own code (a character for digits and letters).
struct ListKey {
  ListAction action;
  int code;
};

// The state of one choice. Made by listChooserNew; the fields are read by the tests and the screen.
struct ListChooserModel {
  std::vector<const char*> entries;  // texts in the order numbered, not owned; null draws nothing
  int marked;       // entry carrying " *" (the stack's current), -1 for none
  int isStack;      // 1: the entries are a stack's, from slot ringStart on; no heading row
  int ringStart;
  int perfect;      // heading "Perfect " (not 0) or "Wild "
  int useNumbers;   // labels 1 to 99 (not 0) or a to v
  int columns;      // screen columns
  int lines;        // rows of the list: screen rows - 3
  int perPage;      // lines, at most 22 with letters and 99 with numbers
  int maxLen;       // widest entry in columns, at least 32: the bound of `offset`
  int first;        // positions (0-based) of the page's first and last entry
  int last;
  int offset;       // columns of every entry skipped (sideways scroll)
  int showingHelp;  // 1 while the help page stands in the list area
  std::string digits;  // typed digits, at most two
  int pending;      // the result the keys set so far
  int done;         // 1 when the choice has ended
};

// What the screen shows: `lines` rows of the list area, then the three rows below it.
struct ListChooserView {
  std::vector<std::string> listRows;  // display forms, cut before the last column
  std::string status;                 // row 0 below the list, drawn at statusColumn
  int statusColumn;
  std::string heading;                // row 1: "Perfect match for N directories." (empty for the stack)
  std::string input;                  // row 2: the prompt and the typed digits
  int cursorColumn;                   // where the next digit goes on row 2
};

// A new choice over `entries` (in numbered order) on a screen of `rows` (> 3) by `columns`, showing
// the last page. `marked` is the entry shown with " *", or -1.
ListChooserModel listChooserNew(const std::vector<const char*>& entries, int marked, int isStack,
                                int perfect, int useNumbers, int rows, int columns);

// A new choice over the entries of `stack` in ring order (stackRingStart), the current one marked,
// on a screen of `rows` (> 3) by `columns`. The stack must hold 1 to maxsize entries.
ListChooserModel listChooserForStack(const ZibStack* stack, int useNumbers, int rows, int columns);

// Takes a new screen size (`rows` > 3): the page becomes the one, of the new page size, that holds
// the last entry of the page shown before; the view stays (list or help).
void listChooserResize(ListChooserModel* model, int rows, int columns);

// Carries out one key; returns 1 when it ends the choice (model->done), else 0.
int listChooserKey(ListChooserModel* model, ListKey key);

// The number chosen once the choice has ended: the page's first position plus the typed number when
// digits were typed, else the pending result (the page's first position plus a letter's number, or
// -1 for Enter and the abort keys). For a list it is the 1-based position; it is not tested against
// the size.
int listChooserResult(const ListChooserModel& model);

// The stack slot chosen once the choice has ended: the slot of entry number listChooserResult when
// that is 1 to the number of entries, else -1.
int listChooserStackSlot(const ListChooserModel& model);

// The screen as it stands.
ListChooserView listChooserView(const ListChooserModel& model);

// One entry as a page row: its label for place `index` of the page ("a ", or "%2d " with numbers),
// then entryText. With `index` -1 the label's columns are left out.
std::string entryRow(const char* text, int index, int useNumbers, int offset, int columns,
                     int marked);

// The column where an entry's text starts: 2 with letters, 3 with numbers.
int entryTextColumn(int useNumbers);

// An entry's display form from `offset` columns on, cut before the last of `columns` screen columns
// counted from the text column, then " *" when `marked` and it ends before that column.
std::string entryText(const char* text, int useNumbers, int offset, int columns, int marked);

}  // namespace zib
