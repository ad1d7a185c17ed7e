#pragma once
// When stored and compared paths carry a drive prefix ("c:"): the keep-drive rule.

namespace zib {

// Drops the drive prefix of `path` (everything before its first '/') unless *keepDrive is set.
// A null path, a path without '/' and a path that starts with '/' stay as they are.
void stripDrivePrefix(char* path, const int* keepDrive);

// When `path` begins with a drive letter and ':', makes that drive current, sets *changeDrive to 1,
// copies the two characters as typed into `driveText` (at least 3 bytes) and, unless keepDrive is
// non-null and set, drops the prefix ("c:" alone becomes "/"). Returns the current drive after the
// call (0 = A:, -1 when there is no current drive), or -1 when that drive cannot be made current
// (then nothing is changed).
int switchDriveOfPath(char* path, int* changeDrive, char* driveText, const int* keepDrive);

// Fills `buffer` (`size` bytes) with the current directory, normalised, its drive prefix dropped
// unless *keepDrive. Leaves the empty text, silently, when the directory cannot be read or does not
// fit. A null buffer does nothing.
void currentDirPath(char* buffer, int size, const int* keepDrive);

// Fills `buffer` (`size` bytes) with the current directory as zib_getcwd gives it. Returns 0, or -1
// after a message on standard error when it cannot be read or does not fit (`buffer` then empty).
int readCurrentDir(char* buffer, int size);

}  // namespace zib
