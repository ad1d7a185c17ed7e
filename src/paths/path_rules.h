#pragma once
// The path rules of the platform, held in one record: whether "x:" names a drive, whether '\' separates
// components, whether names that differ only by case name different files. The rules in force come with
// the file system in use (paths/file_system.h): the host's are the Linux rules.
// No other file of the program asks which platform it runs on; it asks these rules.

namespace zib {

struct PathRules {
  int drives;              // 1: a letter and ':' at the start of a path name a drive
  int backslashSeparates;  // 1: '\' separates components like '/'
  int caseSensitive;       // 1: names that differ only by case are different files
};

// Linux: no drives, '/' the only separator, names case-sensitive.
constexpr PathRules kLinuxRules{0, 0, 1};

// The rules in force: those of the file system in use.
const PathRules& pathRules();

// 1 when `path` begins with a drive prefix (an ASCII letter and ':') and the rules know drives, else 0.
int hasDrivePrefix(const char* path);

// 1 when both texts name the same directory under the rules' case rule (byte-equal on Linux, equal but
// for ASCII case under the DOS rules), else 0; null is never equal.
int sameDirectory(const char* a, const char* b);

// 1 when `path` is `dir` itself or lies below it (`dir` followed by '/' in `path`, or `dir` ends in '/'
// as a root does), compared literally under the case rule: no character is a wildcard. Null gives 0.
int isPathAtOrBelow(const char* path, const char* dir);

}  // namespace zib
