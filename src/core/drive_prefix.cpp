// The keep-drive rule: stored paths carry their drive prefix only when one home serves all drives.
#include "core/drive_prefix.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "containers/i18n.h"

#include "paths/fixpath.h"
#include "paths/fs.h"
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

int readCurrentDir(char* buffer, int size) {
  if (zib_getcwd(buffer, size) != nullptr) return 0;
  std::fprintf(stderr, _("Zib: error: getcwd() failed: %s\n"), std::strerror(errno));
  return -1;
}

}  // namespace zib
