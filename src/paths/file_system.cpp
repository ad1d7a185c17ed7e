// The host's file system: Linux rules, no drives, every path used as given.
#include "paths/file_system.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace zib {
namespace {

int noCurrentDrive() { return -1; }

int selectNoDrive(int) { return 0; }

char* hostCurrentDirectory(char* buf, int size) {
  if (getcwd(buf, static_cast<std::size_t>(size))) return buf;
  buf[0] = '\0';
  return nullptr;
}

int hostChangeDirectory(const char* path) { return chdir(path); }

const char* pathAsGiven(const char* path, char (&)[PATH_MAX]) {
  if (!path) errno = EINVAL;
  return path;
}

int hostOpenUnnamedFile(int dirFd) { return openat(dirFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600); }

// Constant-initialised, so it is in place before any code runs.
constinit FileSystem inUse{kLinuxRules,         noCurrentDrive, selectNoDrive,      hostCurrentDirectory,
                           hostChangeDirectory, pathAsGiven,    hostOpenUnnamedFile};

}  // namespace

FileSystem& fileSystem() { return inUse; }

}  // namespace zib
