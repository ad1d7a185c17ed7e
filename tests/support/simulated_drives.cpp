// The simulated DOS drives: a drive table and the file system that reads and maps through it.
#include "support/simulated_drives.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "paths/file_system.h"
#include "paths/matcher.h"

namespace zib {
namespace {

struct SimulatedDrive {
  char root[PATH_MAX];  // host directory standing for "x:/", without a trailing '/' ("" for "/")
  char cwd[PATH_MAX];   // the drive's current directory below its root, always beginning with '/'
};

struct DriveTable {
  int current;
  SimulatedDrive drives[kSimulatedDrives];
};

DriveTable driveTable;
// 1 while the drives are the file system in use; `saved` is the one they took the place of.
int inUse = 0;
FileSystem saved;

int isSeparator(char c) { return c == '/' || c == '\\'; }

// Appends `part` to `out` (holding `*used` characters of `size`); -1 with ENAMETOOLONG when it does not fit.
int append(char* out, int size, int* used, const char* part) {
  int n = static_cast<int>(std::strlen(part));
  if (*used + n >= size) {
    errno = ENAMETOOLONG;
    return -1;
  }
  std::memcpy(out + *used, part, n + 1);
  *used += n;
  return 0;
}

// Enters the host directory of `drive`'s current directory, falling back to its root.
void enterDrive(int drive) {
  SimulatedDrive& d = driveTable.drives[drive];
  char host[2 * PATH_MAX];
  std::snprintf(host, sizeof host, "%s%s", d.root, d.cwd);
  if (chdir(host) == 0) return;
  std::strcpy(d.cwd, "/");
  std::snprintf(host, sizeof host, "%s/", d.root);
  if (chdir(host) != 0) std::perror("chdir");
}

int driveOfPrefix(const char* path) { return foldAscii(static_cast<unsigned char>(path[0])) - 'a'; }

int currentDrive() { return driveTable.current; }

// The current drive's current directory as "x:/below"; keeps it as the drive's own.
char* currentDirectory(char* buf, int size) {
  char real[PATH_MAX];
  buf[0] = '\0';
  if (!getcwd(real, sizeof real)) return nullptr;
  SimulatedDrive& d = driveTable.drives[driveTable.current];
  std::size_t n = std::strlen(d.root);
  if (std::strncmp(real, d.root, n) != 0 || (real[n] != '\0' && real[n] != '/')) {
    errno = ENOENT;
    return nullptr;
  }
  const char* below = real[n] ? real + n : "/";
  if (std::strlen(below) + 3 > static_cast<std::size_t>(size)) {
    errno = ERANGE;
    return nullptr;
  }
  std::snprintf(buf, size, "%c:%s", 'a' + driveTable.current, below);
  std::strcpy(d.cwd, below);
  return buf;
}

// Makes `drive` current when the table has it (the real current directory follows to that drive's
// current directory); returns the number of drives of the table either way.
int selectDrive(int drive) {
  if (drive < 0 || drive >= kSimulatedDrives || drive == driveTable.current) return kSimulatedDrives;
  char refresh[PATH_MAX];
  currentDirectory(refresh, sizeof refresh);
  driveTable.current = drive;
  enterDrive(drive);
  return kSimulatedDrives;
}

// Writes into `out` (`size` bytes) the host path for the program's path `path`; 0, or -1 with errno
// (ENAMETOOLONG, or ENOENT for a drive the table lacks).
int hostPathOf(const char* path, char* out, int size) {
  int used = 0;
  out[0] = '\0';
  const char* rest = path;
  int drive = -1;
  if (hasDrivePrefix(path)) {
    drive = driveOfPrefix(path);
    rest = path + 2;
    if (drive >= kSimulatedDrives) {
      errno = ENOENT;
      return -1;
    }
  }
  if (isSeparator(rest[0])) {
    if (append(out, size, &used, driveTable.drives[drive >= 0 ? drive : driveTable.current].root) != 0)
      return -1;
  } else if (drive >= 0 && drive != driveTable.current) {
    const SimulatedDrive& d = driveTable.drives[drive];
    if (append(out, size, &used, d.root) != 0 || append(out, size, &used, d.cwd) != 0) return -1;
    if (*rest && std::strcmp(d.cwd, "/") != 0 && append(out, size, &used, "/") != 0) return -1;
  } else if (drive >= 0 && !*rest) {
    rest = ".";
  }
  if (append(out, size, &used, rest) != 0) return -1;
  for (char* c = out; *c; c++)
    if (*c == '\\') *c = '/';
  return 0;
}

const char* hostPath(const char* path, char (&buf)[PATH_MAX]) {
  if (!path) {
    errno = EINVAL;
    return nullptr;
  }
  return hostPathOf(path, buf, PATH_MAX) == 0 ? buf : nullptr;
}

int changeDirectory(const char* path) {
  char host[PATH_MAX];
  if (hostPathOf(path, host, sizeof host) != 0) return -1;
  int target = hasDrivePrefix(path) ? driveOfPrefix(path) : driveTable.current;
  int back = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  int result = chdir(host);
  if (result == 0) {
    int previous = driveTable.current;
    driveTable.current = target;
    char probe[PATH_MAX];
    if (!currentDirectory(probe, sizeof probe)) {
      // ".." at a drive's root: DOS stays there, so the step is refused.
      driveTable.current = previous;
      if (back >= 0 && fchdir(back) != 0) std::perror("fchdir");
      errno = ENOENT;
      result = -1;
    }
  }
  if (back >= 0) close(back);
  return result;
}

}  // namespace

int useDosRules(const char* const driveRoots[kSimulatedDrives]) {
  static DriveTable fresh;
  fresh = DriveTable{};
  for (int i = 0; i < kSimulatedDrives; i++) {
    char resolved[PATH_MAX];
    if (!realpath(driveRoots[i], resolved)) return -1;
    if (std::strcmp(resolved, "/") == 0) resolved[0] = '\0';
    std::strcpy(fresh.drives[i].root, resolved);
    std::strcpy(fresh.drives[i].cwd, "/");
  }
  fresh.current = 2;
  char host[PATH_MAX + 1];
  std::snprintf(host, sizeof host, "%s/", fresh.drives[2].root);
  if (chdir(host) != 0) return -1;
  driveTable = fresh;
  if (!inUse) saved = fileSystem();
  inUse = 1;
  FileSystem drives = saved;
  drives.rules = kDosRules;
  drives.currentDrive = currentDrive;
  drives.selectDrive = selectDrive;
  drives.currentDirectory = currentDirectory;
  drives.changeDirectory = changeDirectory;
  drives.hostPath = hostPath;
  fileSystem() = drives;
  return 0;
}

void useLinuxRules() {
  if (!inUse) return;
  fileSystem() = saved;
  inUse = 0;
}

}  // namespace zib
