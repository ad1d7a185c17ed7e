#pragma once
// The tree choices of the driver with -g, -gd and -ga: the tree of all tree-data files of the run, and the
// tree of several matches.
#include "containers/nameset.h"
#include "core/run_state.h"

namespace zib {

// No name given: builds the tree of every tree-data file of the run and prints it (-gd) or lets the user
// choose in the browser. Next::goOn with the chosen path added to `perfect`; Next::endRun after the print
// or an abort, the idle go script written.
Next chooseFromAllTreeFiles(RunState& state);

// Several matches in `list`: the user chooses in the browser. 0 with the choice copied into `state.target`;
// -1 after an abort (the idle go script written, the run takes its ordinary end). The tree is never freed.
int chooseMatchInTree(RunState& state, nameset* list);

}  // namespace zib
