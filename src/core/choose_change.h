#pragma once
// The choosing stage of a run: a stack move, a direct change, a request without a name, or a name looked up
// in every tree-data file and the alias file; then the change into the chosen directory and its go script.
#include "core/run_state.h"

namespace zib {

// Runs the stage after the argument loop. Always ends with the ordinary end (the caller frees the state);
// the go script (or the idle one, or none with -GN) has been written.
void chooseAndChange(RunState& state);

// Writes the idle go script of this stage: "cd <drive>" when a drive was switched, else a single line break.
// Ends the process with status 0 when the go file cannot be opened.
void writeIdleScriptWithDrive(RunState& state);

}  // namespace zib
