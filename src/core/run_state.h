#pragma once
// The state of one run of the program: made by start-up, changed by the argument loop, used by the choice and
// the change of directory. One record lives in `main` for the whole run.
#include "containers/nameset.h"
#include "containers/text.h"
#include "containers/zib_stack.h"

namespace zib {

// Exit statuses of the whole program.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;

// A path buffer of the run state: room for 1028 characters and the terminating NUL.
constexpr int kStateBufferSize = 1029;
// The longest word or composed name the program takes into a path buffer: what a line of a data file holds,
// so that a name that was accepted can be stored and normalised without being cut.
constexpr int kMaxWordLength = 1027;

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

  // Flags, 0 or 1 unless a bit set is named.
  int keepDrive;
  int changeDrive;
  int verbose;
  int useDefaultTreeFile;
  int useNumbers;
  int stdoutMode;  // bit 1 -o, bit 2 -od
  int useStackDir;
  int actionDone;
  int quiet;
  int directCd;
  int stackIsRead;
  int wildOnly;
  int justGo;
  int graphics;  // bits: 1 -g, 2 -gd, 4 -ga, 8 -K
  int keepPaths;
  int ignoreCase;
  int goScript;

  // The directory the last stack move chose: an element of `stack`, not a copy; null when none.
  text stackDir;

  // The lists, owned by the run, each owning fresh copies of its texts. `filters` is freed (and set to null)
  // right after matching.
  nameset* perfect;
  nameset* wild;
  nameset* extraTreeFiles;
  nameset* banned;
  nameset* relativeTreeFiles;
  nameset* excluded;
  nameset* filters;
  ZibStack* stack;
};

}  // namespace zib
