// The path rules in force and the comparisons that follow the platform's case rule.
#include "paths/path_rules.h"

#include <cstring>

#include "paths/file_system.h"
#include "paths/matcher.h"

namespace zib {
namespace {

int isAsciiLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// 1 when the first `n` bytes of `a` and `b` are equal under the case rule.
int samePrefix(const char* a, const char* b, std::size_t n) {
  if (pathRules().caseSensitive) return std::strncmp(a, b, n) == 0;
  for (std::size_t i = 0; i < n; i++) {
    if (foldAscii(static_cast<unsigned char>(a[i])) != foldAscii(static_cast<unsigned char>(b[i])))
      return 0;
    if (!a[i]) return 1;
  }
  return 1;
}

}  // namespace

const PathRules& pathRules() { return fileSystem().rules; }

int hasDrivePrefix(const char* path) {
  return pathRules().drives && path && isAsciiLetter(static_cast<unsigned char>(path[0])) &&
         path[1] == ':';
}

int sameDirectory(const char* a, const char* b) {
  if (!a || !b) return 0;
  std::size_t n = std::strlen(a);
  return std::strlen(b) == n && samePrefix(a, b, n);
}

int isPathAtOrBelow(const char* path, const char* dir) {
  if (!path || !dir || !*dir) return 0;
  std::size_t n = std::strlen(dir);
  if (std::strlen(path) < n || !samePrefix(path, dir, n)) return 0;
  return path[n] == '\0' || path[n] == '/' || dir[n - 1] == '/';
}

}  // namespace zib
