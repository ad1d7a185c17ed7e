// The directory search by pattern and attribute mask, on the walk engine.
#include "paths/dir_search.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "paths/fixpath.h"
#include "paths/matcher.h"
#include "paths/path_limits.h"
#include "paths/path_rules.h"

namespace zib {
namespace {

constexpr int kSpecialAttributes = kAttrHidden | kAttrSystem | kAttrDirectory;

// Splits `pattern` into the directory to search (written into `dir`, "." when none is named) and the
// name pattern (written into `name`). -1 with errno when a part does not fit or no name is given.
int splitPattern(const char* pattern, char* dir, std::size_t dirSize, char* name, std::size_t nameSize) {
  const char* cut = nullptr;
  for (const char* c = pattern; *c; c++)
    if (isDirSeparator(static_cast<unsigned char>(*c))) cut = c;
  std::size_t dirLength = 0;
  const char* rest = pattern;
  if (cut) {
    dirLength = cut == pattern ? 1 : static_cast<std::size_t>(cut - pattern);
    if (hasDrivePrefix(pattern) && cut == pattern + 2) dirLength = 3;  // "x:/"
    rest = cut + 1;
  } else if (hasDrivePrefix(pattern)) {
    dirLength = 2;  // "x:" names that drive's current directory
    rest = pattern + 2;
  }
  if (dirLength >= dirSize || std::strlen(rest) >= nameSize) {
    errno = ENAMETOOLONG;
    return -1;
  }
  std::memcpy(dir, pattern, dirLength);
  dir[dirLength] = '\0';
  std::strcpy(name, rest);
  if (dirLength == 0) std::strcpy(dir, ".");
  if (!*name) {
    errno = ENOENT;
    return -1;
  }
  return 0;
}

int nameMatches(const char* name, const char* pattern) {
  if (std::strcmp(pattern, "*.*") == 0 || std::strcmp(pattern, "*") == 0) return 1;
  return matchPattern(name, pattern, !pathRules().caseSensitive);
}

// The DOS attribute bits of an entry.
int attributesOf(const char* name, const struct stat& st) {
  int bits = 0;
  if (S_ISDIR(st.st_mode)) bits |= kAttrDirectory;
  if (name[0] == '.') bits |= kAttrHidden;  // the walk never delivers "." and ".."
  if (!(st.st_mode & S_IWUSR)) bits |= kAttrReadOnly;
  if (S_ISREG(st.st_mode)) bits |= kAttrArchive;
  return bits;
}

}  // namespace

int findFirstEntry(const char* pattern, dirEntryInfo* rec, int attrib) {
  FindBlock& find = rec->find;
  find.dir.fd = -1;
  find.list = WalkList{-1, nullptr, 0, 0};
  find.attrib = attrib & 0x3f;
  char dir[kPathBufferSize];
  if (!pattern || splitPattern(pattern, dir, sizeof dir, find.pattern, sizeof find.pattern) != 0)
    return pattern ? errno : ENOENT;
  if (walkOpenTop(dir, &find.dir) != 0) return errno;
  if (walkListBegin(&find.dir, &find.list) != 0) {
    int saved = errno;
    walkClose(&find.dir);
    return saved;
  }
  return findNextEntry(rec);
}

int findNextEntry(dirEntryInfo* rec) {
  FindBlock& find = rec->find;
  if (!find.list.buffer) return ENOENT;
  WalkEntry e;
  for (;;) {
    int got = walkListNext(&find.list, &e);
    if (got <= 0) {
      int result = got < 0 ? errno : ENOENT;
      findEndEntry(rec);
      return result;
    }
    struct stat st;
    if (!nameMatches(e.name, find.pattern) || fstatat(find.dir.fd, e.name, &st, AT_SYMLINK_NOFOLLOW) != 0)
      continue;
    int bits = attributesOf(e.name, st);
    if (bits & kSpecialAttributes & ~find.attrib) continue;
    std::snprintf(find.name, sizeof find.name, "%s", e.name);
    rec->name = find.name;
    rec->mtime = st.st_mtime;
    rec->size = st.st_size;
    rec->mode = bits | static_cast<int>(st.st_mode & ~0x3fu);
    return 0;
  }
}

void findEndEntry(dirEntryInfo* rec) {
  walkListEnd(&rec->find.list);
  walkClose(&rec->find.dir);
}

}  // namespace zib
