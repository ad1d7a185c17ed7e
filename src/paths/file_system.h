#pragma once
// The program's one way to the host's file system: the path rules in force and the calls through which
// paths and drives reach the system, held in one record. The program always runs on the host's record
// (Linux rules, no drives, paths used as given); a test puts another in its place, as it replaces the
// allocator of containers/text.h, to run the drive, backslash and case rules on simulated drives, or to
// take a rewrite down the path of a file system without unnamed files. pathRules() and the wrappers of
// paths/fs.h, paths/dir_walk.h, paths/scan_walk.h and paths/file_rewrite.h go through it; nothing
// else asks for it.
#include <climits>

#include "paths/path_rules.h"

namespace zib {

struct FileSystem {
  PathRules rules;
  // The current drive, 0 = A:; -1 without drives.
  int (*currentDrive)();
  // Makes `drive` current when it exists; the number of drives there are (0 without drives).
  int (*selectDrive)(int drive);
  // getcwd into `buf` (`size` > 0 bytes): `buf`, or null with `buf` holding the empty text.
  char* (*currentDirectory)(char* buf, int size);
  // chdir(path) of a non-null path, following symbolic links: 0, or -1 with errno.
  int (*changeDirectory)(const char* path);
  // The host path the system calls are given for the program's `path`: `path` itself or a mapping
  // written into `buf`; null with errno when there is none (EINVAL for a null `path`).
  const char* (*hostPath)(const char* path, char (&buf)[PATH_MAX]);
  // Opens an unnamed temporary file for writing in the directory open as `dirFd` (O_TMPFILE): the
  // descriptor, or -1 with errno.
  int (*openUnnamedFile)(int dirFd);
};

// The record in use: the host's, unless a test replaced it.
FileSystem& fileSystem();

}  // namespace zib
