// The choosing stage: decides what the run is (a stack move, a direct change, a request without a name or a
// name to look up), chooses one directory, changes into it to check it, pushes it on the stack and writes
// the go script through which the calling shell follows.
#include "core/choose_change.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "chooser/stdout_chooser.h"
#include "chooser/text_columns.h"
#include "containers/i18n.h"
#include "core/aliases.h"
#include "core/disk_scan.h"
#include "core/drive_prefix.h"
#include "core/go_script.h"
#include "core/matching.h"
#include "core/options.h"
#include "core/stack.h"
#include "core/tree_choices.h"
#include "core/tree_data.h"
#include "paths/fixpath.h"
#include "paths/fs.h"

namespace zib {

namespace {

void listEntries(const char* format, const nameset* list) {
  for (int i = 0; i < list->size; i++) std::printf(format, list->array[i]);
}

void listVerbose(const RunState& state) {
  if (!state.verbose) return;
  listEntries(_("Zib: banning {%s}\n"), state.banned);
  listEntries(_("Zib: excluding {%s}\n"), state.excluded);
  listEntries(_("Zib: filtering {%s}\n"), state.filters);
}

int canBeRead(const char* file) {
  ScopedFile stream(file, "r");
  return stream.stream != nullptr;
}

// Copies the chosen `path` into `state.target`. A path too long for it is refused (never cut, which could
// name another directory): a message, the idle go script and -1.
int takeTarget(RunState& state, const char* path) {
  if (std::strlen(path) > kMaxStatePathLength) {
    std::fprintf(stderr, _("Zib: error: The directory name is longer than %d characters and is ignored.\n"),
                 kMaxStatePathLength);
    writeIdleScriptWithDrive(state);
    return -1;
  }
  std::snprintf(state.target, kStateBufferSize, "%s", path);
  return 0;
}

// Prints `path` as a line of standard output (control bytes made harmless on a terminal).
void printPathLine(const char* format, const char* path) { std::printf(format, stdoutForm(path).c_str()); }

void printArrow(const RunState& state) {
  if (!state.quiet && !state.justGo) printPathLine("-> %s\n", state.target);
}

// The go script of `state.target`, escaped for bash (with -j also on standard output).
void writeScriptOfTarget(RunState& state) {
  text escaped = escapeForShell(state.target);
  if (state.justGo) std::printf("%s\n", escaped);
  writeGoScript(state.goFile, &state.changeDrive, state.driveText, escaped, state.goScript);
  freeText(escaped);
}

// After a change that worked: the directory reached becomes the target, goes on the stack (unless no line
// file may hold it) and gets the go script.
void finishChange(RunState& state) {
  char reached[kStateBufferSize];
  if (readCurrentDir(reached, kStateBufferSize) == 0) zib_fixpath(reached, kStateBufferSize);
  if (std::strchr(reached, '/') != nullptr) {
    std::snprintf(state.target, kStateBufferSize, "%s", reached);
    if (std::strpbrk(reached, "\n\r") == nullptr) {
      stackAdd(state.stack, reached);
      stackWrite(state.stack, state.stackFile);
    }
  }
  writeScriptOfTarget(state);
}

void goToStackDir(RunState& state) {
  if (takeTarget(state, state.stackDir) != 0) return;
  printArrow(state);
  switchDriveOfPath(state.target, &state.changeDrive, state.driveText, &state.keepDrive);
  writeScriptOfTarget(state);
  stackWrite(state.stack, state.stackFile);
}

void changeDirectly(RunState& state) {
  if (state.stdoutMode & kStdoutPrintOnly) {
    printPathLine("%s\n", state.dirArg);
    writeIdleScriptWithDrive(state);
    return;
  }
  std::snprintf(state.target, kStateBufferSize, "%s", state.dirArg);
  printArrow(state);
  switchDriveOfPath(state.target, &state.changeDrive, state.driveText, &state.keepDrive);
  // The directory test before stands for the check of the change.
  zib_chdir(state.dirArg);
  finishChange(state);
}

void matchEverywhere(RunState& state) {
  auto match = [&state](const char* file, int relative) {
    matchTreeFile(state.dirArg, file, state.ignoreCase, state.perfect, state.wild, state.banned, state.filters,
                  relative, state.wildOnly);
  };
  if (state.useDefaultTreeFile) match(state.treeFile, 0);
  matchOptionalTreeFile(state.dirArg, state.extraFile, state.ignoreCase, state.perfect, state.wild, state.banned,
                        state.filters, 0, state.wildOnly);
  for (int i = 0; i < state.extraTreeFiles->size; i++) match(state.extraTreeFiles->array[i], 0);
  for (int i = 0; i < state.relativeTreeFiles->size; i++) match(state.relativeTreeFiles->array[i], 1);
  matchAliasFile(state.dirArg, state.aliasFile, state.perfect, state.wild, state.wildOnly);
  freeNameset(state.filters, 1);
  state.filters = nullptr;
}

// 1 when `path` no longer names a directory at all (missing, or something else); a directory that only
// cannot be entered (no permission, a stale mount) is still there. zib_isdir leaves errno alone when the
// path exists but is no directory.
int directoryIsGone(const char* path) {
  errno = 0;
  if (zib_isdir(path) == 0) return 0;
  return errno == 0 || errno == ENOENT || errno == ENOTDIR;
}

void changeToTarget(RunState& state) {
  char copy[kStateBufferSize];
  std::snprintf(copy, sizeof copy, "%s", state.target);
  switchDriveOfPath(copy, &state.changeDrive, state.driveText, &state.keepDrive);
  if (zib_chdir(state.target) != 0) {
    std::fprintf(stderr, _("Zib: Cannot change to %s\n"), state.target);
    writeIdleScriptWithDrive(state);
    if (!state.keepPaths && directoryIsGone(state.target)) dropPathFromTreeFile(state.treeFile, copy);
    return;
  }
  printArrow(state);
  finishChange(state);
}

// Picks one entry of `list` (two or more) into the target: the tree browser with -g, the next after the
// current directory with -j, else the chooser. -1 when nothing was chosen (the idle go script written).
int chooseAmong(RunState& state, nameset* list) {
  if (state.graphics & kGraphicsTree) return chooseMatchInTree(state, list);
  int position = state.justGo ? nextMatchAfterCwd(list, &state.keepDrive)
                              : displayList(list, list == state.perfect, state.useNumbers, state.stdoutMode);
  if (position < 1 || position > list->size) {
    writeIdleScriptWithDrive(state);
    return -1;
  }
  return takeTarget(state, list->array[position - 1]);
}

// Chooses among the matches and changes into the choice.
void chooseAndGo(RunState& state) {
  if (isEmptyNamesetArray(state.perfect) && !state.directCd && isEmptyNamesetArray(state.wild) &&
      zib_isdir(state.dirArg) == 0) {
    addToNamesetArray(textNew(state.dirArg), state.perfect);
  }
  if (isEmptyNamesetArray(state.perfect) && isEmptyNamesetArray(state.wild)) {
    if (!(state.stdoutMode & kStdoutPrintOnly)) {
      std::fprintf(stderr,
                   _("Zib: No directory found matching %s\nZib: Perhaps you need to rescan the disk or path is "
                     "banned.\n"),
                   state.dirArg);
    }
    writeIdleScriptWithDrive(state);
    return;
  }
  nameset* list = isNotEmptyNamesetArray(state.perfect) ? state.perfect : state.wild;
  int chosen = list->size == 1 ? takeTarget(state, list->array[0]) : chooseAmong(state, list);
  if (chosen != 0) return;
  if (state.stdoutMode & kStdoutPrintOnly) {
    printPathLine("%s\n", state.target);
    writeIdleScriptWithDrive(state);
    return;
  }
  changeToTarget(state);
}

}  // namespace

void writeIdleScriptWithDrive(RunState& state) {
  writeIdleGoScript(state.goFile, state.changeDrive, state.driveText, state.goScript);
}

void chooseAndChange(RunState& state) {
  listVerbose(state);
  readStackWhenNeeded(state);
  if (state.dirArg[0] == '\0' && !(state.graphics & kGraphicsTree)) addToNamesetArray(textNew(state.homeDir), state.perfect);
  if (state.useStackDir) return goToStackDir(state);
  if (state.directCd && state.dirArg[0] != '\0' && zib_isdir(state.dirArg) == 0) return changeDirectly(state);
  switchDriveOfPath(state.dirArg, &state.changeDrive, state.driveText, &state.keepDrive);
  if (state.useDefaultTreeFile && !canBeRead(state.treeFile)) {
    buildTreeFile(state.homeDir, state.treeFile, 0, 0, &state.keepDrive, state.excluded);
  }
  if (state.dirArg[0] == '\0') {
    if (state.actionDone) return writeIdleScriptWithDrive(state);
    if ((state.graphics & kGraphicsTree) && chooseFromAllTreeFiles(state) != Next::goOn) return;
  } else {
    matchEverywhere(state);
  }
  chooseAndGo(state);
}

}  // namespace zib
