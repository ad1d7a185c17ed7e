// The words of the command line that are no option, decided by the word before them: the argument of an
// option (a tree-data file, an exclusion, a directory to scan, make or remove, an alias ...) or, after
// anything else, the directory name of the request.
#include "core/options_words.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "containers/i18n.h"
#include "core/aliases.h"
#include "core/disk_scan.h"
#include "core/drive_prefix.h"
#include "core/go_script.h"
#include "core/make_remove.h"
#include "core/startup.h"
#include "core/tree_data.h"
#include "paths/fixpath.h"
#include "paths/fs.h"
#include "paths/path_limits.h"
#include "paths/path_rules.h"

namespace zib {

namespace {

// Refuses the word of `option` that a path buffer cannot hold whole: it is never cut, as a cut name could
// name another directory. Prints the message; -1.
int refuseLongWord(const char* option) {
  std::fprintf(stderr, _("Zib: error: The argument of %s is longer than %d characters and is ignored.\n"),
               option, kMaxPathLength);
  return -1;
}

// Copies `word` into `buffer` (kStateBufferSize bytes). 0, or -1 for a word too long (refused).
int copyWord(char* buffer, const char* word, const char* option) {
  if (std::strlen(word) > kMaxPathLength) return refuseLongWord(option);
  std::snprintf(buffer, kStateBufferSize, "%s", word);
  return 0;
}

// Appends `suffix` to the path in `buffer`. 0, or -1 when the result would be too long (refused).
int appendSuffix(char* buffer, const char* suffix, const char* option) {
  if (std::strlen(buffer) + std::strlen(suffix) > kMaxPathLength) return refuseLongWord(option);
  std::strcat(buffer, suffix);
  return 0;
}

// Makes the word of `option` in `path` absolute against the start directory (anchorAtStartDir). 0, or -1
// after a message when it cannot be (the word is then ignored).
int anchorWord(char* path, const char* option) {
  int anchored = anchorAtStartDir(path);
  if (anchored == -2) refuseLongWord(option);
  return anchored == 0 ? 0 : -1;
}

// Copies `word` into `path` (kStateBufferSize bytes) and normalises it. 0, or -1 for a word too long
// (refused).
int copyNormalised(char* path, const char* word, const char* option) {
  if (copyWord(path, word, option) != 0) return -1;
  zib_fixpath(path, kStateBufferSize);
  return 0;
}

// Scans below the word into `file`: anew, or appended to what the file holds.
Next scanInto(RunState& state, const char* option, const char* word, char* file, int append) {
  if (copyWord(state.scanDir, word, option) != 0) return Next::goOn;
  buildTreeFile(state.scanDir, file, 0, append, &state.keepDrive, state.excluded);
  return Next::goOn;
}

Next makeDirInto(RunState& state, const char* option, const char* word, char* file) {
  char path[kStateBufferSize];
  if (copyWord(path, word, option) != 0) return Next::goOn;
  makeDirAndRecord(path, file, &state.keepDrive);
  return Next::goOn;
}

Next removeDir(RunState& state, const char* option, const char* word, int recursive) {
  char path[kStateBufferSize];
  if (copyWord(path, word, option) != 0) return Next::goOn;
  removeDirAndRecord(path, state.treeFile, recursive, &state.keepDrive);
  return Next::goOn;
}

}  // namespace

Next addTreeFile(RunState& state, const char*, const char* word) {
  addToNamesetArray(textNew(word), state.extraTreeFiles);
  return Next::goOn;
}

Next addRelativeTreeFile(RunState& state, const char* option, const char* word) {
  char path[kStateBufferSize];
  if (copyNormalised(path, word, option) != 0) return Next::goOn;
  switchDriveOfPath(path, &state.changeDrive, state.driveText, &state.keepDrive);
  // The file's lines are put behind its directory: a relative name would give paths that name nothing once
  // they stand in a tree, or after the run has left the start directory.
  if (anchorWord(path, option) != 0) return Next::goOn;
  stripDrivePrefix(path, &state.keepDrive);
  if (zib_isdir(path) == 0) {
    if (appendSuffix(path, "/rtdata.zib", option) != 0) return Next::goOn;
    zib_fixpath(path, kStateBufferSize);
  }
  addToNamesetArray(textNew(path), state.relativeTreeFiles);
  return Next::goOn;
}

Next addUserTreeFile(RunState& state, const char*, const char* word) {
  const char* base = std::strcmp(word, "root") == 0 ? "/" : state.usersHome;
  if (std::strlen(base) + std::strlen(word) + 14 > kMaxStatePathLength) {
    std::fprintf(stderr, "%s", _("Zib: error: Value of environment variable ZIBUSERSHOME is too long.\n"));
    return Next::fail;
  }
  addToNamesetArray(concat4(base, "/", word, "/treedata.zib"), state.extraTreeFiles);
  return Next::goOn;
}

Next exclude(RunState& state, const char* option, const char* word) {
  char path[kStateBufferSize];
  if (copyNormalised(path, word, option) == 0) addToNamesetArray(textNew(path), state.excluded);
  return Next::goOn;
}

Next excludeFromFile(RunState& state, const char* option, const char* word) {
  char path[kStateBufferSize];
  if (copyNormalised(path, word, option) == 0) loadTreeFile(path, state.excluded, 0);
  return Next::goOn;
}

Next setDataDrive(RunState& state, const char*, const char* word) {
  if (state.stackIsRead || !pathRules().drives || word[0] == '\0') return Next::goOn;
  state.stackFile[0] = word[0];
  state.goFile[0] = word[0];
  return Next::goOn;
}

Next setStackSize(RunState& state, const char*, const char* word) {
  if (state.stackIsRead) return Next::goOn;
  long value = std::strtol(word, nullptr, 10);
  if (value > INT_MAX) value = INT_MAX;
  if (value < INT_MIN) value = INT_MIN;
  setMaxsizeOfZibStack(static_cast<int>(value), state.stack);
  return Next::goOn;
}

Next setGoDir(RunState& state, const char* option, const char* word) {
  char path[kStateBufferSize];
  if (copyNormalised(path, word, option) != 0) return Next::goOn;
  if (appendSuffix(path, "/zib.go", option) != 0) return Next::goOn;
  // The script is written after the change into the chosen directory: a relative name must not follow it.
  if (anchorWord(path, option) != 0) return Next::goOn;
  std::snprintf(state.goFile, kStateBufferSize, "%s", path);
  return Next::goOn;
}

Next scanAnew(RunState& state, const char* option, const char* word) {
  return scanInto(state, option, word, state.treeFile, 0);
}

Next scanAppending(RunState& state, const char* option, const char* word) {
  return scanInto(state, option, word, state.treeFile, 1);
}

Next scanAppendingToExtraFile(RunState& state, const char* option, const char* word) {
  return scanInto(state, option, word, state.extraFile, 1);
}

Next scanRelative(RunState& state, const char* option, const char* word) {
  char file[kStateBufferSize];
  if (copyWord(file, word, option) != 0 || appendSuffix(file, "/rtdata.zib", option) != 0) return Next::goOn;
  std::snprintf(state.scanDir, kStateBufferSize, "%s", word);
  buildTreeFile(state.scanDir, file, 1, 0, &state.keepDrive, state.excluded);
  return Next::goOn;
}

Next makeDirInTreeFile(RunState& state, const char* option, const char* word) {
  return makeDirInto(state, option, word, state.treeFile);
}

Next makeDirInExtraFile(RunState& state, const char* option, const char* word) {
  return makeDirInto(state, option, word, state.extraFile);
}

Next removeEmptyDir(RunState& state, const char* option, const char* word) {
  return removeDir(state, option, word, 0);
}

Next removeDirTree(RunState& state, const char* option, const char* word) {
  return removeDir(state, option, word, 1);
}

Next aliasAndEnd(RunState& state, const char*, const char* word) {
  writeAlias(state, word);
  writeIdleGoScript(state.goFile, 0, state.driveText, state.goScript);
  return Next::endRun;
}

// A directory name that cannot be held whole ends the run: going home instead would change what the user
// did not ask for.
Next takeDirName(RunState& state, const char*, const char* word) {
  if (std::strlen(word) > kMaxPathLength) {
    std::fprintf(stderr, _("Zib: error: The directory name is longer than %d characters and is ignored.\n"),
                 kMaxPathLength);
    writeIdleGoScript(state.goFile, 0, state.driveText, state.goScript);
    return Next::endRun;
  }
  std::snprintf(state.dirArg, kStateBufferSize, "%s", word);
  zib_fixpath(state.dirArg, kStateBufferSize);
  return Next::goOn;
}

}  // namespace zib
