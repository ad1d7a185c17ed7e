#pragma once
// The state of one run of the program: made by start-up, changed by the argument loop, used by the choice and
// the change of directory. One record lives in `main` for the whole run.
#include "containers/nameset.h"
#include "containers/text.h"
#include "containers/zib_stack.h"
#include "paths/path_limits.h"

namespace zib {

// Exit statuses of the whole program.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;

// A path text of the run state: room for kMaxStatePathLength characters and the terminating NUL.
constexpr int kStateBufferSize = kPathBufferSize + 1;
// The longest text a path text of the run state holds, one character more than a path buffer: the limit
// of ZIBLOCALEDIR, of ZIBUSERSHOME and the tree-data names composed from it, and of a chosen directory.
constexpr int kMaxStatePathLength = kStateBufferSize - 1;

// The bits of `graphics` that the choice reads: -g chooses in the tree browser, -gd prints the tree.
// The browser reads two more: kAlternativeNavigation (-ga, browser/tree_nav.h) and kBrowserColours
// (-K, browser/browser_loop.h). The bits of `stdoutMode` are kStdoutList (-o) and kStdoutPrintOnly
// (-od) of chooser/stdout_chooser.h.
constexpr int kGraphicsTree = 1;
constexpr int kGraphicsPrint = 2;

// What a stage of the run tells `main` to do next.
enum class Next {
  goOn,     // the next stage follows
  endRun,   // the ordinary end: the lists are freed, status 0
  fail,     // status 1 at once, nothing freed, no go script written
};

struct RunState {
  // Path texts.
  char localeDir[kStateBufferSize];
  char homeDir[kStateBufferSize];
  char treeFile[kStateBufferSize];
  char extraFile[kStateBufferSize];
  char goFile[kStateBufferSize];
  char banFile[kStateBufferSize];
  char aliasFile[kStateBufferSize];
  char stackFile[kStateBufferSize];
  char scanDir[kStateBufferSize];
  char usersHome[kStateBufferSize];
  char dirArg[kStateBufferSize];
  char target[kStateBufferSize];
  char driveText[kStateBufferSize];

  // Flags, 0 or 1 unless a bit set is named, each with the value a run starts from. The options that
  // set most of them are rows of the option table (options.cpp).
  int keepDrive = 0;
  int changeDrive = 0;
  int verbose = 0;
  int useDefaultTreeFile = 1;
  int useNumbers = 0;
  int stdoutMode = 0;  // bits kStdoutList, kStdoutPrintOnly
  int useStackDir = 0;
  int actionDone = 0;
  int quiet = 0;
  int directCd = 0;
  int stackIsRead = 0;
  int wildOnly = 0;
  int justGo = 0;
  int graphics = 0;  // bits kGraphicsTree, kGraphicsPrint, kAlternativeNavigation, kBrowserColours
  int keepPaths = 0;
  int ignoreCase = 1;
  int goScript = 1;

  // The directory the last stack move chose: an element of `stack`, not a copy; null when none.
  text stackDir = nullptr;

  // The lists, owned by the run, each owning fresh copies of its texts. `filters` is freed (and set to null)
  // right after matching.
  nameset* perfect = nullptr;
  nameset* wild = nullptr;
  nameset* extraTreeFiles = nullptr;
  nameset* banned = nullptr;
  nameset* relativeTreeFiles = nullptr;
  nameset* excluded = nullptr;
  nameset* filters = nullptr;
  ZibStack* stack = nullptr;
};

}  // namespace zib
