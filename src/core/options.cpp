// The argument loop: options beginning with '-', '+' and '=' act at once; other words are used by the option
// before them (options_words.cpp) or become the directory name.
#include "core/options.h"

#include <cstdio>
#include <cstring>

#include "core/disk_scan.h"
#include "core/go_script.h"
#include "core/options_words.h"
#include "core/stack.h"
#include "core/tree_data.h"
#include "core/version_usage.h"

namespace zib {

namespace {

// Ends the run inside the loop: the idle go script is the single empty line, whatever drive was switched.
Next endInsideLoop(RunState& state) {
  writeIdleGoScript(state.goFile, 0, state.driveText, state.goScript);
  return Next::endRun;
}

Next showVersion(RunState& state) {
  printVersion(state.localeDir);
  return endInsideLoop(state);
}

Next showUsage(RunState& state) {
  printUsage();
  return endInsideLoop(state);
}

Next showLicense(RunState& state) {
  printLicense();
  return endInsideLoop(state);
}

// A stack move that reached `dir` makes it the run's choice and saves the moved stack; no entry, no change.
void takeStackEntry(RunState& state, text dir) {
  if (dir == nullptr) return;
  state.stackDir = dir;
  state.useStackDir = 1;
  stackWrite(state.stack, state.stackFile);
}

// "-", "-N", "+", "+N": `digits` is the text after the sign.
void moveOnStack(RunState& state, const char* digits, int back) {
  readStackWhenNeeded(state);
  int steps = stackStepsOf(digits);
  takeStackEntry(state, back ? stackPush(state.stack, steps) : stackPop(state.stack, steps));
}

// Every word that begins with '='.
Next chooseOnStack(RunState& state) {
  readStackWhenNeeded(state);
  int slot = displayStack(state.stack, state.useNumbers, state.stdoutMode);
  if (slot < 0) return endInsideLoop(state);
  takeStackEntry(state, elementAtZibStackDir(slot, state.stack));
  return Next::goOn;
}

void appendCwd(RunState& state, char* file, int withParents) {
  appendCwdToFile(file, &state.keepDrive, withParents);
  state.actionDone = 1;
}

// Words of two '-': only the whole words --verbose and --version have a meaning of their own.
Next doubleDashOption(RunState& state, const char* word) {
  if (std::strcmp(word, "--verbose") == 0) {
    state.verbose = 1;
    return Next::goOn;
  }
  if (std::strcmp(word, "--version") == 0) return showVersion(state);
  return showUsage(state);
}

// The letters of '-' options that only set a flag or a bit, or take the next word; 0 for the others.
int setsFlagOnly(RunState& state, char letter, char third) {
  switch (letter) {
    case 'A': case 'E': case 'M': case 'S': case 'm': case 'r': state.actionDone = 1; return 1;
    case 'c': case 'C': state.directCd = 1; return 1;
    case 'd': case 'f': case 'l': case 'n': case 'u': case 'x': case 'z': return 1;
    case 'g': state.graphics |= 1 | (third == 'd' ? 2 : 0) | (third == 'a' ? 4 : 0); return 1;
    case 'G': state.goScript = third == 'N' ? 0 : state.goScript; return 1;
    case 'i': state.ignoreCase = 1; return 1;
    case 'j': state.justGo = 1; return 1;
    case 'k': state.keepPaths = 1; return 1;
    case 'K': state.graphics |= 8; return 1;
    case 'N': state.useNumbers = 1; return 1;
    case 'o': state.stdoutMode |= 1 | (third == 'd' ? 2 : 0); return 1;
    case 'q': state.quiet = 1; return 1;
    case 'v': state.verbose = 1; return 1;
    case 'w': state.wildOnly = 1; return 1;
    default: return 0;
  }
}

Next minusOption(RunState& state, const char* word) {
  char letter = word[1];
  char third = letter == '\0' ? '\0' : word[2];
  if (letter == '\0' || (letter >= '0' && letter <= '9')) {
    moveOnStack(state, word + 1, 1);
    return Next::goOn;
  }
  if (setsFlagOnly(state, letter, third)) return Next::goOn;
  switch (letter) {
    case 'a': appendCwd(state, state.treeFile, third == 'a'); return Next::goOn;
    case 'b': case 'B':
      appendCwdToBanFile(state.banFile, &state.keepDrive);
      state.actionDone = 1;
      return Next::goOn;
    case 'e': appendCwd(state, state.extraFile, third == 'e'); return Next::goOn;
    case 's':
      buildTreeFile(state.homeDir, state.treeFile, 0, 0, &state.keepDrive, state.excluded);
      state.actionDone = 1;
      return Next::goOn;
    case 'L': return showLicense(state);
    case 'V': return showVersion(state);
    case '-': return doubleDashOption(state, word);
    default: return showUsage(state);
  }
}

void plusOption(RunState& state, const char* word) {
  char letter = word[1];
  if (letter == '\0' || (letter >= '0' && letter <= '9')) {
    moveOnStack(state, word + 1, 0);
  } else if (letter == 'S') {
    state.actionDone = 1;
  } else if (letter == 'i') {
    state.ignoreCase = 0;
  }
}

Next handleWord(RunState& state, const char* before, const char* word) {
  switch (word[0]) {
    case '-': return minusOption(state, word);
    case '+': plusOption(state, word); return Next::goOn;
    case '=': return chooseOnStack(state);
    default: return handleWordAfterOption(state, before, word);
  }
}

}  // namespace

void readStackWhenNeeded(RunState& state) {
  if (state.stackIsRead) return;
  stackRead(state.stack, state.stackFile);
  state.stackIsRead = 1;
}

Next runArgumentLoop(RunState& state, int argc, char** argv) {
  for (int i = 1; i < argc; i++) {
    Next next = handleWord(state, argv[i - 1], argv[i]);
    if (next != Next::goOn) return next;
  }
  return Next::goOn;
}

}  // namespace zib
