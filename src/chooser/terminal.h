#pragma once
// The terminal layer both full screens share (the list chooser and the tree browser): the start and
// end of a curses session on the controlling terminal, the keypad's keys, pads, drawing of names.
// Widths of texts on screen (display columns) live in chooser/text_columns.h, which has no curses.
#include <curses.h>

namespace zib {

// Private key codes, above every curses key code, that wgetch returns for the numeric keypad's grey
// plus and minus (sent as ESC O k and ESC O m in application-keypad mode). They stand for the DOS
// curses library's PADPLUS and PADMINUS.
constexpr int kCursesPadPlus = KEY_MAX + 1;
constexpr int kCursesPadMinus = KEY_MAX + 2;

// Starts curses on the controlling terminal (/dev/tty) with newterm, after flushing standard output,
// so that the screen works while standard input or output is redirected. Sets raw mode (Ctrl-C and
// Ctrl-Q arrive as keys), noecho, nonl, keypad on stdscr, intrflush off, scrollok on stdscr, an
// escape delay of 100 ms unless ESCDELAY is set, and the application-keypad keys: keypad digits,
// '.', ',', '*', '/' arrive as those characters, keypad Enter as KEY_ENTER, grey plus and minus as
// kCursesPadPlus and kCursesPadMinus; and Home and End as KEY_HOME and KEY_END in the sequences of
// tmux, screen, rxvt and xterm (ESC [1~ and ESC [4~, ESC [7~ and ESC [8~, ESC [H and ESC [F, ESC O H
// and ESC O F), also where the terminfo entry names others. Sets stdscr, LINES and COLS.
// Returns 0 when the screen is ready; -2 after a message on standard error when it cannot be used
// (no terminal, an unknown terminal type, a terminal without cursor addressing such as TERM=dumb);
// then no session is open and nothing else needs ending.
int startTerminal();

// Ends the session of startTerminal (endwin) and releases it. Prints nothing: the screens print
// their own newline after it. Does nothing when no session is open.
void endTerminal();

// Ends the open session, if any, when it goes out of scope: for early returns of a screen function.
struct TerminalSession {
  TerminalSession() = default;
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;
  ~TerminalSession() { endTerminal(); }
};

// Reads one key from stdscr (blocking). Returns a character code, a curses KEY_ code (KEY_RESIZE
// after the terminal changed its size, with LINES and COLS already new), kCursesPadPlus or
// kCursesPadMinus, or ERR when no key can be read any more (the terminal went away), which the
// screens take as an abort.
int readKey();

// A new pad of `rows` by `columns` from padMaker, owned by the caller (delwin); null when it cannot
// be made.
WINDOW* makePad(int rows, int columns);

// What makePad calls: newpad, unless a test puts a function of its own here to reach the screens'
// paths for a pad that cannot be made.
extern WINDOW* (*padMaker)(int rows, int columns);

// Blanks a pad without forcing a repaint of the whole screen (werase, not wclear).
void blankPad(WINDOW* pad);

// Queues the top-left part of `pad` for screen rows `screenTop` to `screenBottom`, columns 0 to
// COLS - 1 (pnoutrefresh); the terminal cursor goes to the pad's cursor when it is the last pad
// queued before showQueuedPads.
void queuePad(WINDOW* pad, int screenTop, int screenBottom);

// Sends the queued pads to the terminal in one update (doupdate).
void showQueuedPads();

// Draws `text` in `win` at row `y`, column `x` through mvwaddstr and returns its result (OK or ERR).
// The text is drawn in its display form (chooser/text_columns.h): valid multibyte characters of the
// locale as they are, control bytes and bytes that form no character as '?'. It is not cut: a text
// wider than the rest of the row continues on the next row, so callers cut it first.
int zib_mvwaddstr(WINDOW* win, int y, int x, const char* text);

}  // namespace zib
