#pragma once
// Matching a typed name against tree-data files: perfect and wild matches with ban, duplicate and
// filter tests, and the choice of -j among several matches.
#include "containers/nameset.h"

namespace zib {

// Adds every line of `treeFile` that matches `pattern` (normalised, drive handled by the caller) to
// `perfect` (last component equals the name part) or, while `perfect` is empty, to `wild`. The added
// texts are fresh copies owned by the lists. `banned` may be null (no ban test); `filters` is never
// null (empty lets all pass). With `relative` 1 the directory of `treeFile` is put in front of each
// accepted line. `ignoreCase` 1 folds case in the perfect and wild tests only. The pieces of a line
// longer than kMaxPathLength, lines holding a NUL byte, and relative lines longer than kMaxPathLength
// with their prefix, are passed over: a shortened path would name another directory. A file that cannot be
// opened or read is reported on standard error (the lines before a read error still count).
void matchTreeFile(const char* pattern, const char* treeFile, int ignoreCase, nameset* perfect,
                   nameset* wild, const nameset* banned, const nameset* filters, int relative,
                   int wildOnly);

// As matchTreeFile, for a file that need not be there (the extra file): one that cannot be opened or
// read is passed over in silence, as a missing one is.
void matchOptionalTreeFile(const char* pattern, const char* treeFile, int ignoreCase, nameset* perfect,
                           nameset* wild, const nameset* banned, const nameset* filters, int relative,
                           int wildOnly);

// The duplicate test: 1 when an element of `set` names the same directory as `name` under the
// platform's case rule (case ignored where file names ignore case, exact on Linux); 0 otherwise,
// also for a null `name` or `set`.
int isInNamesetNoCase(const char* name, const nameset* set);

// 1 when `filters` is not empty and `path` matches none of its patterns (case ignored); else 0.
int failsFilter(const char* path, const nameset* filters);

// The -j choice: sorts `list` in place (strcoll) and returns the 1-based position of the first entry
// after the current directory that names another directory, wrapping from the last entry to the first
// (1 when the current directory is not in the list or is all of it); 0 for a null `list`. Without *keepDrive the current directory loses its drive prefix before the lookup.
int nextMatchAfterCwd(nameset* list, const int* keepDrive);

}  // namespace zib
