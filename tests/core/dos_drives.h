#pragma once
// The simulated DOS drives of the tests of the directory database: drives A: to D:, each backed by
// a directory of a temporary tree, so that the drive, backslash and case rules run on Linux.
#include <array>
#include <string>

#include "paths/path_rules.h"
#include "support/simulated_drives.h"
#include "temp_tree.h"

namespace zib {

// The directories of a tree that stand for the roots of A:, B:, C: and D:, relative to the tree.
// One directory may stand for several drives.
using DriveDirs = std::array<std::string, 4>;

// The usual choice: the drives' roots are the directories a, b, c and d of the tree.
inline const DriveDirs kDriveDirs = {"a", "b", "c", "d"};
// The same, named after their drives, for tests whose tree holds directories a to d of its own.
inline const DriveDirs kDriveLetterDirs = {"driveA", "driveB", "driveC", "driveD"};

// Makes the directories `dirs` of `tree` where they are missing and switches to the DOS rules with
// them as the roots of A: to D: (C: current, the real current directory at C:'s root). Returns
// useDosRules's result: 0, or -1 with the Linux rules still in force. The test goes back
// with useLinuxRules.
inline int useDosDrives(const TempTree& tree, const DriveDirs& dirs = kDriveDirs) {
  std::array<std::string, 4> roots;
  const char* table[4];
  for (std::size_t i = 0; i < roots.size(); ++i) {
    tree.dirs(dirs[i]);
    roots[i] = tree.path(dirs[i]);
    table[i] = roots[i].c_str();
  }
  return useDosRules(table);
}

}  // namespace zib
