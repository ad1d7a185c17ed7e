#include "chooser/terminal.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "chooser/text_columns.h"
#include "containers/i18n.h"

namespace zib {
namespace {

constexpr const char* kTerminalPath = "/dev/tty";
constexpr int kEscapeDelayMs = 100;

// Key sequences that terminals send but their terminfo entries may not list, which ncurses would
// otherwise deliver as Esc and the characters after it.
struct TaughtKey {
  const char* sequence;
  int code;
};
constexpr TaughtKey kTaughtKeys[] = {
    // The numeric keypad in application mode, as the terminal sends it while keypad is on.
    {"\033Op", '0'}, {"\033Oq", '1'}, {"\033Or", '2'}, {"\033Os", '3'},
    {"\033Ot", '4'}, {"\033Ou", '5'}, {"\033Ov", '6'}, {"\033Ow", '7'},
    {"\033Ox", '8'}, {"\033Oy", '9'}, {"\033On", '.'}, {"\033Ol", ','},
    {"\033Oj", '*'}, {"\033Oo", '/'}, {"\033OM", KEY_ENTER},
    {"\033Ok", kCursesPadPlus}, {"\033Om", kCursesPadMinus},
    // Home and End as tmux and screen (ESC [1~, ESC [4~), rxvt (ESC [7~, ESC [8~) and xterm in
    // either cursor-key mode send them, whatever TERM says (xterm-256color inside tmux lists others).
    {"\033[1~", KEY_HOME}, {"\033[7~", KEY_HOME}, {"\033[H", KEY_HOME}, {"\033OH", KEY_HOME},
    {"\033[4~", KEY_END},  {"\033[8~", KEY_END},  {"\033[F", KEY_END},  {"\033OF", KEY_END},
};

// The open session: its screen and the stream of the terminal it runs on.
SCREEN* openScreen = nullptr;
FILE* terminalStream = nullptr;

const char* terminalType() {
  const char* type = std::getenv("TERM");
  return type != nullptr ? type : "";
}

int hasCursorAddressing() {
  const char* cup = tigetstr("cup");
  return cup != nullptr && cup != reinterpret_cast<char*>(-1);
}

void closeSession() {
  endwin();
  delscreen(openScreen);
  std::fclose(terminalStream);
  openScreen = nullptr;
  terminalStream = nullptr;
}

void setInputModes() {
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  scrollok(stdscr, TRUE);
  if (std::getenv("ESCDELAY") == nullptr) set_escdelay(kEscapeDelayMs);
  for (const TaughtKey& key : kTaughtKeys) define_key(key.sequence, key.code);
}

}  // namespace

int startTerminal() {
  if (openScreen != nullptr) return 0;
  std::fflush(stdout);
  terminalStream = std::fopen(kTerminalPath, "r+");
  if (terminalStream == nullptr) {
    std::fprintf(stderr, _("Zib: error: cannot open the terminal %s: %s\n"), kTerminalPath,
                 std::strerror(errno));
    return -2;
  }
  openScreen = newterm(nullptr, terminalStream, terminalStream);
  if (openScreen == nullptr) {
    std::fclose(terminalStream);
    terminalStream = nullptr;
    std::fprintf(stderr, _("Zib: error: cannot use the terminal type '%s' for the screen.\n"),
                 terminalType());
    return -2;
  }
  set_term(openScreen);
  if (!hasCursorAddressing()) {
    closeSession();
    std::fprintf(stderr, _("Zib: error: the terminal type '%s' cannot address the cursor.\n"),
                 terminalType());
    return -2;
  }
  setInputModes();
  refresh();
  return 0;
}

void endTerminal() {
  if (openScreen != nullptr) closeSession();
}

int readKey() {
  const int key = wgetch(stdscr);
  // After a resize stdscr is marked changed; queue it now so that the next wgetch does not paint
  // it over the pads drawn at the new size.
  if (key == KEY_RESIZE) wnoutrefresh(stdscr);
  return key;
}

WINDOW* (*padMaker)(int rows, int columns) = newpad;

WINDOW* makePad(int rows, int columns) { return padMaker(rows, columns); }

void blankPad(WINDOW* pad) { werase(pad); }

void queuePad(WINDOW* pad, int screenTop, int screenBottom) {
  pnoutrefresh(pad, 0, 0, screenTop, 0, screenBottom, COLS - 1);
}

void showQueuedPads() { doupdate(); }

int zib_mvwaddstr(WINDOW* win, int y, int x, const char* text) {
  return mvwaddstr(win, y, x, displayForm(text).c_str());
}

}  // namespace zib
