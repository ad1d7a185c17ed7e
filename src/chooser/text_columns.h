#pragma once
// Widths of texts on the screen, in display columns, and the form in which a text is drawn: the
// multibyte characters of the current locale (LC_CTYPE) as they are, every control byte and every
// byte that starts no valid character as '?' (one column). Printable ASCII is its own form, one byte
// per column. No curses here.
#include <string>

namespace zib {

// The number of screen columns `text` takes in its display form; 0 for null.
int textColumns(const char* text);

// The display form of `text` after skipping its first `skipColumns` columns, holding at most
// `maxColumns` columns. Characters are never split: a wide character that the skip cuts shows as a
// blank in each of its columns past the cut, so every later character keeps its column, and one that
// does not fit in full at the end is left out. Stores the columns of the result in `*columns` when
// `columns` is not null. Null gives an empty text.
std::string displaySlice(const char* text, int skipColumns, int maxColumns, int* columns);

// The byte offset in `text` of the character that starts at display column `column` and takes at
// least one column; -1 when none does (the column is inside a wide character or past the end) or for
// null.
int byteAtColumn(const char* text, int column);

// The byte offset in `text` at which its last character begins, characters taken as the display form
// takes them (a byte that starts no valid character is one); 0 for an empty text or null.
int lastCharacterStart(const char* text);

// The whole display form of `text`; an empty text for null.
std::string displayForm(const char* text);

// `text` as a line of standard output shows it: its display form when standard output is a terminal,
// where a control byte in a directory name could recolour the screen, move the cursor or retitle the
// window; unchanged otherwise, for the scripts that read exact paths. An empty text for null.
std::string stdoutForm(const char* text);

// 1 when standard output is a terminal, where lines naming directories are shown in their display form.
int stdoutIsTerminal();

}  // namespace zib
