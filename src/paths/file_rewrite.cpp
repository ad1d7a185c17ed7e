// Whole-file rewrites through a temporary file beside the target, and safe creation in shared
// directories.
#include "paths/file_rewrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "paths/drive_table.h"

namespace zib {
namespace {

constexpr int kMaxLinkHops = 40;

int copyPath(char* out, const char* in) {
  std::size_t n = std::strlen(in);
  if (n >= PATH_MAX) {
    errno = ENAMETOOLONG;
    return -1;
  }
  std::memcpy(out, in, n + 1);
  return 0;
}

// Length of the directory part of `path`, its last '/' included (0 when it has none).
std::size_t directoryLength(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash ? static_cast<std::size_t>(slash - path) + 1 : 0;
}

// Follows `path` through symbolic links to the file they end at (which may not exist yet) into `out`.
int resolveLinks(const char* path, char* out) {
  if (copyPath(out, path) != 0) return -1;
  for (int hop = 0; hop < kMaxLinkHops; hop++) {
    struct stat st;
    if (lstat(out, &st) != 0 || !S_ISLNK(st.st_mode)) return 0;
    char link[PATH_MAX];
    ssize_t n = readlink(out, link, sizeof link - 1);
    if (n < 0) return -1;
    link[n] = '\0';
    std::size_t keep = link[0] == '/' ? 0 : directoryLength(out);
    if (keep + static_cast<std::size_t>(n) >= PATH_MAX) {
      errno = ENAMETOOLONG;
      return -1;
    }
    std::memcpy(out + keep, link, static_cast<std::size_t>(n) + 1);
  }
  errno = ELOOP;
  return -1;
}

// The temporary name beside `target`: its directory, then "." and its name (cut short) and ".XXXXXX".
int makeTempName(const char* target, char* temp) {
  std::size_t dir = directoryLength(target);
  int n = std::snprintf(temp, PATH_MAX, "%.*s.%.200s.XXXXXX", static_cast<int>(dir), target, target + dir);
  if (n < 0 || n >= PATH_MAX) {
    errno = ENAMETOOLONG;
    return -1;
  }
  return 0;
}

mode_t currentUmask() {
  mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// Gives the temporary file the target's owner (where allowed) and permission bits, or those of a new file.
int takeOverPermissions(int fd, const char* target) {
  struct stat st;
  if (stat(target, &st) != 0) return fchmod(fd, 0666 & ~currentUmask());
  struct stat mine;
  if (fstat(fd, &mine) == 0 && (mine.st_uid != st.st_uid || mine.st_gid != st.st_gid)) {
    // Only root may give the file away; anyone else keeps it as their own.
    if (fchown(fd, st.st_uid, st.st_gid) != 0) errno = 0;
  }
  return fchmod(fd, st.st_mode & 07777);
}

// The stream's way to the temporary file: keeps the errno of the first failure in the record, where
// stdio would forget it.
ssize_t writeTemp(void* cookie, const char* data, std::size_t size) {
  Rewrite* r = static_cast<Rewrite*>(cookie);
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = write(r->fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      if (!r->error) r->error = errno;
      return -1;
    }
    done += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(size);
}

int closeTemp(void* cookie) {
  Rewrite* r = static_cast<Rewrite*>(cookie);
  if (close(r->fd) != 0 && !r->error) r->error = errno;
  r->fd = -1;
  return r->error ? -1 : 0;
}

// A stream that writes to `r`'s descriptor through writeTemp.
FILE* openTempStream(Rewrite* r) {
  cookie_io_functions_t io = {};
  io.write = writeTemp;
  io.close = closeTemp;
  return fopencookie(r, "w", io);
}

void closeKeepingErrno(int fd) {
  int saved = errno;
  close(fd);
  errno = saved;
}

// Opens the existing `path` for writing and empties it, but only when it is a regular file of this user
// with a single name; a descriptor, or -1 with errno (EPERM for any other file).
int openOwnFile(const char* path) {
  // O_NONBLOCK: a planted FIFO must not hang the open.
  int fd = open(path, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() || st.st_nlink != 1) {
    close(fd);
    errno = EPERM;
    return -1;
  }
  if (ftruncate(fd, 0) != 0) {
    closeKeepingErrno(fd);
    return -1;
  }
  return fd;
}

void removeTemp(Rewrite* r) {
  int saved = errno;
  unlink(r->temp);
  errno = saved;
}

}  // namespace

FILE* beginRewrite(const char* path, Rewrite* r) {
  r->stream = nullptr;
  r->fd = -1;
  r->error = 0;
  char buf[PATH_MAX];
  const char* host = hostPathFor(path, buf);
  if (!host || resolveLinks(host, r->target) != 0 || makeTempName(r->target, r->temp) != 0) return nullptr;
  r->fd = mkostemp(r->temp, O_CLOEXEC);
  if (r->fd < 0) return nullptr;
  if (takeOverPermissions(r->fd, r->target) == 0) r->stream = openTempStream(r);
  if (!r->stream) {
    closeKeepingErrno(r->fd);
    r->fd = -1;
    removeTemp(r);
  }
  return r->stream;
}

int commitRewrite(Rewrite* r) {
  if (!r->stream) {
    errno = EINVAL;
    return -1;
  }
  int failed = std::ferror(r->stream) || std::fflush(r->stream) != 0;
  failed |= std::fclose(r->stream) != 0;
  r->stream = nullptr;
  int error = r->error ? r->error : (failed ? EIO : 0);
  if (!error && rename(r->temp, r->target) != 0) error = errno;
  if (error) {
    errno = error;
    removeTemp(r);
    return -1;
  }
  return 0;
}

void abandonRewrite(Rewrite* r) {
  if (!r->stream) return;
  int saved = errno;
  std::fclose(r->stream);
  r->stream = nullptr;
  unlink(r->temp);
  errno = saved;
}

FILE* openInSharedDir(const char* path) {
  char buf[PATH_MAX];
  const char* host = hostPathFor(path, buf);
  if (!host) return nullptr;
  int fd = open(host, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0 && errno == EEXIST) fd = openOwnFile(host);
  if (fd < 0) return nullptr;
  FILE* stream = fdopen(fd, "w");
  if (!stream) closeKeepingErrno(fd);
  return stream;
}

}  // namespace zib
