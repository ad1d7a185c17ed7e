#pragma once
// Line files of the directory database: tree-data, ban and exclusion files, one entry per line.
#include <string>
#include <vector>

#include "containers/nameset.h"

namespace zib {

// Appends every non-empty line of `file`, normalised by zib_fixpath, to `list` as fresh texts owned
// by the list; carriage returns are dropped. A line longer than kMaxPathLength is reported and
// passed over whole (LongLines::passOver): a piece of it would name another directory. So is a line
// holding a NUL byte (without a report), which names no directory. A file that cannot be opened adds
// nothing. Returns 0, or -1 when the file could not be opened or the reading stopped
// short of its end (`list` then holds what was read); both are reported unless `silent` is 1.
int loadTreeFile(const char* file, nameset* list, int silent);

// As loadTreeFile with `silent` 0, for a relative tree-data file: every non-empty line is put behind
// the file's directory (`file` up to and including its last '/', nothing when it has none) before
// it is normalised; a line that does not fit a path with it is left out with a message.
int loadRelativeTreeFile(const char* file, nameset* list);

// Reads the current directory into `path` (`size` bytes) in the form the line files store it:
// normalised, its drive prefix dropped unless *keepDrive. 0, or -1 after a message when it cannot be
// stored on one line of a file: unreadable, too long for `size`, or holding a line break.
int storableCwd(char* path, int size, int* keepDrive);

// Appends the current directory (its drive prefix dropped unless *keepDrive) to `file`, and with
// `withParents` 1 every ancestor but the root, nearest first; reports each line on standard output.
// Refuses, with a message, a current directory that holds a newline or a carriage return or that
// cannot be read.
void appendCwdToFile(const char* file, int* keepDrive, int withParents);

// As appendCwdToFile without parents, for the ban file (-b): the line is the current directory as a
// literal pattern, its wildcard characters escaped where '\' is no path separator.
void appendCwdToBanFile(const char* file, int* keepDrive);

// Appends each of `lines` and a line feed to `file` (made when missing). A failure is reported
// ("Write access to file %s denied." when the file cannot be opened, else "writing file %s failed"),
// and a line whose write failed is taken back whole (the file is cut back to where it began).
// Returns how many of the lines, from the first, are in the file: written and the file closed
// without error (none when the close failed).
int appendLinesToFile(const char* file, const std::vector<std::string>& lines);

// The choice of a rewrite of a tree-data file: 1 keeps `record`, 0 drops it. `record` is a line in
// the form loadTreeFile gives it, or a line longer than a path as it stands.
using KeepRecord = int (*)(const char* record, const void* context);

// Rewrites `file` line by line: every non-empty line is normalised as loadTreeFile reads it (a line
// longer than a path is left as it stands, without a report) and written back when `keep` keeps it.
// A line holding a NUL byte names no directory; it is written back byte for byte. The file is
// replaced atomically (as writeNamesetToFile replaces it), and not at all when it cannot be read
// whole or, with `onlyWhenDropped` 1, when `keep` dropped nothing. Returns the number of lines
// dropped, or -1 after a message when a failure left the file as it was.
int rewriteTreeFile(const char* file, KeepRecord keep, const void* context, int onlyWhenDropped);

// Rewrites `treeFile` (rewriteTreeFile) without `path` and everything below it, by the rule of
// removePathFromNameset; a path too long for a path buffer drops nothing (reported).
void dropPathFromTreeFile(const char* treeFile, const char* path);

// Removes from `list` (and frees) every element that is the directory `path` (normalised) or lies
// below it. The path is a literal, not a pattern; the comparison follows the platform's case rule.
void removePathFromNameset(const char* path, nameset* list);

// Writes the elements of `list`, one per line, as the new content of `file`, replacing it
// atomically (temporary file beside it, checked close, rename; a symlink stays a symlink and the
// permission bits are kept). Returns 0, or -1 after a message when nothing was replaced.
int writeNamesetToFile(const char* file, const nameset* list);

// Cuts one trailing '/' of `path` (of `length` characters) when length > minLength, unless the
// path rules know drives and the '/' follows a ':' (a drive root such as "c:/").
void stripTrailingSlash(char* path, int length, int minLength);

}  // namespace zib
