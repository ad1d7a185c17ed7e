#pragma once
// The words of the command line that are no option: each is used by the option before it, or becomes the
// directory name of the request.
#include "core/run_state.h"

namespace zib {

// Acts on `word` (no option) as the option word `before` it asks. Next::goOn, Next::endRun after an alias
// (its idle go script written) or after a directory name too long to take, Next::fail for a -u/+u name
// that would be too long (status 1).
Next handleWordAfterOption(RunState& state, const char* before, const char* word);

// Writes the alias `word` for the current directory to the alias file (-l), refusing a word that could not
// be read back (empty, white space in it, longer than 255 characters) and a current directory that cannot
// be read or stored on one line; every refusal prints a message and writes nothing.
void writeAlias(RunState& state, const char* word);

}  // namespace zib
