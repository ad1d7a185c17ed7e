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
// after a message on standard error when it cannot be read or does not fit (`buffer` then empty);
// the message of a path that does not fit names the limit, `size` - 1 characters.
int readCurrentDir(char* buffer, int size);

// The current directory, and the current drive where there are drives, held to come back to: an
// open descriptor rather than its path, so that it serves also where that path does not fit a
// buffer. Taken by the constructor (`fd` -1 after a message when the directory cannot be opened),
// closed by the destructor.
struct SavedDir {
  int drive;
  int fd;
  SavedDir();
  ~SavedDir();
  SavedDir(const SavedDir&) = delete;
  SavedDir& operator=(const SavedDir&) = delete;
};

// Makes the drive and the directory of `saved` current again. Returns 0, or -1 after a message.
int returnToSavedDir(const SavedDir& saved);

// Fills `buffer` (kPathBufferSize bytes) with the canonical path of the directory `dir` as the system reports
// it once it has changed into it: normalised, its drive prefix dropped unless *keepDrive. The
// current directory is restored. Returns 0; 1 when `dir` cannot be entered (`buffer` untouched);
// -1 after a message when its path cannot be read or is longer than kMaxPathLength.
int canonicalDirPath(const char* dir, char* buffer, const int* keepDrive);

}  // namespace zib
