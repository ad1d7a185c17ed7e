#pragma once
// The full-screen chooser of matches and stack entries: the paged list on the terminal, letters a
// to v or numbers 1 to 99, sideways scrolling and a help page. Its paging and keys are the model of
// chooser/list_chooser_model.h; this screen maps the terminal's keys onto it and paints it. The
// header needs no curses.
#include "chooser/list_chooser_model.h"
#include "containers/nameset.h"
#include "containers/zib_stack.h"

namespace zib {

// Shows `list` (sorted in place first) or, with `list` null, `stack` in ring order, and lets the user
// pick one entry. `perfect` (lists) picks the heading "Perfect " or "Wild "; `useNumbers` not 0
// labels the entries 1 to 99 instead of a to v (either kind of answer is read in both modes).
// Returns for a list the 1-based position chosen (the page's first position plus the label's number,
// not tested against the size), for the stack the chosen slot of `dir`, also stored in `current`
// (-1 for a number outside 1 to size); -1 for an abort, and without touching the terminal for a null
// or inconsistent stack or no list and no stack; -2 after a message on standard error when the
// screen cannot be used (no terminal, TERM=dumb, 3 rows or fewer, no pad), so that the caller uses
// displayListStdout. After a choice or an abort a newline is printed on standard output.
int displayListCurses(nameset* list, ZibStack* stack, int perfect, int useNumbers);

// The chooser's key for a code read from the terminal (readKey): the one table of bindings; codes
// without a binding (digits, letters, other keys) give ListAction::Other with the code.
ListKey listKeyOf(int terminalKey);

}  // namespace zib
