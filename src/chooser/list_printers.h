#pragma once
// Drawing pages and single entries of the chooser into a curses window, as the full-screen chooser
// draws them: a label ("a " or "%2d ") at column 0, the entry's display form from `offset` columns on
// starting at column 2 (letters) or 3 (numbers), cut before the last screen column, and for the
// stack " *" after the current entry when it fits before that column.
// The program itself never runs them: the full-screen chooser paints the rows of its model
// (chooser/list_chooser_model.h) in chooser/list_chooser_screen.cpp, so a row is mended there.
#include <curses.h>

#include "containers/nameset.h"
#include "containers/zib_stack.h"

namespace zib {

// Draws entries `first` to `last` of `list` into `win`, one per row from row `top` on; entry i gets
// the label of number (i - first) mod perPage.
void printList(WINDOW* win, int perPage, int top, const nameset* list, int first, int last,
               int useNumbers, int offset);

// The same for the entries numbered `first` to `last` of `stack` in ring order from slot `start`.
void printStack(WINDOW* win, int perPage, int top, const ZibStack* stack, int start, int first,
                int last, int useNumbers, int offset);

// Blanks `win`, then printList when `list` is not null, else printStack when `stack` is not null.
void printListOrStack(WINDOW* win, int perPage, int top, const nameset* list,
                      const ZibStack* stack, int start, int first, int last, int useNumbers,
                      int offset);

// Draws entry `i` of `list` (or dir[slot] of `stack`, with its " *" mark) on `row` without a label,
// at the column a page printer uses for *useNumbersRef.
void printListLine(WINDOW* win, const nameset* list, int i, int row, int offset,
                   const int* useNumbersRef);
void printStackLine(WINDOW* win, const ZibStack* stack, int slot, int row, int offset,
                    const int* useNumbersRef);

}  // namespace zib
