// The simulated drive table of the test-only DOS rules.
#include "paths/drive_table.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "paths/matcher.h"
#include "paths/path_rules.h"

namespace zib {
namespace {

struct SimulatedDrive {
  char root[PATH_MAX];  // host directory standing for "x:/", without a trailing '/' ("" for "/")
  char cwd[PATH_MAX];   // the drive's current directory below its root, always beginning with '/'
};

struct DriveTable {
  int on;
  int current;
  SimulatedDrive drives[kSimulatedDrives];
};

// Static storage starts it zeroed, so `on` is 0 and paths pass through unmapped until
// startDriveTable copies a finished table in.
DriveTable table;

int isSeparator(char c) { return c == '/' || c == '\\'; }

// Appends `part` to `out` (holding `*used` characters of `size`); -1 with ENAMETOOLONG when it does not fit.
int append(char* out, int size, int* used, const char* part) {
  int n = static_cast<int>(std::strlen(part));
  // The `>=` keeps a byte for the terminator: with `size` 8 and 3 characters used, a part of 4
  // fits and one of 5 is refused.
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
  SimulatedDrive& d = table.drives[drive];
  char host[2 * PATH_MAX];
  // Plain joining works because a root has no trailing '/' and `cwd` begins with one: "/srv/c" and
  // "/games" give "/srv/c/games".
  std::snprintf(host, sizeof host, "%s%s", d.root, d.cwd);
  if (chdir(host) == 0) return;
  // The recorded directory could not be entered, so the record goes back to the root to agree with
  // the chdir below.
  std::strcpy(d.cwd, "/");
  std::snprintf(host, sizeof host, "%s/", d.root);
  if (chdir(host) != 0) std::perror("chdir");
}

int driveOfPrefix(const char* path) { return foldAscii(static_cast<unsigned char>(path[0])) - 'a'; }

}  // namespace

int startDriveTable(const char* const driveRoots[kSimulatedDrives]) {
  // Built apart from `table`, so a failure halfway leaves the installed table as it was; being
  // static, it must be cleared on each call.
  static DriveTable fresh;
  fresh = DriveTable{};
  for (int i = 0; i < kSimulatedDrives; i++) {
    char resolved[PATH_MAX];
    if (!realpath(driveRoots[i], resolved)) return -1;
    // With "" for "/", joining gives "/games" rather than "//games", and the prefix test in
    // tableGetcwd finds its '/' at index 0.
    if (std::strcmp(resolved, "/") == 0) resolved[0] = '\0';
    std::strcpy(fresh.drives[i].root, resolved);
    std::strcpy(fresh.drives[i].cwd, "/");
  }
  fresh.current = 2;
  fresh.on = 1;
  char host[PATH_MAX + 1];
  std::snprintf(host, sizeof host, "%s/", fresh.drives[2].root);
  if (chdir(host) != 0) return -1;
  table = fresh;
  return 0;
}

void stopDriveTable() { table.on = 0; }

int driveTableOn() { return table.on; }

int tableCurrentDrive() { return table.current; }

int tableSelectDrive(int drive) {
  if (drive < 0 || drive >= kSimulatedDrives || drive == table.current) return kSimulatedDrives;
  char refresh[PATH_MAX];
  // Called for its side effect: it stores the real directory in the old drive's `cwd`, so it must
  // run before `current` changes.
  tableGetcwd(refresh, sizeof refresh);
  table.current = drive;
  enterDrive(drive);
  return kSimulatedDrives;
}

int hostPathOf(const char* path, char* out, int size) {
  int used = 0;
  out[0] = '\0';
  const char* rest = path;
  int drive = -1;
  if (table.on && hasDrivePrefix(path)) {
    drive = driveOfPrefix(path);
    rest = path + 2;
    if (drive >= kSimulatedDrives) {
      errno = ENOENT;
      return -1;
    }
  }
  if (table.on && isSeparator(rest[0])) {
    // A rooted path ignores the drive's `cwd`; without a prefix the current drive supplies the
    // root.
    if (append(out, size, &used, table.drives[drive >= 0 ? drive : table.current].root) != 0) return -1;
  } else if (drive >= 0 && drive != table.current) {
    const SimulatedDrive& d = table.drives[drive];
    if (append(out, size, &used, d.root) != 0 || append(out, size, &used, d.cwd) != 0) return -1;
    // A `cwd` of "/" already ends in the separator: "d:x" gives root + "/x" there, but root +
    // "/docs" + "/" + "x" from "/docs".
    if (*rest && std::strcmp(d.cwd, "/") != 0 && append(out, size, &used, "/") != 0) return -1;
  } else if (drive >= 0 && !*rest) {
    // "c:" while C: is current leaves nothing to append, and an empty path names no directory;
    // "c:x" simply stays the relative "x".
    rest = ".";
  }
  if (append(out, size, &used, rest) != 0) return -1;
  if (table.on)
    for (char* c = out; *c; c++)
      if (*c == '\\') *c = '/';
  return 0;
}

const char* hostPathFor(const char* path, char (&buf)[PATH_MAX]) {
  if (!path) {
    errno = EINVAL;
    return nullptr;
  }
  if (!table.on) return path;
  return hostPathOf(path, buf, PATH_MAX) == 0 ? buf : nullptr;
}

char* tableGetcwd(char* buf, int size) {
  char real[PATH_MAX];
  if (size > 0) buf[0] = '\0';
  if (!getcwd(real, sizeof real)) return nullptr;
  SimulatedDrive& d = table.drives[table.current];
  std::size_t n = std::strlen(d.root);
  // The character after the root must end a component, or root "/srv/c" would also accept
  // "/srv/cd".
  if (std::strncmp(real, d.root, n) != 0 || (real[n] != '\0' && real[n] != '/')) {
    errno = ENOENT;
    return nullptr;
  }
  const char* below = real[n] ? real + n : "/";
  // The 3 covers the letter, the colon and the terminator: "/games" needs 9 bytes.
  if (std::strlen(below) + 3 > static_cast<std::size_t>(size)) {
    errno = ERANGE;
    return nullptr;
  }
  std::snprintf(buf, size, "%c:%s", 'a' + table.current, below);
  std::strcpy(d.cwd, below);
  return buf;
}

int tableChdir(const char* path) {
  char host[PATH_MAX];
  if (hostPathOf(path, host, sizeof host) != 0) return -1;
  int target = hasDrivePrefix(path) ? driveOfPrefix(path) : table.current;
  // Opened before the move, because the step can only be judged, and perhaps undone through
  // fchdir, after it is made.
  int back = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  int result = chdir(host);
  if (result == 0) {
    int previous = table.current;
    // tableGetcwd measures against the current drive's root, so the target drive must be current
    // before the probe, which also records its new `cwd`.
    table.current = target;
    char probe[PATH_MAX];
    if (!tableGetcwd(probe, sizeof probe)) {
      // ".." at a drive's root: DOS stays there, so the step is refused.
      table.current = previous;
      if (back >= 0 && fchdir(back) != 0) std::perror("fchdir");
      errno = ENOENT;
      result = -1;
    }
  }
  if (back >= 0) close(back);
  return result;
}

}  // namespace zib
