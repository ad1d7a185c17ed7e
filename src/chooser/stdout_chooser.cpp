/*
 * Runs a choice as plain lines on standard output and input, and decides when that form replaces
 * the full screen. displayList takes it at once for a nonzero stdoutMode, otherwise only after
 * displayListCurses gives -2. Unless printing only, both forms list the entries, prompt and read
 * one number. The list form returns it untested; the stack form tests it, maps it through the ring
 * and stores the slot in current.
 */
#include "chooser/stdout_chooser.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "chooser/list_chooser_screen.h"
#include "chooser/list_sort.h"
#include "chooser/stack_ring.h"
#include "chooser/text_columns.h"
#include "containers/i18n.h"

namespace zib {
namespace {

constexpr int kAnswerBuffer = 32;

// An entry as its line shows it (control bytes made harmless on a terminal).
std::string shown(const char* entry) { return stdoutForm(entry); }

int listForm(nameset* list, int perfect, int flags) {
  sortNameset(list);
  if (flags & kStdoutPrintOnly) {
    for (int i = 0; i < list->size; ++i) std::printf("%s\n", shown(list->array[i]).c_str());
    return -1;
  }
  for (int i = 0; i < list->size; ++i) std::printf("%d  %s\n", i + 1, shown(list->array[i]).c_str());
  std::fputs(perfect ? _("\nPerfect ") : _("\nWild "), stdout);
  std::printf(_("match for %d directories.\n"), list->size);
  std::fputs(_("Please choose one (<Enter> to abort): "), stdout);
  // The prompt ends without a newline, so a buffered stdout could hold it back while the read
  // waits.
  std::fflush(stdout);
  return readNumberFromStdin();
}

int stackForm(ZibStack* stack, int flags) {
  if (stack == nullptr || stack->maxsize <= 0 || stack->size <= 0 || stack->size > stack->maxsize)
    return -1;
  const int start = stackRingStart(stack);
  for (int i = 0; i < stack->size; ++i) {
    const int slot = stackRingSlot(start, i, stack->size);
    if (!(flags & kStdoutPrintOnly)) std::printf("%2d ", i + 1);
    std::printf("%s%s\n", shown(stack->dir[slot]).c_str(), slot == stack->current ? " *" : "");
  }
  if (flags & kStdoutPrintOnly) return -1;
  std::fputs(_("\nPlease choose one (<Enter> to abort): "), stdout);
  std::fflush(stdout);
  const int answer = readNumberFromStdin();
  // Enter alone and end of input both read as 0, so this test also turns them into the abort
  // result.
  if (answer < 1 || answer > stack->size) return -1;
  // The same start as in the printing loop undoes the numbering: with start 3 and size 5, answer 4
  // gives slot (3 + 3) mod 5 = 1.
  stack->current = stackRingSlot(start, answer - 1, stack->size);
  return stack->current;
}

// The number at the start of `answer` as atoi reads it, but clamped instead of overflowing.
int numberOf(const char* answer) {
  while (std::isspace(static_cast<unsigned char>(*answer))) ++answer;
  const int negative = *answer == '-';
  if (*answer == '-' || *answer == '+') ++answer;
  long long value = 0;
  for (; std::isdigit(static_cast<unsigned char>(*answer)); ++answer) {
    value = value * 10 + (*answer - '0');
    // Capping in every round keeps the next multiplication inside long long. The cap is one above
    // INT_MAX so that a negated value can still reach INT_MIN.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  return static_cast<int>(value);
}

}  // namespace

int displayList(nameset* list, int perfect, int useNumbers, int stdoutMode) {
  if (stdoutMode != 0) return displayListStdout(list, nullptr, perfect, stdoutMode);
  const int choice = displayListCurses(list, nullptr, perfect, useNumbers);
  // Only -2 falls back; an abort (-1) is final and must not prompt a second time.
  if (choice != -2) return choice;
  return displayListStdout(list, nullptr, perfect, 0);
}

int displayListStdout(nameset* list, ZibStack* stack, int perfect, int flags) {
  if (list != nullptr) return listForm(list, perfect, flags);
  return stackForm(stack, flags);
}

int readNumberFromStdin() {
  char answer[kAnswerBuffer] = "";
  if (std::fgets(answer, sizeof answer, stdin) == nullptr) return 0;
  const std::size_t length = std::strlen(answer);
  if (length > 0 && answer[length - 1] == '\n') answer[length - 1] = '\0';
  return numberOf(answer);
}

}  // namespace zib
