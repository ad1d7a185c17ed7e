#pragma once
// The simulated DOS drives of the tests: a file system with the DOS rules and drives A: to D:, each
// backed by a host directory that stands for its root, each with its own current directory, put in
// place of the host's (paths/file_system.h) so that the drive, backslash and case rules run on Linux.
#include "paths/path_rules.h"

namespace zib {

// DOS: drive letters A: to Z:, '/' and '\' separate, names ignore case.
constexpr PathRules kDosRules{1, 1, 0};

constexpr int kSimulatedDrives = 4;

// Switches to the DOS rules with the simulated drives. Drive i is backed by the host directory
// `driveRoots[i]` (an absolute Linux path, copied), which stands for its root "x:/"; each drive starts
// with its root as current directory, C: is current and the process's real current directory moves to
// C:'s root. While they are in use, getDrive, setDrive, zib_getcwd, zib_chdir and the other wrappers of
// paths/fs.h, paths/dir_walk.h and paths/file_rewrite.h read and change the drives and map the DOS paths
// they are given onto the host directories (whose names keep the host's case): a drive prefix becomes
// that drive's root (and "x:name" that drive's current directory followed by name), a path that starts
// with a separator lies on the current drive's root, relative paths stay relative, and '\' becomes '/'.
// Returns 0, or -1 when a root cannot be resolved or C:'s root cannot be entered (nothing changes).
int useDosRules(const char* const driveRoots[kSimulatedDrives]);
// Back to the file system in use before the drives (the Linux rules); the real current directory stays
// where it is. Nothing happens while the drives are not in use.
void useLinuxRules();

}  // namespace zib
