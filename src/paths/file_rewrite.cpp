// Whole-file rewrites through an unnamed temporary file named beside the target only at commit, and
// safe creation in shared directories.
#include "paths/file_rewrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "containers/i18n.h"
#include "paths/file_system.h"

namespace zib {

namespace {

constexpr int kMaxLinkHops = 40;
// openUnnamed's answer when the temporary file has to be named from the start.
constexpr int kNoUnnamed = -2;
// Names tried for the unnamed file before giving up, each taken by another file.
constexpr int kNameTries = 100;
constexpr std::size_t kProcPathSize = 32;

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
  if (!r->named) return;
  int saved = errno;
  unlinkat(r->dirFd, r->tempName, 0);
  errno = saved;
  r->named = 0;
}

// The name /proc gives to this process's descriptor `fd`.
void procPathOf(int fd, char (&out)[kProcPathSize]) {
  std::snprintf(out, sizeof out, "/proc/self/fd/%d", fd);
}

// Whether /proc names the file of `fd` (it is not mounted in some chroots and containers).
bool procNames(int fd) {
  char proc[kProcPathSize];
  procPathOf(fd, proc);
  struct stat viaProc;
  struct stat direct;
  return stat(proc, &viaProc) == 0 && fstat(fd, &direct) == 0 && viaProc.st_dev == direct.st_dev &&
         viaProc.st_ino == direct.st_ino;
}

// Opens the directory of r->target (O_PATH: the rewrite only makes, links and renames names in it) and
// points the record's last components into its names.
int openTargetDir(Rewrite* r) {
  char dir[PATH_MAX] = ".";
  std::size_t length = directoryLength(r->target);
  if (length > 0) {
    std::memcpy(dir, r->target, length);
    dir[length] = '\0';
  }
  r->targetName = r->target + length;
  r->tempName = r->temp + length;
  r->dirFd = open(dir, O_PATH | O_DIRECTORY | O_CLOEXEC);
  return r->dirFd < 0 ? -1 : 0;
}

void closeTargetDir(Rewrite* r) {
  if (r->dirFd < 0) return;
  closeKeepingErrno(r->dirFd);
  r->dirFd = -1;
}

// Opens an unnamed temporary file in the target's directory: its descriptor; kNoUnnamed when the
// file system has no unnamed files (older kernels answer O_TMPFILE with EISDIR or EINVAL) or /proc
// cannot name one later; -1 with errno for a failure a named file would meet as well.
int openUnnamed(const Rewrite* r) {
  int fd = fileSystem().openUnnamedFile(r->dirFd);
  if (fd < 0) return errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL ? kNoUnnamed : -1;
  if (procNames(fd)) return fd;
  close(fd);
  return kNoUnnamed;
}

// Opens the temporary file of `r`: unnamed where the file system allows, else named at once.
int openTemp(Rewrite* r) {
  r->fd = openUnnamed(r);
  if (r->fd == kNoUnnamed) {
    // Still in the directory of beginRewrite, where r->temp names a file beside the target.
    r->fd = mkostemp(r->temp, O_CLOEXEC);
    r->named = r->fd >= 0;
  }
  return r->fd < 0 ? -1 : 0;
}

// Writes six letters or digits over the "XXXXXX" that ends `temp`, different from try to try.
void fillTempName(char* temp, int attempt) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  struct timespec now = {};
  clock_gettime(CLOCK_REALTIME, &now);
  // The process id is spread over all bits, so two processes in the same nanosecond pick apart.
  std::uint64_t value = static_cast<std::uint64_t>(now.tv_sec) * 1000000000u;
  value += static_cast<std::uint64_t>(now.tv_nsec);
  value ^= static_cast<std::uint64_t>(getpid()) * 0x9E3779B97F4A7C15u;
  value += static_cast<std::uint64_t>(attempt) * 7919u;
  char* x = temp + std::strlen(temp) - 6;
  for (int i = 0; i < 6; i++, value /= sizeof kLetters - 1) x[i] = kLetters[value % (sizeof kLetters - 1)];
}

// Links the unnamed temporary file of `r` in as r->temp, trying other names while one is taken.
int nameUnnamed(Rewrite* r) {
  char proc[kProcPathSize];
  procPathOf(r->fd, proc);
  for (int attempt = 0; attempt < kNameTries; attempt++) {
    fillTempName(r->temp, attempt);
    if (linkat(AT_FDCWD, proc, r->dirFd, r->tempName, AT_SYMLINK_FOLLOW) == 0) {
      r->named = 1;
      return 0;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

}  // namespace

FILE* beginRewrite(const char* path, Rewrite* r) {
  r->stream = nullptr;
  r->fd = -1;
  r->dirFd = -1;
  r->error = 0;
  r->named = 0;
  char buf[PATH_MAX];
  const char* host = fileSystem().hostPath(path, buf);
  if (!host || resolveLinks(host, r->target) != 0 || makeTempName(r->target, r->temp) != 0) return nullptr;
  if (openTargetDir(r) != 0) return nullptr;
  if (openTemp(r) == 0 && takeOverPermissions(r->fd, r->target) == 0) r->stream = openTempStream(r);
  if (!r->stream) {
    if (r->fd >= 0) closeKeepingErrno(r->fd);
    r->fd = -1;
    removeTemp(r);
    closeTargetDir(r);
  }
  return r->stream;
}

int commitRewrite(Rewrite* r) {
  if (!r->stream) {
    errno = EINVAL;
    return -1;
  }
  int error = 0;
  if (std::ferror(r->stream) || std::fflush(r->stream) != 0) error = r->error ? r->error : EIO;
  // The unnamed file vanishes with its last descriptor, so it gets its name before the close.
  if (!error && !r->named && nameUnnamed(r) != 0) error = errno;
  int closeFailed = std::fclose(r->stream) != 0;
  r->stream = nullptr;
  if (!error && closeFailed) error = r->error ? r->error : EIO;
  if (!error && renameat(r->dirFd, r->tempName, r->dirFd, r->targetName) != 0) error = errno;
  if (error) removeTemp(r);
  closeTargetDir(r);
  if (!error) return 0;
  errno = error;
  return -1;
}

void abandonRewrite(Rewrite* r) {
  if (!r->stream) return;
  int saved = errno;
  std::fclose(r->stream);
  r->stream = nullptr;
  removeTemp(r);
  closeTargetDir(r);
  errno = saved;
}

FILE* openInSharedDir(const char* path) {
  char buf[PATH_MAX];
  const char* host = fileSystem().hostPath(path, buf);
  if (!host) return nullptr;
  int fd = open(host, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0 && errno == EEXIST) fd = openOwnFile(host);
  if (fd < 0) return nullptr;
  FILE* stream = fdopen(fd, "w");
  if (!stream) closeKeepingErrno(fd);
  return stream;
}

void reportWriteDenied(const char* path) {
  std::fprintf(stderr, _("Zib: error: Write access to file %s denied.\n"), path);
}

void reportWriteFailed(const char* path, int error) {
  std::fprintf(stderr, _("Zib: error: writing file %s failed: %s\n"), path, std::strerror(error));
}

}  // namespace zib
