// Reading and writing the line files of the directory database.
#include "core/tree_data.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "containers/i18n.h"
#include "containers/nameset.h"
#include "containers/text.h"
#include "core/drive_prefix.h"
#include "paths/file_rewrite.h"
#include "paths/fixpath.h"
#include "paths/path_rules.h"

namespace zib {

namespace {

// Closes the stream it holds when it goes out of scope.
struct OpenFile {
  FILE* stream;
  ~OpenFile() {
    if (stream != nullptr) std::fclose(stream);
  }
};

int holdsLineBreak(const char* path) { return std::strpbrk(path, "\n\r") != nullptr; }

// The current directory in the stored form, or -1 after a message when it cannot be stored in a
// line file (unreadable, too long, or holding a line break).
int storableCwd(char* path, int* keepDrive) {
  if (readCurrentDir(path, kPathBufferSize) != 0) return -1;
  zib_fixpath(path, kPathBufferSize);
  stripDrivePrefix(path, keepDrive);
  if (holdsLineBreak(path)) {
    std::fprintf(stderr, _("Zib: error: %s holds a line break and cannot be stored in a file.\n"),
                 path);
    return -1;
  }
  return 0;
}

// Appends `path`, and with `withParents` its ancestors but the root, to `file`; reports each line.
void appendLines(const char* file, char* path, int withParents) {
  OpenFile out{std::fopen(file, "a")};
  if (out.stream == nullptr) {
    std::fprintf(stderr, _("Zib: error: Write access to file %s denied.\n"), file);
    return;
  }
  for (;;) {
    std::fprintf(out.stream, "%s\n", path);
    // Each line is flushed before it is reported, so no line is announced that did not land.
    if (std::fflush(out.stream) != 0) {
      std::fprintf(stderr, _("Zib: error: writing file %s failed: %s\n"), file,
                   std::strerror(errno));
      break;
    }
    std::printf(_("Zib: %s added to file %s\n"), path, file);
    char* slash = std::strrchr(path, '/');
    if (!withParents || slash == nullptr) break;
    *slash = '\0';
    // What is left of the root ("" or "c:") holds no '/' and is not added.
    if (std::strchr(path, '/') == nullptr) break;
  }
}

}  // namespace

int zib_getline(char* line, int lineSize, FILE* stream) {
  int count = 0;
  while (count < lineSize - 1) {
    int c = std::fgetc(stream);
    if (c == EOF || c == '\n') break;
    line[count] = static_cast<char>(c);
    if (c != '\r') ++count;
  }
  line[count] = '\0';
  if (count == lineSize - 1) {
    std::fprintf(stderr, _("Zib: error: line too long in zib_getline() ( > %d). Fix: increase DD_MAXPATH.\n"),
                 lineSize - 1);
  }
  return count;
}

int loadTreeFile(const char* file, nameset* list, int silent) {
  OpenFile in{std::fopen(file, "r")};
  if (in.stream == nullptr) {
    if (silent != 1) std::fprintf(stderr, _("Zib: error: Permission denied to open file %s\n"), file);
    return -1;
  }
  char line[kPathBufferSize];
  while (!std::feof(in.stream) && !std::ferror(in.stream)) {
    if (zib_getline(line, kPathBufferSize, in.stream) == 0) continue;
    zib_fixpath(line, kPathBufferSize);
    addToNamesetArray(textNew(line), list);
  }
  if (std::ferror(in.stream)) {
    std::fprintf(stderr, _("Zib: error: reading file %s failed: %s\n"), file, std::strerror(errno));
    return -1;
  }
  return 0;
}

void appendCwdToFile(const char* file, int* keepDrive, int withParents) {
  char path[kPathBufferSize];
  if (storableCwd(path, keepDrive) != 0) return;
  appendLines(file, path, withParents);
}

void appendCwdToBanFile(const char* file, int* keepDrive) {
  char path[kPathBufferSize];
  if (storableCwd(path, keepDrive) != 0) return;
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
    if (length + escape + 1 > kPathBufferSize - 1) {
      std::fprintf(stderr, _("Zib: error: ban entry for %s longer than %d characters.\n"), path,
                   kPathBufferSize - 1);
      return;
    }
    if (escape) entry[length++] = '\\';
    entry[length++] = *p;
  }
  entry[length] = '\0';
  appendLines(file, entry, 0);
}

void dropPathFromTreeFile(const char* treeFile, const char* path) {
  nameset* list = namesetNew();
  // A file that could not be read whole is left alone: rewriting it would lose its other lines.
  if (loadTreeFile(treeFile, list, 0) == 0) {
    removePathFromNameset(path, list);
    writeNamesetToFile(treeFile, list);
  }
  freeNameset(list, 1);
}

void removePathFromNameset(const char* path, nameset* list) {
  if (list == nullptr || path == nullptr) return;
  char dir[kPathBufferSize];
  // A cut path would name another directory: nothing is removed for a path that does not fit.
  if (std::snprintf(dir, sizeof dir, "%s", path) >= kPathBufferSize) {
    std::fprintf(stderr, _("Zib: error: path %s longer than %d characters.\n"), path, kPathBufferSize - 1);
    return;
  }
  zib_fixpath(dir, kPathBufferSize);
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
  Rewrite rewrite;
  FILE* out = beginRewrite(file, &rewrite);
  if (out == nullptr) {
    std::fprintf(stderr, _("Zib: error: Write access to file %s denied.\n"), file);
    return -1;
  }
  for (int i = 0; i < getSizeOfNamesetArray(list); ++i) {
    const char* element = list->array[i];
    if (element != nullptr) std::fprintf(out, "%s\n", element);
  }
  if (commitRewrite(&rewrite) != 0) {
    std::fprintf(stderr, _("Zib: error: writing file %s failed: %s\n"), file, std::strerror(errno));
    return -1;
  }
  return 0;
}

void stripTrailingSlash(char* path, int length, int minLength) {
  if (length > minLength && path[length - 1] == '/' && (length < 2 || path[length - 2] != ':')) {
    path[length - 1] = '\0';
  }
}

}  // namespace zib
