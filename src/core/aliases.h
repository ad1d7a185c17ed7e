#pragma once
// The alias file: lines "word path"; a word equal to the typed pattern yields its path.
#include "containers/nameset.h"
#include "core/run_state.h"

namespace zib {

// Adds the path of every alias line of `aliasFile` whose word equals `pattern` less one leading '/'
// (case counts) to `perfect`, or to `wild` when `wildOnly` is 1, unless that path already names a
// directory of the list it would join (the platform's case rule). A path is added and compared
// without its trailing slashes (a root keeps its '/'). The added texts are fresh copies owned by the
// list. A file that cannot be opened adds nothing and prints nothing.
void matchAliasFile(const char* pattern, const char* aliasFile, nameset* perfect, nameset* wild,
                    int wildOnly);

// Writes the alias `word` for the current directory to the alias file (-l), refusing a word that could not
// be read back (empty, white space in it, longer than 255 characters) and a current directory that cannot
// be read or stored on one line; every refusal prints a message and writes nothing.
void writeAlias(RunState& state, const char* word);

}  // namespace zib
