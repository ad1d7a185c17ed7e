// The directory walk that never follows a symbolic link below its top.
#include "paths/dir_walk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "paths/drive_table.h"

namespace zib {
namespace {

// Fills `d` for the open directory `fd`; on failure closes `fd`.
int takeDirectory(int fd, WalkDir* d, const WalkDir* parent) {
  struct stat st;
  if (fstat(fd, &st) != 0) {
    int saved = errno;
    close(fd);
    errno = saved;
    return -1;
  }
  d->fd = fd;
  d->dev = st.st_dev;
  d->ino = st.st_ino;
  d->parent = parent;
  return 0;
}

// 0 when `child` hangs below `parent` as it should: its ".." is `parent`, and it is none of the
// directories above it; else -1 with errno.
int checkPlace(const WalkDir* child, const WalkDir* parent) {
  struct stat up;
  if (fstatat(child->fd, "..", &up, AT_SYMLINK_NOFOLLOW) != 0) return -1;
  if (up.st_dev != parent->dev || up.st_ino != parent->ino) {
    errno = ESTALE;
    return -1;
  }
  for (const WalkDir* above = parent; above; above = above->parent) {
    if (above->dev == child->dev && above->ino == child->ino) {
      errno = ELOOP;
      return -1;
    }
  }
  return 0;
}

int isDotOrDotDot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// 1 for a directory, 0 for anything else, -1 when the entry is gone; asks the file system only when
// the listing does not say.
int entryIsDir(DIR* stream, const struct dirent* e) {
  if (e->d_type != DT_UNKNOWN) return e->d_type == DT_DIR;
  struct stat st;
  if (fstatat(dirfd(stream), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT ? -1 : 0;
  return S_ISDIR(st.st_mode) ? 1 : 0;
}

}  // namespace

int walkOpenTop(const char* path, WalkDir* top) {
  top->fd = -1;
  char buf[PATH_MAX];
  const char* host = hostPathFor(path, buf);
  if (!host) return -1;
  int fd = open(host, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  return takeDirectory(fd, top, nullptr);
}

int walkOpenChild(const WalkDir* parent, const char* name, WalkDir* child) {
  child->fd = -1;
  int fd = openat(parent->fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 || takeDirectory(fd, child, parent) != 0) return -1;
  if (checkPlace(child, parent) != 0) {
    int saved = errno;
    walkClose(child);
    errno = saved;
    return -1;
  }
  return 0;
}

int walkEnter(const WalkDir* dir) { return fchdir(dir->fd); }

void walkClose(WalkDir* dir) {
  if (dir->fd >= 0) close(dir->fd);
  dir->fd = -1;
}

int walkListBegin(const WalkDir* dir, WalkList* list) {
  list->stream = nullptr;
  // A description of its own, so that the listing's position is not shared with `dir`.
  int fd = openat(dir->fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  list->stream = fdopendir(fd);
  if (!list->stream) {
    int saved = errno;
    close(fd);
    errno = saved;
    return -1;
  }
  return 0;
}

int walkListNext(WalkList* list, WalkEntry* entry) {
  if (!list->stream) return 0;
  for (;;) {
    errno = 0;
    const struct dirent* e = readdir(list->stream);
    if (!e) return errno ? -1 : 0;
    if (isDotOrDotDot(e->d_name)) continue;
    int isDir = entryIsDir(list->stream, e);
    if (isDir < 0) continue;
    entry->name = e->d_name;
    entry->isDir = isDir;
    return 1;
  }
}

void walkListEnd(WalkList* list) {
  if (list->stream) closedir(list->stream);
  list->stream = nullptr;
}

int walkUnlinkAt(const WalkDir* dir, const char* name, int isDir) {
  return unlinkat(dir->fd, name, isDir ? AT_REMOVEDIR : 0);
}

}  // namespace zib
