// Making and removing directories, and keeping the default tree-data file in step.
#include "core/make_remove.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>

#include "containers/i18n.h"
#include "core/disk_scan.h"
#include "core/drive_prefix.h"
#include "core/tree_data.h"
#include "paths/dir_walk.h"
#include "paths/fixpath.h"
#include "paths/fs.h"
#include "paths/path_limits.h"
#include "paths/path_rules.h"

namespace zib {

namespace {

// The answer to the -rmtree question: 1 yes, 0 no. The first character of a typed line is the
// answer; an empty line or another word asks again; the end of input counts as no.
int askRemoveTree(const char* path) {
  for (;;) {
    std::printf(_("Zib: Recursively remove %s  Are you sure? y/n :"), path);
    std::fflush(stdout);
    int answer = std::getchar();
    if (answer == EOF) return 0;
    for (int c = answer; c != '\n' && c != EOF;) c = std::getchar();
    if (answer == 'y' || answer == 'Y') return 1;
    if (answer == 'n' || answer == 'N') return 0;
  }
}

void reportDirectoryNotRemoved(const char* name) {
  std::fprintf(stderr, _("Zib: error: Permission denied to remove directory %s\n"), name);
}

// Reports that the entry `name` (a directory when `isDir` is 1) was not removed, for the errno value
// `cause`: a lack of permission in the words the message always had, any other cause by name.
void reportNotRemoved(const char* name, int isDir, int cause) {
  if (cause == EACCES || cause == EPERM) {
    if (isDir) {
      reportDirectoryNotRemoved(name);
    } else {
      std::fprintf(stderr, _("Zib: error: Permission denied to remove file %s\n"), name);
    }
  } else if (isDir) {
    std::fprintf(stderr, _("Zib: error: cannot remove directory %s: %s\n"), name, std::strerror(cause));
  } else {
    std::fprintf(stderr, _("Zib: error: cannot remove file %s: %s\n"), name, std::strerror(cause));
  }
}

// Why a directory was not removed when its rmdir failed with `error`: one still not empty was kept
// by the first entry inside it that could not be removed, whose cause is `inside` (0 for none).
int causeOfNotRemoved(int error, int inside) {
  return (error == ENOTEMPTY || error == EEXIST) && inside != 0 ? inside : error;
}

// One level of the removal walk. The levels are kept on the heap, so that depth costs no stack; a
// level's directory is open only while the walk works on that level.
struct RemovalLevel {
  WalkDir dir;
  nameQueue pending;  // its subdirectories still to empty and remove
  std::string name;   // its name in the level above (empty at the top)
  int cause;          // errno of the first entry that could not be removed from it, 0 while none
};

// A deque never moves its elements, as WalkDir::parent of the level below needs.
using RemovalStack = std::deque<RemovalLevel>;

void noteCause(RemovalLevel* level, int cause) {
  if (level->cause == 0) level->cause = cause;
}

// Unlinks every entry of the open `level` that is not a real directory (a link goes, not what it
// points to) and queues its subdirectories.
void clearLevel(RemovalLevel* level) {
  WalkList list;
  if (walkListBegin(&level->dir, &list) != 0) {
    noteCause(level, errno);
    return;
  }
  WalkEntry entry;
  int got;
  while ((got = walkListNext(&list, &entry)) == 1) {
    if (entry.isDir) {
      nameQueueAppend(&level->pending, entry.name);
    } else if (walkUnlinkAt(&level->dir, entry.name, 0) != 0) {
      int cause = errno;
      reportNotRemoved(entry.name, 0, cause);
      noteCause(level, cause);
    }
  }
  if (got < 0) noteCause(level, errno);
  walkListEnd(&list);
}

// Removes the emptied subdirectory `name` of the open `level`; `inside` is the cause that kept
// something in it.
void removeEmptied(RemovalLevel* level, const char* name, int inside) {
  if (walkUnlinkAt(&level->dir, name, 1) == 0) return;
  int cause = causeOfNotRemoved(errno, inside);
  reportNotRemoved(name, 1, cause);
  noteCause(level, cause);
}

// Opens the subdirectory `name` of the last level, closes that level and clears the new one; a
// subdirectory that cannot be opened is only removed, which succeeds when it is empty.
void descend(RemovalStack* stack, const char* name) {
  RemovalLevel& parent = stack->back();
  RemovalLevel child{};
  if (walkOpenChild(&parent.dir, name, &child.dir) != 0) {
    removeEmptied(&parent, name, errno);
    return;
  }
  walkClose(&parent.dir);
  child.name = name;
  stack->push_back(std::move(child));
  clearLevel(&stack->back());
}

// Comes back from the finished last level to the one above through "..", checked to be where the
// walk came from, and removes the finished one. 0, or -1 with errno when the way back is lost.
int ascend(RemovalStack* stack) {
  RemovalLevel& level = stack->back();
  if (walkReopenParent(&level.dir, &(*stack)[stack->size() - 2].dir) != 0) return -1;
  walkClose(&level.dir);
  std::string name = std::move(level.name);
  int inside = level.cause;
  stack->pop_back();
  removeEmptied(&stack->back(), name.c_str(), inside);
  return 0;
}

// The way back up is lost (a directory was moved meanwhile): the walk ends there, and every level
// below the top stays, reported with `cause`.
void abandonBelowTop(RemovalStack* stack, int cause) {
  char name[kPathBufferSize];
  while (stack->size() > 1) {
    RemovalLevel& level = stack->back();
    reportNotRemoved(level.name.c_str(), 1, cause);
    walkClose(&level.dir);
    while (nameQueuePop(&level.pending, name)) continue;  // frees the names never reached
    stack->pop_back();
  }
  noteCause(&stack->front(), cause);
}

// Empties the open directory that is the only level of `stack`, depth first in the order listed,
// holding two descriptors at most, and closes it. Returns the cause that kept something in it, 0
// for none.
int emptyOpenTree(RemovalStack* stack) {
  clearLevel(&stack->front());
  char name[kPathBufferSize];
  for (;;) {
    if (nameQueuePop(&stack->back().pending, name)) {
      descend(stack, name);
    } else if (stack->size() == 1) {
      break;
    } else if (ascend(stack) != 0) {
      abandonBelowTop(stack, errno);
      break;
    }
  }
  walkClose(&stack->front().dir);
  return stack->front().cause;
}

// Empties the directory `path` as removeTreeContents does; returns the cause that kept something in
// it, 0 for none.
int emptyDirectory(const char* path) {
  if (path == nullptr) return EINVAL;
  if (zib_chdir(path) != 0) return errno;
  RemovalStack stack(1);
  int cause = walkOpenTop(".", &stack.front().dir) == 0 ? emptyOpenTree(&stack) : errno;
  zib_chdir("..");
  return cause;
}

// Normalises `path`, makes its drive current and drops its prefix unless *keepDrive.
void prepareTypedPath(char* path, int* keepDrive) {
  zib_fixpath(path, kPathBufferSize);
  int changeDrive = 0;
  char driveText[3];
  switchDriveOfPath(path, &changeDrive, driveText, keepDrive);
}

// The last component of a path and the directory that holds it, held open: where a symbolic link
// is told from the directory it points to, and unlinked. The destructor closes the directory.
struct LastStep {
  char parent[kPathBufferSize];
  const char* name;  // points into the caller's path
  int fd;            // the parent (O_PATH: entering it is all that is asked, as for the path)
  ~LastStep() {
    if (fd >= 0) close(fd);
  }
};

// Splits `path` (normalised) into its parent and last component and opens the parent, coming back
// to `saved`. Returns 0, or -1 when the last component is none ("/", ".", "..") or the parent
// cannot be entered.
int openLastStep(const char* path, const SavedDir& saved, LastStep* step) {
  step->fd = -1;
  const char* slash = std::strrchr(path, '/');
  int drive = hasDrivePrefix(path) ? 2 : 0;
  // The parent keeps its '/' when it is a root ("/", "c:/"); "c:name" lies in c:'s current directory.
  std::size_t parentLength = slash == nullptr ? drive : static_cast<std::size_t>(slash - path);
  if (slash != nullptr && parentLength == static_cast<std::size_t>(drive)) ++parentLength;
  step->name = slash == nullptr ? path + drive : slash + 1;
  if (step->name[0] == '\0' || isDotEntry(step->name)) return -1;
  std::memcpy(step->parent, path, parentLength);
  step->parent[parentLength] = '\0';
  if (parentLength == 0) std::strcpy(step->parent, ".");
  if (zib_chdir(step->parent) != 0) return -1;
  step->fd = open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (returnToSavedDir(saved) != 0 || step->fd < 0) return -1;
  return 0;
}

// 1 when the last step of `step` exists and is a symbolic link (not followed), else 0.
int isLinkAt(const LastStep& step) {
  struct stat st;
  return fstatat(step.fd, step.name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

// -r and -rmtree of a symbolic link to a directory: never what it points to. -r refuses it, as
// the removal of a directory refuses what is none; -rmtree removes the link itself after the
// question, and then the records of the link's own path.
void removeLink(const char* path, const char* treeFile, int recursive, const LastStep& step,
                int* keepDrive) {
  if (recursive != 1) {
    std::fprintf(stderr, _("Zib: error: removing directory %s failed: %s\n"), path, std::strerror(ENOTDIR));
    return;
  }
  if (!askRemoveTree(path)) return;
  if (unlinkat(step.fd, step.name, 0) != 0) {
    reportNotRemoved(path, 0, errno);
    return;
  }
  char record[kPathBufferSize];
  if (canonicalDirPath(step.parent, record, keepDrive) != 0) return;
  std::size_t length = std::strlen(record);
  const char* separator = length > 0 && record[length - 1] == '/' ? "" : "/";
  if (std::snprintf(record + length, sizeof record - length, "%s%s", separator, step.name) <
      static_cast<int>(sizeof record - length)) {
    dropPathFromTreeFile(treeFile, record);
  }
}

// 1 when the directory `path` is gone: it, or a directory on the way to it, no longer exists. A
// directory that merely cannot be reached is not gone.
int isGone(const char* path) {
  errno = 0;
  return zib_isdir(path) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

// The rewrite's choice after a partly failed removal of `top`: keeps every record but those at or
// below `top` whose directories are gone.
int isKeptAfterRemoval(const char* record, const void* top) {
  return !(isPathAtOrBelow(record, static_cast<const char*>(top)) && isGone(record));
}

// After a partly failed removal of `top`: rewrites `treeFile` once without the records at or below
// `top` whose directories are gone, keeping those of what still exists. Nothing is rewritten when
// none is gone or the file cannot be read whole.
void dropGoneRecords(const char* treeFile, const char* top) {
  rewriteTreeFile(treeFile, isKeptAfterRemoval, top, 1);
}

// 1 when the canonical path `path` names a root ("/", or "c:/" where paths keep their drive).
int isRootPath(const char* path) {
  const char* rest = hasDrivePrefix(path) ? path + 2 : path;
  return rest[0] == '/' && rest[1] == '\0';
}

void removeTree(char* path, const char* treeFile, const SavedDir& saved) {
  if (!askRemoveTree(path)) return;
  if (returnToSavedDir(saved) != 0) return;
  int inside = emptyDirectory(path);
  if (returnToSavedDir(saved) != 0) return;
  if (zib_rmdir(path) != 0) reportNotRemoved(path, 1, causeOfNotRemoved(errno, inside));
  // Records go only with their directories: a partly failed removal keeps what still exists.
  if (isGone(path)) {
    dropPathFromTreeFile(treeFile, path);
  } else {
    dropGoneRecords(treeFile, path);
  }
}

}  // namespace

void makeDirAndRecord(char* path, const char* treeFile, int* keepDrive) {
  prepareTypedPath(path, keepDrive);
  if (zib_mkdir(path, 0777) != 0) {
    std::fprintf(stderr, _("Zib: error: Permission denied to create directory %s\n"), path);
    return;
  }
  SavedDir saved;
  if (saved.fd < 0) return;
  if (zib_chdir(path) == 0) appendCwdToFile(treeFile, keepDrive, 0);
  returnToSavedDir(saved);
}

void removeDirAndRecord(char* path, const char* treeFile, int recursive, int* keepDrive) {
  char typed[kPathBufferSize];
  std::snprintf(typed, sizeof typed, "%s", path);
  prepareTypedPath(path, keepDrive);
  if (zib_isdir(path) != 0) {
    std::fprintf(stderr, _("Zib: %s is not a directory.\n"), path);
    return;
  }
  SavedDir saved;
  if (saved.fd < 0) return;
  LastStep step;
  if (openLastStep(path, saved, &step) == 0 && isLinkAt(step)) {
    removeLink(path, treeFile, recursive, step, keepDrive);
    return;
  }
  // The records have the form of the scan's lines: the canonical path replaces the typed one.
  if (canonicalDirPath(path, path, keepDrive) < 0) return;
  if (recursive == 1) {
    // One "y" must never empty the whole disk, whatever word led there ("", "/..", ".." from /tmp).
    if (isRootPath(path)) {
      std::fprintf(stderr, _("Zib: error: refusing to remove the root directory %s\n"), typed);
      return;
    }
    removeTree(path, treeFile, saved);
    return;
  }
  if (zib_rmdir(path) != 0) {
    reportDirectoryNotRemoved(path);
    return;
  }
  std::printf(_("Zib: Removed directory %s\n"), path);
  dropPathFromTreeFile(treeFile, path);
}

void removeTreeContents(const char* path) { emptyDirectory(path); }

}  // namespace zib
