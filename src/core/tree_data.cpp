// Reading and writing the line files of the directory database.
#include "core/tree_data.h"

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "containers/i18n.h"
#include "containers/nameset.h"
#include "containers/text.h"
#include "core/drive_prefix.h"
#include "core/line_stream.h"
#include "paths/file_rewrite.h"
#include "paths/fixpath.h"
#include "paths/fs.h"
#include "paths/path_limits.h"
#include "paths/path_rules.h"

namespace zib {

namespace {

// 1 when zib_fixpath would give `path` (`length` characters) back unchanged, judged cheaply: an
// absolute path of single '/' separators, without "." components and without a trailing '/' (the
// root aside), holding no '\' where that separates. Paths of that form (every line a scan writes)
// need no normalising.
int isNormalAbsolute(const char* path, std::size_t length) {
  if (path[0] != '/') return 0;
  if (pathRules().backslashSeparates && std::memchr(path, '\\', length) != nullptr) return 0;
  if (length == 1) return 1;
  const char* end = path + length;
  for (const char* p = path; p != nullptr;
       p = static_cast<const char*>(std::memchr(p + 1, '/', static_cast<std::size_t>(end - p - 1)))) {
    char next = p[1];
    if (next == '\0' || next == '/' || (next == '.' && (p[2] == '/' || p[2] == '\0'))) return 0;
  }
  return 1;
}

// The record that `line` (`length` characters, no NUL) names behind `prefix`: the line itself when it
// is in normal form already, else the normalised copy made in `fixed` (a path buffer). Null after a
// message when it does not fit a path with the prefix: cut, it would name another directory.
const char* recordOf(const char* line, std::size_t length, const char* prefix, std::size_t prefixLength,
                     char* fixed) {
  if (prefixLength == 0 && isNormalAbsolute(line, length)) return line;
  if (prefixLength + length > kMaxPathLength) {
    std::fprintf(stderr, _("Zib: error: %.*s%s is longer than %d characters and is left out.\n"),
                 static_cast<int>(prefixLength), prefix, line, kMaxPathLength);
    return nullptr;
  }
  std::memcpy(fixed, prefix, prefixLength);
  std::memcpy(fixed + prefixLength, line, length + 1);
  zib_fixpath(fixed, kPathBufferSize);
  return fixed;
}

// One loading of a line file into a list: where its lines go and the directory put in front of them.
struct LineReading {
  nameset* list;        // receives the lines as fresh texts
  const char* prefix;   // put in front of every line (the directory of a relative file), or ""
  std::size_t prefixLength;
};

// Appends one line to the list as loadTreeFile keeps it: a line that names no directory (a piece of
// a line too long for a path, or one holding a NUL) is passed over, and so is an empty line.
void loadLine(char* line, int length, int unusable, void* context) {
  const LineReading& reading = *static_cast<const LineReading*>(context);
  if (length == 0 || unusable) return;
  char fixed[kPathBufferSize];
  const char* record = recordOf(line, static_cast<std::size_t>(length), reading.prefix, reading.prefixLength, fixed);
  if (record != nullptr) addToNamesetArray(textNew(record), reading.list);
}

// Reads every line of `file` into the list of `reading` (see loadTreeFile).
int readLineFile(const char* file, int silent, LineReading reading) {
  int read = forEachLineOfFile(file, loadLine, &reading);
  if (silent != 1) reportReadFailure(file, read);
  return read == 0 ? 0 : -1;
}

// One rewrite of a tree-data file: where the kept lines go and who decides.
struct TreeRewrite {
  FILE* out;
  KeepRecord keep;
  const void* context;
  int dropped;  // lines `keep` dropped so far
};

// Writes one line of the old file to the new one, as rewriteTreeFile says.
int rewriteLine(char* line, std::size_t length, int unusable, void* context) {
  TreeRewrite& rewrite = *static_cast<TreeRewrite*>(context);
  if (length == 0) return 1;
  // A line holding a NUL names no directory, so no removal covers it: carried over, all of it.
  if (unusable) {
    std::fwrite(line, 1, length, rewrite.out);
    std::fputc('\n', rewrite.out);
    return 1;
  }
  char fixed[kPathBufferSize];
  // A line longer than a path stands as it is; any other always fits a path.
  const char* record = length > kMaxPathLength ? line : recordOf(line, length, "", 0, fixed);
  if (rewrite.keep(record, rewrite.context) == 0) {
    ++rewrite.dropped;
    return 1;
  }
  std::fputs(record, rewrite.out);
  std::fputc('\n', rewrite.out);
  return 1;
}

// Copies `path` into `dir` (a path buffer) and normalises it: the directory that a removal of
// records takes literally. -1 after a message when it does not fit: a cut path would name another
// directory.
int literalDir(const char* path, char* dir) {
  if (std::snprintf(dir, kPathBufferSize, "%s", path) >= kPathBufferSize) {
    std::fprintf(stderr, _("Zib: error: path %s longer than %d characters.\n"), path, kMaxPathLength);
    return -1;
  }
  zib_fixpath(dir, kPathBufferSize);
  return 0;
}

// The rewrite's choice of dropPathFromTreeFile: keeps what does not lie at or below `dir`.
int liesOutside(const char* record, const void* dir) {
  return !isPathAtOrBelow(record, static_cast<const char*>(dir));
}

// Writes all `length` bytes of `data` to `fd`: 0, or -1 with errno.
int writeAll(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    ssize_t written = write(fd, data, length);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return -1;
    data += written;
    length -= static_cast<std::size_t>(written);
  }
  return 0;
}

// Appends `path`, and with `withParents` its ancestors but the root, to `file`; reports each line
// that is in the file.
void appendLines(const char* file, char* path, int withParents) {
  std::vector<std::string> lines{path};
  for (char* slash; withParents && (slash = std::strrchr(path, '/')) != nullptr;) {
    *slash = '\0';
    // What is left of the root ("" or "c:") holds no '/' and is not added.
    if (std::strchr(path, '/') == nullptr) break;
    lines.emplace_back(path);
  }
  int landed = appendLinesToFile(file, lines);
  for (int i = 0; i < landed; ++i) std::printf(_("Zib: %s added to file %s\n"), lines[i].c_str(), file);
}

}  // namespace

int storableCwd(char* path, int size, int* keepDrive) {
  if (readCurrentDir(path, size) != 0) return -1;
  zib_fixpath(path, size);
  stripDrivePrefix(path, keepDrive);
  if (std::strpbrk(path, "\n\r") != nullptr) {
    std::fprintf(stderr, _("Zib: error: %s holds a line break and cannot be stored in a file.\n"),
                 path);
    return -1;
  }
  return 0;
}

int loadTreeFile(const char* file, nameset* list, int silent) {
  return readLineFile(file, silent, LineReading{list, "", 0});
}

int loadRelativeTreeFile(const char* file, nameset* list) {
  const char* slash = std::strrchr(file, '/');
  std::size_t prefixLength = slash == nullptr ? 0 : static_cast<std::size_t>(slash - file) + 1;
  return readLineFile(file, 0, LineReading{list, file, prefixLength});
}

void appendCwdToFile(const char* file, int* keepDrive, int withParents) {
  char path[kPathBufferSize];
  if (storableCwd(path, kPathBufferSize, keepDrive) != 0) return;
  appendLines(file, path, withParents);
}

void appendCwdToBanFile(const char* file, int* keepDrive) {
  char path[kPathBufferSize];
  if (storableCwd(path, kPathBufferSize, keepDrive) != 0) return;
  // A ban entry is a pattern; where '\' is an ordinary name character it can escape the
  // wildcard characters, so the entry bans this directory and nothing else.
  if (pathRules().backslashSeparates) {
    appendLines(file, path, 0);
    return;
  }
  char entry[kPathBufferSize];
  int length = 0;
  for (const char* p = path; *p != '\0'; ++p) {
    int escape = std::strchr("*?[\\", *p) != nullptr;
    if (length + escape + 1 > kMaxPathLength) {
      std::fprintf(stderr, _("Zib: error: ban entry for %s longer than %d characters.\n"), path,
                   kMaxPathLength);
      return;
    }
    if (escape) entry[length++] = '\\';
    entry[length++] = *p;
  }
  entry[length] = '\0';
  appendLines(file, entry, 0);
}

int appendLinesToFile(const char* file, const std::vector<std::string>& lines) {
  FILE* stream = zib_fopen(file, "a");
  if (stream == nullptr) {
    reportWriteDenied(file);
    return 0;
  }
  // The lines go straight to the descriptor, never into the stream's buffer, so that the close
  // cannot write again a line that was taken back.
  const int fd = fileno(stream);
  int landed = 0;
  int error = 0;
  for (const std::string& line : lines) {
    std::string text = line + '\n';
    struct stat before;
    if (fstat(fd, &before) != 0) {
      error = errno;
      break;
    }
    if (writeAll(fd, text.data(), text.size()) != 0) {
      error = errno;
      // A piece of the line would read as another directory: the file is cut back to where the line
      // began. Should that fail too, the write's failure is what is reported.
      [[maybe_unused]] int cut = ftruncate(fd, before.st_size);
      break;
    }
    ++landed;
  }
  // A close that fails (a write-back error) leaves it open whether any of the lines is in the file.
  if (std::fclose(stream) != 0) {
    if (error == 0) error = errno;
    landed = 0;
  }
  if (error != 0) reportWriteFailed(file, error);
  return landed;
}

int rewriteTreeFile(const char* file, KeepRecord keep, const void* context, int onlyWhenDropped) {
  ScopedFile old(file, "r");
  if (old.stream == nullptr) {
    reportReadFailure(file, -1);
    return -1;
  }
  TreeRewrite job{nullptr, keep, context, 0};
  int readFailed = 0;
  int replaced = rewriteFile(file, [&](FILE* out) {
    job.out = out;
    // A file that could not be read whole is left alone: replacing it would lose its other lines.
    if (forEachLine(old.stream, LongLines::keepWhole, rewriteLine, &job) != 0) {
      reportReadFailure(file, -2);
      readFailed = 1;
      return false;
    }
    return onlyWhenDropped != 1 || job.dropped != 0;
  });
  return replaced < 0 || readFailed ? -1 : job.dropped;
}

void dropPathFromTreeFile(const char* treeFile, const char* path) {
  char dir[kPathBufferSize];
  if (literalDir(path, dir) == 0) rewriteTreeFile(treeFile, liesOutside, dir, 0);
}

void removePathFromNameset(const char* path, nameset* list) {
  if (list == nullptr || path == nullptr) return;
  char dir[kPathBufferSize];
  if (literalDir(path, dir) != 0) return;
  // One pass that keeps the survivors in order: removing one element at a time would move the
  // rest of a large file once per removed line.
  int kept = 0;
  for (int i = 0; i < list->size; ++i) {
    text element = list->array[i];
    if (element != nullptr && isPathAtOrBelow(element, dir)) {
      freeText(element);
    } else {
      list->array[kept++] = element;
    }
  }
  setSizeOfNamesetArray(list, kept);
}

int writeNamesetToFile(const char* file, const nameset* list) {
  return rewriteFile(file, [list](FILE* out) {
    for (int i = 0; i < getSizeOfNamesetArray(list); ++i) {
      const char* element = list->array[i];
      if (element != nullptr) std::fprintf(out, "%s\n", element);
    }
    return true;
  });
}

void stripTrailingSlash(char* path, int length, int minLength) {
  if (length <= minLength || path[length - 1] != '/') return;
  // "c:/" is a root where there are drives; elsewhere a ':' is an ordinary name character.
  if (pathRules().drives && length >= 2 && path[length - 2] == ':') return;
  path[length - 1] = '\0';
}

}  // namespace zib
