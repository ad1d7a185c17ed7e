#include "chooser/list_chooser_screen.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "chooser/list_sort.h"
#include "chooser/terminal.h"
#include "containers/i18n.h"

namespace zib {
namespace {

struct Binding {
  int code;
  ListAction action;
};

// Every key the chooser knows but digits and letters.
constexpr Binding kBindings[] = {
    {'w', ListAction::PageUp},           {KEY_UP, ListAction::PageUp},
    {KEY_PPAGE, ListAction::PageUp},     {'x', ListAction::PageDown},
    {'z', ListAction::PageDown},         {KEY_DOWN, ListAction::PageDown},
    {KEY_NPAGE, ListAction::PageDown},   {',', ListAction::ScrollLeft},
    {KEY_LEFT, ListAction::ScrollLeft},  {'.', ListAction::ScrollRight},
    {KEY_RIGHT, ListAction::ScrollRight}, {'<', ListAction::ScrollLeft10},
    {'[', ListAction::ScrollLeft10},     {'>', ListAction::ScrollRight10},
    {']', ListAction::ScrollRight10},    {1, ListAction::ScrollHome},
    {KEY_HOME, ListAction::ScrollHome},  {5, ListAction::ScrollEnd},
    {KEY_END, ListAction::ScrollEnd},    {'?', ListAction::Help},
    {KEY_F(1), ListAction::Help},        {3, ListAction::Abort},
    {27, ListAction::Abort},             {ERR, ListAction::Abort},
    {13, ListAction::Enter},             {KEY_ENTER, ListAction::Enter},
    {8, ListAction::Erase},              {127, ListAction::Erase},
    {KEY_BACKSPACE, ListAction::Erase},
};

// The two pads of the screen, released before the session ends.
struct ChooserPads {
  WINDOW* list = nullptr;
  WINDOW* input = nullptr;
  ChooserPads() = default;
  ChooserPads(const ChooserPads&) = delete;
  ChooserPads& operator=(const ChooserPads&) = delete;
  ~ChooserPads() {
    if (list != nullptr) delwin(list);
    if (input != nullptr) delwin(input);
  }
};

int inputPadColumns() { return std::max(COLS, kInputPadMinColumns); }

// Makes both pads; null, or the message of the pad that could not be made.
const char* makePads(ChooserPads* pads, int lines) {
  pads->list = makePad(lines, COLS);
  if (pads->list == nullptr) return _("Zib: error creating scroll window.\n");
  scrollok(pads->list, TRUE);
  pads->input = makePad(3, inputPadColumns());
  if (pads->input == nullptr) return _("Zib: error creating input window.\n");
  scrollok(pads->input, TRUE);
  return nullptr;
}

void paint(const ListChooserModel& model, const ChooserPads& pads) {
  const ListChooserView view = listChooserView(model);
  blankPad(pads.list);
  for (std::size_t row = 0; row < view.listRows.size(); ++row)
    mvwaddstr(pads.list, static_cast<int>(row), 0, view.listRows[row].c_str());
  blankPad(pads.input);
  mvwaddstr(pads.input, 0, view.statusColumn, view.status.c_str());
  mvwaddstr(pads.input, 1, 0, view.heading.c_str());
  mvwaddstr(pads.input, 2, 0, view.input.c_str());
  wmove(pads.input, 2, std::min(view.cursorColumn, inputPadColumns() - 1));
  // The input pad goes last, so that the cursor stands after the prompt or the digits typed.
  queuePad(pads.list, 0, model.lines - 1);
  queuePad(pads.input, model.lines, model.lines + 2);
  showQueuedPads();
}

// Takes the terminal's new size; a screen of 3 rows or fewer keeps the old layout undrawn.
int resizeScreen(ListChooserModel* model, const ChooserPads& pads) {
  if (LINES <= 3) return 0;
  listChooserResize(model, LINES, COLS);
  return wresize(pads.list, model->lines, COLS) == OK &&
         wresize(pads.input, 3, inputPadColumns()) == OK;
}

// Runs the key loop on the open screen and ends the screen. Null when a choice ended, else the
// message of the failure, to be printed after the screen is given back.
const char* runChooser(ListChooserModel* model) {
  TerminalSession session;
  ChooserPads pads;
  if (const char* failure = makePads(&pads, model->lines)) return failure;
  int drawable = 1;
  paint(*model, pads);
  while (!model->done) {
    const int key = readKey();
    if (key == KEY_RESIZE)
      drawable = resizeScreen(model, pads);
    else
      listChooserKey(model, listKeyOf(key));
    if (drawable) paint(*model, pads);
  }
  return nullptr;
}

}  // namespace

ListKey listKeyOf(int terminalKey) {
  for (const Binding& binding : kBindings) {
    if (binding.code == terminalKey) return {binding.action, terminalKey};
  }
  return {ListAction::Other, terminalKey};
}

int displayListCurses(nameset* list, ZibStack* stack, int perfect, int useNumbers) {
  const int isList = list != nullptr;
  if (!isList && (stack == nullptr || stack->size < 1 || stack->size > stack->maxsize)) return -1;
  if (isList) sortNameset(list);
  if (startTerminal() != 0) return -2;
  if (LINES <= 3) {
    endTerminal();
    std::fputs(_("Zib: error: screen height must be larger than 3 lines.\n"), stderr);
    return -2;
  }
  ListChooserModel model =
      isList ? listChooserNew(std::vector<const char*>(list->array, list->array + list->size), -1,
                              0, perfect, useNumbers, LINES, COLS)
             : listChooserForStack(stack, useNumbers, LINES, COLS);
  if (const char* failure = runChooser(&model)) {
    std::fputs(failure, stderr);
    return -2;
  }
  std::putchar('\n');
  if (isList) return listChooserResult(model);
  const int slot = listChooserStackSlot(model);
  if (slot >= 0) stack->current = slot;
  return slot;
}

}  // namespace zib
