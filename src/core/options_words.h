#pragma once
// The words of the command line that are no option: what each does is decided by the option before it
// (the option table in options.cpp names the action of each option here), or it becomes the directory name
// of the request.
#include "core/run_state.h"

namespace zib {

// What a plain word does after an option: `option` is the whole option word before it (named in the
// messages), `word` the plain word. Each returns Next::goOn unless its comment says otherwise; a word too long
// for a path buffer is refused with a message and does nothing.
using WordAction = Next (*)(RunState& state, const char* option, const char* word);

// +f: the word as typed is added to the extra tree-data files.
Next addTreeFile(RunState& state, const char* option, const char* word);
// +n: the relative tree-data file of the word (its rtdata.zib when it names a directory), made absolute
// from the start directory; a drive typed in it becomes current.
Next addRelativeTreeFile(RunState& state, const char* option, const char* word);
// +u: the tree-data file of the user the word names. Next::fail after the message when that name would
// be too long.
Next addUserTreeFile(RunState& state, const char* option, const char* word);

// -x: the normalised word is left out of the scans that follow.
Next exclude(RunState& state, const char* option, const char* word);
// -xf: the lines of the file the word names are left out of the scans that follow.
Next excludeFromFile(RunState& state, const char* option, const char* word);

// -d: the drive of the stack file and the go script; only before the stack is read, and only where there
// are drives.
Next setDataDrive(RunState& state, const char* option, const char* word);
// -z: the largest size of the stack, the decimal value of the word (saturating); only before the stack is
// read.
Next setStackSize(RunState& state, const char* option, const char* word);
// -G: the go script is written in the directory the word names (from the start directory).
Next setGoDir(RunState& state, const char* option, const char* word);

// -S: the default tree-data file becomes a scan below the word.
Next scanAnew(RunState& state, const char* option, const char* word);
// -A: a scan below the word is appended to the default tree-data file.
Next scanAppending(RunState& state, const char* option, const char* word);
// -E: a scan below the word is appended to the extra file.
Next scanAppendingToExtraFile(RunState& state, const char* option, const char* word);
// +S: a relative scan into the scanned directory's own rtdata.zib; the default file stays as it is.
Next scanRelative(RunState& state, const char* option, const char* word);

// -m: the directory is made and recorded in the default tree-data file.
Next makeDirInTreeFile(RunState& state, const char* option, const char* word);
// -M: the directory is made and recorded in the extra file.
Next makeDirInExtraFile(RunState& state, const char* option, const char* word);
// -r: the empty directory is removed and dropped from the default tree-data file.
Next removeEmptyDir(RunState& state, const char* option, const char* word);
// -rmtree: the directory and everything in it are removed, after a question on the console, and dropped
// from the default tree-data file.
Next removeDirTree(RunState& state, const char* option, const char* word);

// -l: the word becomes an alias of the current directory (writeAlias), then the idle go script is
// written. Next::endRun.
Next aliasAndEnd(RunState& state, const char* option, const char* word);

// A word after anything but an option that takes one: the directory name of the request, normalised; a
// later one replaces an earlier one. Next::endRun after the message, its idle go script written, for a name
// too long to be held whole.
Next takeDirName(RunState& state, const char* before, const char* word);

}  // namespace zib
