#pragma once
// The argument loop: walks the words of the command line once, left to right, and acts on each at once.
#include "core/run_state.h"

namespace zib {

// Handles argv[1] to argv[argc - 1]. Next::goOn when the choosing stage follows; Next::endRun after an option
// that ends the run (-l with its word, -L, -V, --version, the usage text, an aborted '='), its idle go script
// written; Next::fail when a -u/+u name is too long (status 1, no go script).
Next runArgumentLoop(RunState& state, int argc, char** argv);

// Reads the stack file into `state.stack` unless that happened already in this run.
void readStackWhenNeeded(RunState& state);

}  // namespace zib
