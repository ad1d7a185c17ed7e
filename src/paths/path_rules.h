#pragma once
// The path rules of the platform, held in one record: whether "x:" names a drive, whether '\' separates
// components, whether names that differ only by case name different files. Linux rules hold unless a test
// switches to the DOS rules, which come with a simulated drive table (see useDosRulesForTests).
// No other file of the program asks which platform it runs on; it asks these rules.

namespace zib {

struct PathRules {
  int drives;              // 1: a letter and ':' at the start of a path name a drive
  int backslashSeparates;  // 1: '\' separates components like '/'
  int caseSensitive;       // 1: names that differ only by case are different files
};

// Linux: no drives, '/' the only separator, names case-sensitive.
constexpr PathRules kLinuxRules{0, 0, 1};
// DOS: drive letters A: to Z:, '/' and '\' separate, names ignore case.
constexpr PathRules kDosRules{1, 1, 0};

// The rules in force; owned by this module, changed only by the test switches below.
const PathRules& pathRules();

// 1 when `path` begins with a drive prefix (an ASCII letter and ':') and the rules know drives, else 0.
int hasDrivePrefix(const char* path);

// 1 when both texts name the same directory under the rules' case rule (byte-equal on Linux, equal but
// for ASCII case under the DOS rules), else 0; null is never equal.
int sameDirectory(const char* a, const char* b);

// 1 when `path` is `dir` itself or lies below it (`dir` followed by '/' in `path`, or `dir` ends in '/'
// as a root does), compared literally under the case rule: no character is a wildcard. Null gives 0.
int isPathAtOrBelow(const char* path, const char* dir);

// Test-only switch to the DOS rules with a simulated drive table of drives A: to D:. Drive i is backed
// by the host directory `driveRoots[i]` (an absolute Linux path, copied), which stands for its root
// "x:/"; each drive starts with its root as current directory, C: is current and the process's real
// current directory moves to C:'s root. While it is on, getDrive, setDrive, zib_getcwd, zib_chdir and
// the other wrappers of paths/fs.h and paths/dir_walk.h read and change this table and map the DOS
// paths they are given onto the host directories (whose names keep the host's case). Returns 0, or -1
// when a root cannot be resolved or C:'s root cannot be entered (the Linux rules then stay in force).
int useDosRulesForTests(const char* const driveRoots[4]);
// Test-only: back to the Linux rules; the real current directory stays where it is.
void useLinuxRulesForTests();

}  // namespace zib
