// Wrappers of the system's drive and directory services, through the file system in use.
#include "paths/fs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include "paths/file_system.h"

namespace zib {

// The record is fetched anew on each call, so a replaced one takes effect at once. Functions that
// make system calls themselves map the path through hostPath first; the others leave the work to
// the record.
int getDrive() { return fileSystem().currentDrive(); }

int setDrive(int drive) { return fileSystem().selectDrive(drive); }

int zib_mkdir(const char* path, int mode) {
  char buf[PATH_MAX];
  // The result may point into `buf`, so `buf` must live until mkdir returns.
  const char* host = fileSystem().hostPath(path, buf);
  return host ? mkdir(host, static_cast<mode_t>(mode)) : -1;
}

char* zib_getcwd(char* buf, int size) {
  // The host's version writes buf[0] on failure, which needs at least one byte.
  if (!buf || size <= 0) return nullptr;
  return fileSystem().currentDirectory(buf, size);
}

int zib_chdir(const char* path) {
  if (!path) return -1;
  return fileSystem().changeDirectory(path);
}

int zib_rmdir(const char* path) {
  char buf[PATH_MAX];
  const char* host = fileSystem().hostPath(path, buf);
  return host ? rmdir(host) : -1;
}

int zib_isdir(const char* path) {
  char buf[PATH_MAX];
  const char* host = fileSystem().hostPath(path, buf);
  struct stat st;
  if (!host || stat(host, &st) != 0) return -1;
  // Mode 040755 masked with S_IFMT leaves 040000, a directory, giving 0.
  return (st.st_mode & S_IFMT) == S_IFDIR ? 0 : -1;
}

FILE* zib_fopen(const char* path, const char* mode) {
  char buf[PATH_MAX];
  const char* host = fileSystem().hostPath(path, buf);
  return host ? std::fopen(host, mode) : nullptr;
}

}  // namespace zib
