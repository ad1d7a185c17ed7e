#pragma once
// Thin wrappers of the system's drive and directory services. They print nothing; failure comes back
// in the result (and errno) only. Paths are taken as the user or the database gives them and go to the
// system as the file system in use maps them (paths/file_system.h).
#include <cstdio>

namespace zib {

// The current drive, 0 = A:; -1 on Linux, which has no drives.
int getDrive();
// Makes `drive` (0 = A:) current when it exists; returns the number of drives the platform has (0 on
// Linux, where nothing is selected). Callers read getDrive() back to see whether the drive changed.
int setDrive(int drive);

// mkdir(path, mode): 0 made, non-zero failed.
int zib_mkdir(const char* path, int mode);
// Fills `buf` (`size` bytes) with the current directory and returns `buf`. When the directory does not
// fit or cannot be read, `buf` holds the empty text (when `size` > 0) and the result is null.
// Under the DOS rules the text has a lower-case drive letter and '/' separators ("c:/games").
char* zib_getcwd(char* buf, int size);
// chdir(path), following symbolic links: 0 changed, non-zero failed. Under the DOS rules a drive prefix
// also makes that drive current.
int zib_chdir(const char* path);
// rmdir(path) of an empty directory: 0 removed, non-zero failed.
int zib_rmdir(const char* path);
// 0 when `path` names an existing directory (symbolic links followed), else -1 (also for null).
int zib_isdir(const char* path);
// fopen(path, mode) of a data file ("r", "a"): the stream, owned by the caller and closed with fclose,
// or null with errno (also for a null `path`). Files rewritten whole go through paths/file_rewrite.h.
FILE* zib_fopen(const char* path, const char* mode);

// Owns a data file opened with zib_fopen for the scope of a function; `stream` is null when the file
// cannot be opened (errno set). The stream is closed when the owner goes out of scope.
struct ScopedFile {
  FILE* stream;
  ScopedFile(const char* path, const char* mode) : stream(zib_fopen(path, mode)) {}
  ~ScopedFile() {
    if (stream != nullptr) std::fclose(stream);
  }
  ScopedFile(const ScopedFile&) = delete;
  ScopedFile& operator=(const ScopedFile&) = delete;
};

}  // namespace zib
