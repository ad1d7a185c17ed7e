#pragma once
// The disk scan: writes every directory of a subtree into a tree-data file, a directory before its
// subdirectories, leaving out excluded directories. Symbolic links are never followed.
#include <cstdio>

#include "containers/nameset.h"
#include "containers/text.h"

namespace zib {

// One queued directory name; the node owns its name.
struct nameQueueNode {
  text name;
  nameQueueNode* next;
};

// First-in-first-out list of directory names; empty when `head` is null. Zero-initialise it.
struct nameQueue {
  nameQueueNode* head;
  nameQueueNode* tail;
};

// Scans the directory `path` (a writable path buffer, normalised in place, its drive prefix dropped
// unless *keepDrive) into `treeFile` (a writable path buffer, normalised in place).
// `relative` 1 writes paths relative to `path`; `append` 1 appends, 0 replaces the file atomically
// (an interrupted or failed scan leaves the old file as it was). When the file cannot be written,
// the scan goes to TEMP, TMP or TMPDIR followed by "/treedata.zib" (made safely, written anew), and
// that name is left in `treeFile`. The current directory is restored.
void buildTreeFile(char* path, char* treeFile, int relative, int append, int* keepDrive,
                   const nameset* excluded);

// Writes `path` and every directory below it, pre-order, to `out`, each line from character
// *offset of the directory's path on; excluded directories and their subtrees are left out, and so
// are directories whose path holds a newline or a carriage return or is longer than kMaxPathLength.
// `path` is entered as typed (relative to the current directory); below it no link is followed.
// Afterwards the current directory is the parent of the directory entered (unchanged when `path`
// cannot be entered).
void finddirs(const char* path, const int* offset, FILE* out, int* keepDrive,
              const nameset* excluded);

// Position of the first entry of `patterns` that covers `path` (the path matches the entry or the
// entry followed by "/*", case ignored), or -1; also -1 for a null path or list.
int indexOfCoveringPattern(const char* path, const nameset* patterns);

// Appends a copy of `name` to `queue`; an empty name is ignored. Out of memory: perror("malloc").
void nameQueueAppend(nameQueue* queue, const char* name);

// Copies the first name of `queue` into `name` (a path buffer, kPathBufferSize bytes) and frees its node.
// Returns 1, or 0 when the queue is empty.
int nameQueuePop(nameQueue* queue, char* name);

// 1 for "." and "..", also when followed by '/', else 0. The directory walk already passes over
// both, so the scan and the removal need not ask.
int isDotEntry(const char* name);

}  // namespace zib
