// The directory walk that never follows a symbolic link below its top.
#include "paths/dir_walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "paths/file_system.h"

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

// Room for the entries of one read of a listing, as the C library's own directory streams take.
constexpr int kListBuffer = 32768;

// 1 for a directory, 0 for anything else, -1 when the entry is gone; asks the file system only when
// the listing does not say.
int entryIsDir(int dirFd, const struct dirent64* e) {
  if (e->d_type != DT_UNKNOWN) return e->d_type == DT_DIR;
  struct stat st;
  if (fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT ? -1 : 0;
  return S_ISDIR(st.st_mode) ? 1 : 0;
}

// The next entry of the listing, reading more when the buffer is used up: 1, 0 at the end, -1 with
// errno.
int nextRawEntry(WalkList* list, const struct dirent64** entry) {
  if (list->at >= list->filled) {
    ssize_t filled = getdents64(list->fd, list->buffer, kListBuffer);
    if (filled <= 0) return filled < 0 ? -1 : 0;
    list->filled = static_cast<int>(filled);
    list->at = 0;
  }
  *entry = reinterpret_cast<const struct dirent64*>(list->buffer + list->at);
  list->at += (*entry)->d_reclen;
  return 1;
}

}  // namespace

int walkOpenTop(const char* path, WalkDir* top) {
  top->fd = -1;
  char buf[PATH_MAX];
  const char* host = fileSystem().hostPath(path, buf);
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

int walkReopenParent(const WalkDir* child, WalkDir* parent) {
  int fd = openat(child->fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  int error = 0;
  if (fstat(fd, &st) != 0) {
    error = errno;
  } else if (st.st_dev != parent->dev || st.st_ino != parent->ino) {
    error = ESTALE;
  }
  if (error != 0) {
    close(fd);
    errno = error;
    return -1;
  }
  parent->fd = fd;
  return 0;
}

void walkClose(WalkDir* dir) {
  if (dir->fd >= 0) close(dir->fd);
  dir->fd = -1;
}

int walkListBegin(const WalkDir* dir, WalkList* list) {
  *list = WalkList{-1, nullptr, 0, 0};
  if (lseek(dir->fd, 0, SEEK_SET) != 0) return -1;
  list->buffer = static_cast<char*>(std::malloc(kListBuffer));
  if (!list->buffer) {
    errno = ENOMEM;
    return -1;
  }
  list->fd = dir->fd;
  return 0;
}

int walkListNext(WalkList* list, WalkEntry* entry) {
  if (!list->buffer) return 0;
  for (;;) {
    const struct dirent64* e = nullptr;
    int got = nextRawEntry(list, &e);
    if (got <= 0) return got;
    if (isDotOrDotDot(e->d_name)) continue;
    int isDir = entryIsDir(list->fd, e);
    if (isDir < 0) continue;
    entry->name = e->d_name;
    entry->isDir = isDir;
    return 1;
  }
}

void walkListEnd(WalkList* list) {
  std::free(list->buffer);
  *list = WalkList{-1, nullptr, 0, 0};
}

int walkUnlinkAt(const WalkDir* dir, const char* name, int isDir) {
  return unlinkat(dir->fd, name, isDir ? AT_REMOVEDIR : 0);
}

}  // namespace zib
