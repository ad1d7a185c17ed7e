// Wrappers of the system's drive and directory services.
#include "paths/fs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include "paths/drive_table.h"

namespace zib {

int getDrive() { return driveTableOn() ? tableCurrentDrive() : -1; }

int setDrive(int drive) { return driveTableOn() ? tableSelectDrive(drive) : 0; }

int zib_mkdir(const char* path, int mode) {
  char buf[PATH_MAX];
  // The result may point into `buf` or be `path` itself, so it is used only while both live; on
  // null, hostPathFor has already set errno.
  const char* host = hostPathFor(path, buf);
  return host ? mkdir(host, static_cast<mode_t>(mode)) : -1;
}

char* zib_getcwd(char* buf, int size) {
  if (!buf || size <= 0) return nullptr;
  if (driveTableOn()) return tableGetcwd(buf, size);
  if (getcwd(buf, static_cast<std::size_t>(size))) return buf;
  // After a failed getcwd the contents of `buf` are undefined, so it is emptied for callers that
  // read it regardless.
  buf[0] = '\0';
  return nullptr;
}

int zib_chdir(const char* path) {
  if (!path) return -1;
  // Goes through the table so that the current drive and its recorded directory follow the real
  // one.
  if (driveTableOn()) return tableChdir(path);
  return chdir(path);
}

int zib_rmdir(const char* path) {
  char buf[PATH_MAX];
  const char* host = hostPathFor(path, buf);
  return host ? rmdir(host) : -1;
}

int zib_isdir(const char* path) {
  char buf[PATH_MAX];
  const char* host = hostPathFor(path, buf);
  struct stat st;
  // The null test comes first, so `st` is read only after stat has filled it.
  if (!host || stat(host, &st) != 0) return -1;
  return (st.st_mode & S_IFMT) == S_IFDIR ? 0 : -1;
}

FILE* zib_fopen(const char* path, const char* mode) {
  char buf[PATH_MAX];
  const char* host = hostPathFor(path, buf);
  return host ? std::fopen(host, mode) : nullptr;
}

}  // namespace zib
