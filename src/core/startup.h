#pragma once
// Start-up of a run (catalogue, locale, home, data-file names, lists, ban and environment lists) and the
// ordinary end that frees what start-up made.
#include "containers/nameset.h"
#include "core/run_state.h"

namespace zib {

// Fills `state` for a new run from the environment. Next::goOn, or Next::fail (status 1) after the message
// for an over-long ZIBHOME/HOME or ZIBUSERSHOME; then nothing is written and the run ends at once.
Next startUp(RunState& state);

// Makes the relative file or directory name in `name` (a path buffer of the run state) absolute against the
// current directory, which is still the one the program started in when start-up and the options name their
// files: a name must keep its meaning after the run has left that directory (a scan's walk, -m, the change
// into the chosen directory). An absolute name, and one that begins with a drive prefix, stays as it is; the
// joined name is normalised, and its part up to the last ".." becomes the canonical path of the directory it
// leads to where that directory can be entered.
// Returns 0; -1 after a message when the current directory cannot be read; -2, silently, when the joined name
// would be longer than a path. `name` is unchanged on failure.
int anchorAtStartDir(char* name);

// Adds the ';'-separated entries of an environment value to `list`, each normalised, as fresh copies;
// empty entries and entries longer than 1025 characters give nothing; a null value adds nothing.
void addPathsFromEnv(nameset* list, const char* value);
// The same for ZIBFILTER: each entry becomes "*" entry "*" before it is normalised.
void addFiltersFromEnv(nameset* filters, const char* value);

// The ordinary end: frees the lists and the stack with their texts (the filters too unless matching freed
// them). Leaves the list members null.
void endRun(RunState& state);

}  // namespace zib
