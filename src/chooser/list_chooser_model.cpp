/*
 * Keeps the state of a paged list from which one entry is picked by letter or number, and renders
 * it as text rows. Construction fixes the page size from the screen and shows the last page; each
 * key then changes the page, the sideways offset, the typed digits or the pending choice, and
 * reports whether the dialog is done. The result is read from the digits first, else from the
 * pending choice, as a position counted from 1. Drawing only reads the model. Entries are kept as
 * pointers, so their texts must outlive it.
 */
#include "chooser/list_chooser_model.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "chooser/stack_ring.h"
#include "chooser/text_columns.h"
#include "containers/i18n.h"

namespace zib {
namespace {

// The letters stop at v because w, x and z turn pages.
constexpr int kLetterLabels = 22;   // a to v
constexpr int kNumberLabels = 99;   // 1 to 99
// Least value of maxLen, and so of the furthest sideways scroll, even when the entries are
// shorter.
constexpr int kMinimumWidth = 32;
constexpr int kFormatBuffer = 256;  // status text and prompt

int entryCount(const ListChooserModel& model) { return static_cast<int>(model.entries.size()); }

// With 40 rows there are 37 lines: 22 entries per page with letters, 37 with numbers. perPage is
// used as a divisor, so rows must be at least 4.
void setGeometry(ListChooserModel* model, int rows, int columns) {
  model->columns = columns;
  model->lines = rows - 3;
  model->perPage = std::min(model->lines, model->useNumbers ? kNumberLabels : kLetterLabels);
}

// Pages are aligned to the end of the list: the page holding entry `entry` ends at n - 1 - j * perPage.
void showPageOf(ListChooserModel* model, int entry) {
  // With 50 entries and 22 per page, entry 10 gives j = 39 / 22 = 1 and the page 6 to 27. The
  // pages are 0 to 5, 6 to 27 and 28 to 49, so a short page is the first one. An empty list gives
  // first 0 and last -1, which the drawing loop skips.
  const int n = entryCount(*model);
  const int j = (n - 1 - std::max(entry, 0)) / model->perPage;
  model->last = n - 1 - std::max(j, 0) * model->perPage;
  model->first = std::max(0, model->last - model->perPage + 1);
}

void pageUp(ListChooserModel* model) {
  if (model->last > model->perPage - 1) {
    model->first = std::max(0, model->first - model->perPage);
    model->last -= model->perPage;
  }
}

void pageDown(ListChooserModel* model) {
  if (model->last < entryCount(*model) - 1) {
    // Taken from last, not by adding perPage to first, because the first page may be short: 0 to 5
    // is followed by 6 to 27. The alignment to the end keeps last within the list.
    model->first = model->last + 1;
    model->last += model->perPage;
  }
}

void scrollTo(ListChooserModel* model, int offset) {
  model->offset = std::clamp(offset, 0, model->maxLen);
}

// A typed digit completes the number when no number on the page can take a further digit.
int digitCompletes(const ListChooserModel& model, int digit) {
  const int d = model.last - model.first;
  return d <= 8 || model.digits.size() == 2 || (digit >= 2 && d <= 10 * digit - 2);
}

void otherKey(ListChooserModel* model, int code) {
  if (code >= '0' && code <= '9') {
    model->digits.push_back(static_cast<char>(code));
    if (digitCompletes(*model, code - '0')) model->done = 1;
    return;
  }
  // Counted from 1 over the whole list: c on a page whose first is 6 gives 3 + 6 = 9. Keys that
  // are no label also write here, but Enter and Abort set it back to -1.
  model->pending = code - 'a' + 1 + model->first;
  if (code >= 'a' && code <= 'v' && code - 'a' + 1 <= model->lines) model->done = 1;
}

// `format` with one or two numbers, in a buffer of kFormatBuffer bytes; a longer translation is cut.
std::string formatted(const char* format, int a, int b) {
  // printf ignores surplus arguments, so formats with fewer than two numbers can be passed too.
  char buffer[kFormatBuffer];
  std::snprintf(buffer, sizeof buffer, format, a, b);
  return buffer;
}

std::string clipped(const std::string& text, int columns) {
  return displaySlice(text.c_str(), 0, std::max(columns, 0), nullptr);
}

std::vector<std::string> helpRows(int lines) {
  if (lines <= 16) return {_("Screenheight must be > 20 for help.")};
  return {_("w or <Up>         Page Up."),
          _("x or z or <Down>  Page Down."),
          _(", or <Left>       Scroll 1 left."),
          _(". or <Right>      Scroll 1 right."),
          _("< or [            Scroll 10 left."),
          _("> or ]            Scroll 10 right."),
          _("CTRL-a or <HOME>  Scroll to beginning."),
          _("CTRL-e or <END>   Scroll to end."),
          _("CTRL-c or <Esc>   Abort."),
          _("<Enter>           Abort."),
          "",
          _("Type w or x to quit help.")};
}

std::vector<std::string> listRows(const ListChooserModel& model) {
  std::vector<std::string> rows(static_cast<std::size_t>(std::max(model.lines, 0)));
  if (model.showingHelp) {
    const std::vector<std::string> help = helpRows(model.lines);
    for (std::size_t row = 0; row < help.size() && row < rows.size(); ++row)
      rows[row] = clipped(help[row], model.columns - 1);
    return rows;
  }
  // The page sits at the bottom of the list area: six entries on 21 lines start at row 15.
  const int top = model.lines - (model.last - model.first + 1);
  for (int i = model.first; i <= model.last; ++i) {
    const int row = top + (i - model.first);
    if (row < 0 || row >= model.lines) continue;
    rows[static_cast<std::size_t>(row)] =
        entryRow(model.entries[static_cast<std::size_t>(i)], (i - model.first) % model.perPage,
                 model.useNumbers, model.offset, model.columns, i == model.marked);
  }
  return rows;
}

}  // namespace

ListChooserModel listChooserNew(const std::vector<const char*>& entries, int marked, int isStack,
                                int perfect, int useNumbers, int rows, int columns) {
  ListChooserModel model{};
  model.entries = entries;
  model.marked = marked;
  model.isStack = isStack;
  model.perfect = perfect;
  model.useNumbers = useNumbers;
  // Must precede showPageOf, which divides by perPage.
  setGeometry(&model, rows, columns);
  model.maxLen = kMinimumWidth;
  for (const char* entry : entries) model.maxLen = std::max(model.maxLen, textColumns(entry));
  showPageOf(&model, entryCount(model) - 1);
  model.pending = -1;
  return model;
}

ListChooserModel listChooserForStack(const ZibStack* stack, int useNumbers, int rows, int columns) {
  const int start = stackRingStart(stack);
  std::vector<const char*> entries;
  // A position in the list, not a stack slot; it stays -1 when no slot is the current one.
  int marked = -1;
  for (int i = 0; i < stack->size; ++i) {
    const int slot = stackRingSlot(start, i, stack->size);
    entries.push_back(stack->dir[slot]);
    if (slot == stack->current) marked = i;
  }
  ListChooserModel model = listChooserNew(entries, marked, 1, 0, useNumbers, rows, columns);
  // Kept so that listChooserStackSlot can turn a list position back into a slot.
  model.ringStart = start;
  return model;
}

void listChooserResize(ListChooserModel* model, int rows, int columns) {
  // The last entry shown is the anchor: the new page is again aligned to the end of the list, but
  // it contains this entry.
  const int shown = model->last;
  setGeometry(model, rows, columns);
  showPageOf(model, shown);
}

// The test for leaving the help page compares enum values, so the page and sideways actions must
// stay declared up to ScrollEnd and the others after it.
int listChooserKey(ListChooserModel* model, ListKey key) {
  // The page and sideways keys draw the page again, which is also how the help page is left.
  if (key.action <= ListAction::ScrollEnd) model->showingHelp = 0;
  switch (key.action) {
    case ListAction::PageUp: pageUp(model); break;
    case ListAction::PageDown: pageDown(model); break;
    case ListAction::ScrollLeft: scrollTo(model, model->offset - 1); break;
    case ListAction::ScrollRight: scrollTo(model, model->offset + 1); break;
    case ListAction::ScrollLeft10: scrollTo(model, model->offset - 10); break;
    case ListAction::ScrollRight10: scrollTo(model, model->offset + 10); break;
    case ListAction::ScrollHome: scrollTo(model, 0); break;
    // Leaves the end of the longest entry about mid-screen: maxLen 100 on 80 columns gives offset
    // 60. A negative value is clamped to 0.
    case ListAction::ScrollEnd: scrollTo(model, model->maxLen - model->columns / 2); break;
    case ListAction::Help: model->showingHelp = 1; break;
    case ListAction::Abort:
      model->digits.clear();
      model->pending = -1;
      model->done = 1;
      break;
    case ListAction::Enter:
      // The digits are kept, unlike on Abort, so a number typed before Enter is still the result;
      // without digits the result is -1.
      model->pending = -1;
      model->done = 1;
      break;
    case ListAction::Erase:
      if (!model->digits.empty()) model->digits.pop_back();
      break;
    case ListAction::Other: otherKey(model, key.code); break;
  }
  return model->done;
}

int listChooserResult(const ListChooserModel& model) {
  // Typed numbers count from the top of the page: 3 on a page whose first is 6 gives 9, the same
  // position the letter c gives.
  if (!model.digits.empty()) return model.first + std::atoi(model.digits.c_str());
  return model.pending;
}

int listChooserStackSlot(const ListChooserModel& model) {
  const int n = entryCount(model);
  const int result = listChooserResult(model);
  // Rejects -1 for no choice as well as numbers beyond the list, before the position is used for a
  // slot.
  if (result < 1 || result > n) return -1;
  return stackRingSlot(model.ringStart, result - 1, n);
}

ListChooserView listChooserView(const ListChooserModel& model) {
  ListChooserView view;
  view.listRows = listRows(model);
  const int n = entryCount(model);
  const int padColumns = std::max(model.columns, kInputPadMinColumns);
  // With 50 entries and 22 per page, last is 5, 27 or 49, which gives pages 1, 2 and 3 of 3.
  const std::string status = formatted(_(" w=up x=down ?=help  Page %d/%d "),
                                       model.last / model.perPage + 1, (n - 1) / model.perPage + 1);
  // Sets the status against the right edge, or at column 0 when it is wider than the screen.
  view.statusColumn = std::max(0, model.columns - textColumns(status.c_str()));
  view.status = clipped(status, padColumns - view.statusColumn);
  if (!model.isStack) {
    const std::string heading = std::string(model.perfect ? _("Perfect ") : _("Wild ")) +
                                formatted(_("match for %d directories."), n, 0);
    view.heading = clipped(heading, padColumns - 1);
  }
  const std::string prompt = formatted(_("Please choose one (<Enter> to abort): "), 0, 0);
  view.input = clipped(prompt + model.digits, padColumns - 1);
  view.cursorColumn = textColumns(prompt.c_str()) + static_cast<int>(model.digits.size());
  return view;
}

std::string entryRow(const char* text, int index, int useNumbers, int offset, int columns,
                     int marked) {
  std::string row;
  if (index >= 0) {
    char label[16];
    if (useNumbers)
      std::snprintf(label, sizeof label, "%2d ", index + 1);
    else
      std::snprintf(label, sizeof label, "%c ", 'a' + index);
    row = label;
  }
  return row + entryText(text, useNumbers, offset, columns, marked);
}

// Must equal the width of the labels made by entryRow: "%2d " takes three columns, "%c " two.
int entryTextColumn(int useNumbers) { return useNumbers ? 3 : 2; }

std::string entryText(const char* text, int useNumbers, int offset, int columns, int marked) {
  const int start = entryTextColumn(useNumbers);
  int drawn = 0;
  std::string shown = displaySlice(text, offset, std::max(0, columns - 1 - start), &drawn);
  // The mark is dropped rather than cut. On 80 columns with letters, a text of up to 74 columns
  // still gets it (2 + 74 + 2 < 79).
  if (marked && start + drawn + 2 < columns - 1) shown += " *";
  return shown;
}

}  // namespace zib
