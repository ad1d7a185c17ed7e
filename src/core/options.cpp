// The argument loop and the table of options. Words beginning with '-', '+' and '=' are options and act at
// once; any other word is used by the option before it (options_words.cpp) or becomes the directory name.
// One row of the table is one option: its name, how a word is compared with it, what it does when it is
// met and what the plain word after it does.
#include "core/options.h"

#include <cstring>

#include "browser/browser_loop.h"
#include "browser/tree_nav.h"
#include "chooser/stdout_chooser.h"
#include "core/disk_scan.h"
#include "core/go_script.h"
#include "core/options_words.h"
#include "core/stack.h"
#include "core/tree_data.h"
#include "core/version_usage.h"

namespace zib {

namespace {

// How a word is compared with the name of a row.
enum class Match {
  prefix,     // the word begins with the name: "-g" is met by -g and -gx, "-gd" by -gd and -gdx
  exact,      // the word is the name
  stackMove,  // the name (a sign) alone or followed by a digit: "-" is met by -, -3 and -12x
};

// What an option does when it is met; `word` is the option word. Next::goOn, or Next::endRun for an
// option that ends the run.
using AtOnce = Next (*)(RunState& state, const char* word);

struct Option {
  const char* name;
  Match match;                     // how an option word is compared with `name`
  AtOnce atOnce = nullptr;         // null: nothing when the option is met
  WordAction withWord = nullptr;   // what the plain word after it does; null: it takes no word
  Match wordMatch = Match::exact;  // how the word before a plain word is compared with `name`
};

// Ends the run inside the loop: the idle go script is the single empty line, whatever drive was switched.
Next endInsideLoop(RunState& state) {
  writeIdleGoScript(state.goFile, 0, state.driveText, state.goScript);
  return Next::endRun;
}

Next showVersion(RunState& state, const char*) {
  printVersion(state.localeDir);
  return endInsideLoop(state);
}

Next showUsage(RunState& state, const char*) {
  printUsage();
  return endInsideLoop(state);
}

Next showLicense(RunState& state, const char*) {
  printLicense();
  return endInsideLoop(state);
}

template <int RunState::*flag, int value>
Next setFlag(RunState& state, const char*) {
  state.*flag = value;
  return Next::goOn;
}

template <int RunState::*bitSet, int bits>
Next addBits(RunState& state, const char*) {
  state.*bitSet |= bits;
  return Next::goOn;
}

// The options whose work is done with the next word count as an action already when they are met.
constexpr AtOnce markActionDone = setFlag<&RunState::actionDone, 1>;

// Appends the current directory (and with `withParents` its ancestors) to the file `file` of the run.
template <char (RunState::*file)[kStateBufferSize], int withParents>
Next appendCwd(RunState& state, const char*) {
  appendCwdToFile(state.*file, &state.keepDrive, withParents);
  state.actionDone = 1;
  return Next::goOn;
}

Next banCwd(RunState& state, const char*) {
  appendCwdToBanFile(state.banFile, &state.keepDrive);
  state.actionDone = 1;
  return Next::goOn;
}

Next scanHome(RunState& state, const char*) {
  buildTreeFile(state.homeDir, state.treeFile, 0, 0, &state.keepDrive, state.excluded);
  state.actionDone = 1;
  return Next::goOn;
}

// -f, -n, -u: the file is added as with +f, +n, +u, and the default tree-data file is left out.
template <WordAction addFile>
Next insteadOfDefaultFile(RunState& state, const char* option, const char* word) {
  state.useDefaultTreeFile = 0;
  return addFile(state, option, word);
}

// A stack move that reached `dir` makes it the run's choice and saves the moved stack; no entry, no change.
void takeStackEntry(RunState& state, text dir) {
  if (dir == nullptr) return;
  state.stackDir = dir;
  state.useStackDir = 1;
  stackWrite(state.stack, state.stackFile);
}

// "-", "-N": back on the stack by the number after the sign (1 when none).
Next moveBackOnStack(RunState& state, const char* word) {
  readStackWhenNeeded(state);
  takeStackEntry(state, stackPush(state.stack, stackStepsOf(word + 1)));
  return Next::goOn;
}

// "+", "+N": forward on the stack.
Next moveForwardOnStack(RunState& state, const char* word) {
  readStackWhenNeeded(state);
  takeStackEntry(state, stackPop(state.stack, stackStepsOf(word + 1)));
  return Next::goOn;
}

// Every word that begins with '='.
Next chooseOnStack(RunState& state, const char*) {
  readStackWhenNeeded(state);
  int slot = displayStack(state.stack, state.useNumbers, state.stdoutMode);
  if (slot < 0) return endInsideLoop(state);
  takeStackEntry(state, elementAtZibStackDir(slot, state.stack));
  return Next::goOn;
}

// The options, in the order in which a word is compared with them: the first row that matches it is the
// option, so a longer name stands before the shorter one it begins with. A plain word goes to the first
// row with a word action whose name matches the word before it. A '+' word that no row matches does
// nothing; the last row gives every other '-' word the usage text.
constexpr Option kOptions[] = {
    // the directory stack
    {"-", Match::stackMove, moveBackOnStack},
    {"+", Match::stackMove, moveForwardOnStack},
    {"=", Match::prefix, chooseOnStack},
    // work on the current directory and the disk
    {"-aa", Match::prefix, appendCwd<&RunState::treeFile, 1>},
    {"-a", Match::prefix, appendCwd<&RunState::treeFile, 0>},
    {"-ee", Match::prefix, appendCwd<&RunState::extraFile, 1>},
    {"-e", Match::prefix, appendCwd<&RunState::extraFile, 0>},
    {"-b", Match::prefix, banCwd},
    {"-B", Match::prefix, banCwd},
    {"-s", Match::prefix, scanHome},
    {"-S", Match::prefix, markActionDone, scanAnew},
    {"-A", Match::prefix, markActionDone, scanAppending},
    {"-E", Match::prefix, markActionDone, scanAppendingToExtraFile},
    {"+S", Match::prefix, markActionDone, scanRelative},
    {"-m", Match::prefix, markActionDone, makeDirInTreeFile},
    {"-M", Match::prefix, markActionDone, makeDirInExtraFile},
    {"-rmtree", Match::prefix, markActionDone, removeDirTree},
    {"-r", Match::prefix, markActionDone, removeEmptyDir},
    // the tree-data files of the request and the exclusions of the scans
    {"-f", Match::prefix, nullptr, insteadOfDefaultFile<addTreeFile>},
    {"+f", Match::prefix, nullptr, addTreeFile},
    {"-n", Match::prefix, nullptr, insteadOfDefaultFile<addRelativeTreeFile>},
    {"+n", Match::prefix, nullptr, addRelativeTreeFile},
    {"-u", Match::prefix, nullptr, insteadOfDefaultFile<addUserTreeFile>},
    {"+u", Match::prefix, nullptr, addUserTreeFile},
    {"-xf", Match::prefix, nullptr, excludeFromFile, Match::prefix},
    {"-x", Match::prefix, nullptr, exclude, Match::prefix},
    // how the choice is made
    {"-c", Match::prefix, setFlag<&RunState::directCd, 1>},
    {"-C", Match::prefix, setFlag<&RunState::directCd, 1>},
    {"-i", Match::prefix, setFlag<&RunState::ignoreCase, 1>},
    {"+i", Match::prefix, setFlag<&RunState::ignoreCase, 0>},
    {"-j", Match::prefix, setFlag<&RunState::justGo, 1>},
    {"-k", Match::prefix, setFlag<&RunState::keepPaths, 1>},
    {"-N", Match::prefix, setFlag<&RunState::useNumbers, 1>},
    {"-q", Match::prefix, setFlag<&RunState::quiet, 1>},
    {"-w", Match::prefix, setFlag<&RunState::wildOnly, 1>},
    {"-gd", Match::prefix, addBits<&RunState::graphics, kGraphicsTree | kGraphicsPrint>},
    {"-ga", Match::prefix, addBits<&RunState::graphics, kGraphicsTree | kAlternativeNavigation>},
    {"-g", Match::prefix, addBits<&RunState::graphics, kGraphicsTree>},
    {"-K", Match::prefix, addBits<&RunState::graphics, kBrowserColours>},
    {"-od", Match::prefix, addBits<&RunState::stdoutMode, kStdoutList | kStdoutPrintOnly>},
    {"-o", Match::prefix, addBits<&RunState::stdoutMode, kStdoutList>},
    // the go script, the stack file and the alias file
    {"-GN", Match::prefix, setFlag<&RunState::goScript, 0>},
    {"-G", Match::prefix, nullptr, setGoDir},
    {"-d", Match::prefix, nullptr, setDataDrive},
    {"-z", Match::prefix, nullptr, setStackSize},
    {"-l", Match::prefix, nullptr, aliasAndEnd},
    // what the program tells about itself
    {"-v", Match::prefix, setFlag<&RunState::verbose, 1>},
    {"--verbose", Match::exact, setFlag<&RunState::verbose, 1>},
    {"-V", Match::prefix, showVersion},
    {"--version", Match::exact, showVersion},
    {"-L", Match::prefix, showLicense},
    {"-", Match::prefix, showUsage},
};

int matches(Match match, const char* name, const char* word) {
  switch (match) {
    case Match::prefix: return std::strncmp(word, name, std::strlen(name)) == 0;
    case Match::exact: return std::strcmp(word, name) == 0;
    case Match::stackMove: return word[0] == name[0] && (word[1] == '\0' || (word[1] >= '0' && word[1] <= '9'));
  }
  return 0;
}

// The option of the option word `word`, or null when it has none.
const Option* optionOf(const char* word) {
  for (const Option& option : kOptions) {
    if (matches(option.match, option.name, word)) return &option;
  }
  return nullptr;
}

// The option whose word action takes a plain word after the word `before`, or null when there is none.
const Option* optionTakingWordAfter(const char* before) {
  for (const Option& option : kOptions) {
    if (option.withWord != nullptr && matches(option.wordMatch, option.name, before)) return &option;
  }
  return nullptr;
}

Next handleWord(RunState& state, const char* before, const char* word) {
  if (word[0] == '-' || word[0] == '+' || word[0] == '=') {
    const Option* option = optionOf(word);
    return option == nullptr || option->atOnce == nullptr ? Next::goOn : option->atOnce(state, word);
  }
  const Option* option = optionTakingWordAfter(before);
  return option == nullptr ? takeDirName(state, before, word) : option->withWord(state, before, word);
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
