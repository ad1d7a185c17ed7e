#pragma once
// The simulated drive table of the test-only DOS rules: drives A: to D:, each backed by a host
// directory that stands for its root, each with its own current directory. Used by the wrappers of
// this folder only; everything else reaches it through paths/fs.h and paths/path_rules.h.
#include <climits>

namespace zib {

constexpr int kSimulatedDrives = 4;

// Installs the table (roots copied and resolved), C: current, the real current directory at C:'s root.
// 0, or -1 when a root cannot be resolved or C:'s root cannot be entered (nothing installed).
int startDriveTable(const char* const driveRoots[kSimulatedDrives]);
// Removes the table; the real current directory stays.
void stopDriveTable();
// 1 while the table is installed.
int driveTableOn();

// The current drive, 0 = A:.
int tableCurrentDrive();
// Makes `drive` current when the table has it (the real current directory follows to that drive's
// current directory); returns the number of drives of the table either way.
int tableSelectDrive(int drive);

// Writes into `out` (`size` bytes) the host path for the program's path `path`: without the table, a
// copy; with it, a drive prefix becomes that drive's root (and "x:name" that drive's current directory
// followed by name), a path that starts with a separator lies on the current drive's root, relative
// paths stay relative, and '\' becomes '/'. 0, or -1 with errno (ENAMETOOLONG, or ENOENT for a drive
// the table lacks).
int hostPathOf(const char* path, char* out, int size);
// The host path for `path`: `path` itself without the table, else its mapping in `buf`; null with errno
// when it cannot be mapped (also for a null `path`).
const char* hostPathFor(const char* path, char (&buf)[PATH_MAX]);

// zib_getcwd and zib_chdir with the table installed (see paths/fs.h).
char* tableGetcwd(char* buf, int size);
int tableChdir(const char* path);

}  // namespace zib
