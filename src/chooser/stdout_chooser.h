#pragma once
// Choosing one of several matches or stack entries: the entry for matches (full screen first, the
// numbered list on standard output as the fall-back or with -o), the numbered list itself, and the
// reader of the typed number. No curses here.
#include "containers/nameset.h"
#include "containers/zib_stack.h"

namespace zib {

// Bits of `stdoutMode` / `flags`: -o (the numbered list on standard output) and -od (print only).
constexpr int kStdoutList = 1;
constexpr int kStdoutPrintOnly = 2;

// Lets the user choose one entry of `list`, which is sorted in place first. With `stdoutMode` not 0
// the standard-output form (displayListStdout with those flags); else the full-screen chooser
// (displayListCurses), falling back to the numbered list when the screen cannot be used.
// `perfect` picks the heading "Perfect " or "Wild ", `useNumbers` labels the screen 1 to 99.
// Returns the 1-based position of the choice in the sorted list (not tested against its size: the
// caller accepts only 1 to size), or -1 for an abort or a print-only run.
int displayList(nameset* list, int perfect, int useNumbers, int stdoutMode);

// The standard-output form. With `list` not null: sorts it, prints it numbered with its heading and
// prompt and returns readNumberFromStdin() unchanged; with kStdoutPrintOnly in `flags` prints only
// the entries, one per line, and returns -1. Else with `stack`: prints the entries in ring order
// (oldest first) numbered from 1, " *" after the current one, prompts and returns the chosen slot
// (also stored in stack->current), or -1 for an answer outside 1 to size, an inconsistent or empty
// stack (nothing printed) or print only (entries without numbers).
int displayListStdout(nameset* list, ZibStack* stack, int perfect, int flags);

// Reads one line of at most 31 characters from standard input and gives its number (leading
// blanks, an optional sign, the digits up to the first other character; 0 without digits, clamped
// to INT_MIN/INT_MAX when it overflows). A trailing newline is dropped; the rest of a longer line
// stays unread. 0 when standard input ends before any character.
int readNumberFromStdin();

}  // namespace zib
