// The keep-drive rule: stored paths carry their drive prefix only when one home serves all drives.
#include "core/drive_prefix.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "containers/i18n.h"
#include "paths/fixpath.h"
#include "paths/fs.h"
#include "paths/path_limits.h"
#include "paths/path_rules.h"

namespace zib {

void stripDrivePrefix(char* path, const int* keepDrive) {
  if (path == nullptr || *keepDrive) return;
  char* slash = std::strchr(path, '/');
  if (slash == nullptr || slash == path) return;
  std::memmove(path, slash, std::strlen(slash) + 1);
}

int switchDriveOfPath(char* path, int* changeDrive, char* driveText, const int* keepDrive) {
  int drive = getDrive();
  if (std::strlen(path) <= 1 || !hasDrivePrefix(path)) return drive;
  char letter = path[0];
  int wanted = (letter >= 'a' && letter <= 'z') ? letter - 'a' : letter - 'A';
  setDrive(wanted);
  drive = getDrive();
  if (drive < 0 || drive != wanted) return -1;
  *changeDrive = 1;
  driveText[0] = path[0];
  driveText[1] = path[1];
  driveText[2] = '\0';
  if (keepDrive != nullptr && *keepDrive) return drive;
  if (path[2] == '\0') {
    path[0] = '/';
    path[1] = '\0';
  } else {
    std::memmove(path, path + 2, std::strlen(path + 2) + 1);
  }
  return drive;
}

void currentDirPath(char* buffer, int size, const int* keepDrive) {
  if (buffer == nullptr || size < 1) return;
  // A directory that cannot be read or does not fit leaves the empty text: the caller then has no
  // place to start from rather than a cut path that names another directory.
  if (zib_getcwd(buffer, size) == nullptr) {
    buffer[0] = '\0';
    return;
  }
  zib_fixpath(buffer, size);
  stripDrivePrefix(buffer, keepDrive);
}

namespace {

// Reports a current directory that zib_getcwd could not read into `size` bytes: one that does not
// fit is named (`dir` as entered, or the current directory for a null `dir`) with the limit.
void reportCwdNotRead(const char* dir, int size) {
  if (errno != ERANGE) {
    std::fprintf(stderr, _("Zib: error: getcwd() failed: %s\n"), std::strerror(errno));
  } else if (dir == nullptr) {
    std::fprintf(stderr, _("Zib: error: The path of the current directory is longer than %d characters.\n"),
                 size - 1);
  } else {
    std::fprintf(stderr, _("Zib: error: The path of directory %s is longer than %d characters.\n"), dir,
                 size - 1);
  }
}

}  // namespace

int readCurrentDir(char* buffer, int size) {
  if (zib_getcwd(buffer, size) != nullptr) return 0;
  reportCwdNotRead(nullptr, size);
  return -1;
}

// O_PATH: coming back needs no right to read the directory, only to enter it.
SavedDir::SavedDir() : drive(getDrive()), fd(open(".", O_PATH | O_DIRECTORY | O_CLOEXEC)) {
  if (fd < 0) {
    std::fprintf(stderr, _("Zib: error: open() of the current directory failed: %s\n"), std::strerror(errno));
  }
}

SavedDir::~SavedDir() {
  if (fd >= 0) close(fd);
}

int returnToSavedDir(const SavedDir& saved) {
  // The drive first: selecting it enters its own current directory, which the saved one replaces.
  if (saved.drive >= 0) setDrive(saved.drive);
  if (saved.fd >= 0 && fchdir(saved.fd) == 0) return 0;
  std::fprintf(stderr, _("Zib: error: fchdir() back to the saved directory failed: %s\n"),
               std::strerror(saved.fd >= 0 ? errno : EBADF));
  return -1;
}

int canonicalDirPath(const char* dir, char* buffer, const int* keepDrive) {
  SavedDir saved;
  if (saved.fd < 0) return -1;
  if (zib_chdir(dir) != 0) return 1;
  char cwd[kPathBufferSize];
  int result = 0;
  if (zib_getcwd(cwd, kPathBufferSize) == nullptr) {
    reportCwdNotRead(dir, kPathBufferSize);
    result = -1;
  }
  if (returnToSavedDir(saved) != 0) result = -1;
  if (result != 0) return result;
  zib_fixpath(cwd, kPathBufferSize);
  stripDrivePrefix(cwd, keepDrive);
  std::memcpy(buffer, cwd, std::strlen(cwd) + 1);
  return 0;
}

}  // namespace zib
