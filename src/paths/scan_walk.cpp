// The read-only directory walk of the disk scan.
#include "paths/scan_walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "paths/file_system.h"

namespace zib {
namespace {

int failClosing(int fd, ScanDir* dir) {
  int saved = errno;
  close(fd);
  dir->fd = -1;
  errno = saved;
  return -1;
}

// 1 when the directory `dev`/`ino` is `from` or one above it.
int isAmong(dev_t dev, ino_t ino, const ScanDir* from) {
  for (const ScanDir* above = from; above; above = above->parent) {
    if (above->dev == dev && above->ino == ino) return 1;
  }
  return 0;
}

int isDotOrDotDot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// 1 for a directory, 0 for anything else or an entry that is gone; asks the file system only when
// the listing does not say.
int isSubdirectory(int dirFd, const struct dirent64* e) {
  if (e->d_type != DT_UNKNOWN) return e->d_type == DT_DIR;
  struct stat st;
  return fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

// 1 when the file system of the open directory `fd` counts in each directory's link count its "."
// entry, its name in its parent and the ".." of each subdirectory, so that 2 links mean no
// subdirectory. Only file systems known to keep that count exactly are trusted: others report 1
// (btrfs), or whatever their server or daemon says (NFS, FUSE), or merge several directories
// (overlayfs).
int countsSubdirectoryLinks(int fd) {
  struct statfs fs;
  if (fstatfs(fd, &fs) != 0) return 0;
  switch (fs.f_type) {
    case EXT4_SUPER_MAGIC:  // also ext2 and ext3
    case XFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
      return 1;
    default:
      return 0;
  }
}

}  // namespace

int scanOpen(const ScanDir* parent, const char* name, ScanDir* dir) {
  dir->fd = -1;
  char buf[PATH_MAX];
  const char* path = parent ? name : fileSystem().hostPath(name, buf);
  if (!path) return -1;
  int fd = openat(parent ? parent->fd : AT_FDCWD, path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  // Looking "." up in the directory needs search permission in it, as entering it does: one call
  // both identifies it and refuses a directory that may be listed but not entered, whose
  // subdirectories could be neither opened nor entered.
  struct stat st;
  if (fstatat(fd, ".", &st, 0) != 0) return failClosing(fd, dir);
  if (isAmong(st.st_dev, st.st_ino, parent)) {
    errno = ELOOP;
    return failClosing(fd, dir);
  }
  // A file system is asked once, where the walk enters it.
  int countsLinks = parent && parent->dev == st.st_dev ? parent->countsLinks : countsSubdirectoryLinks(fd);
  *dir = ScanDir{fd, st.st_dev, st.st_ino, countsLinks, countsLinks && st.st_nlink == 2, parent};
  return 0;
}

void scanClose(ScanDir* dir) {
  if (dir->fd >= 0) close(dir->fd);
  dir->fd = -1;
}

void scanListBegin(const ScanDir* dir, char* buffer, int size, ScanListing* list) {
  *list = ScanListing{dir->fd, buffer, size, 0, 0, dir->leaf};
}

int scanListNextSubdirectory(ScanListing* list, const char** name) {
  if (list->ended) return 0;
  for (;;) {
    if (list->at >= list->filled) {
      ssize_t filled = getdents64(list->fd, list->buffer, list->size);
      if (filled <= 0) {
        list->ended = 1;
        return filled < 0 ? -1 : 0;
      }
      list->filled = static_cast<int>(filled);
      list->at = 0;
    }
    const auto* e = reinterpret_cast<const struct dirent64*>(list->buffer + list->at);
    list->at += e->d_reclen;
    if (!isDotOrDotDot(e->d_name) && isSubdirectory(list->fd, e)) {
      *name = e->d_name;
      return 1;
    }
  }
}

}  // namespace zib
