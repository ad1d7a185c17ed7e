#pragma once
// Making and removing directories while keeping the tree-data files in step with the disk.

namespace zib {

// Makes the directory `path` (a writable path buffer, normalised in place, its drive prefix
// dropped unless *keepDrive) and appends its canonical path to `treeFile` (appendCwdToFile).
void makeDirAndRecord(char* path, const char* treeFile, int* keepDrive);

// Removes the directory `path` (a writable path buffer, normalised in place and replaced by
// its canonical path) and drops it with everything below it from `treeFile`. `recursive` 0 removes
// an empty directory; 1 refuses a directory whose canonical path is a root, with a message naming
// the word as given, and otherwise asks "y/n" on standard input first (end of input counts as "n")
// and then removes everything in it without following links; its records are dropped when the
// directory is gone afterwards, and after a partial failure only the records of the directories
// below it that are gone. A symbolic link is never followed: `recursive` 0 refuses it, 1 unlinks
// the link itself after the question (naming the path as typed) and drops the records of the
// link's own path.
void removeDirAndRecord(char* path, const char* treeFile, int recursive, int* keepDrive);

// Empties the directory `path` (entered as typed) without following links: files and links are
// unlinked relative to their directory's descriptor, subdirectories are emptied and removed. Any
// depth takes the same stack and two descriptors at most; the way back up from a level is checked
// to lead where the walk came from, and where it no longer does the walk ends. Failures are
// reported per entry, with their cause. The directory itself stays. Afterwards the current directory is
// the parent of the directory emptied (unchanged when `path` cannot be entered).
void removeTreeContents(const char* path);

}  // namespace zib
