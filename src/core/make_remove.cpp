// Making and removing directories, and keeping the default tree-data file in step.
#include "core/make_remove.h"

#include <cstdio>
#include <cstring>

#include "containers/i18n.h"
#include "core/disk_scan.h"
#include "core/drive_prefix.h"
#include "core/tree_data.h"
#include "paths/dir_walk.h"
#include "paths/fixpath.h"
#include "paths/fs.h"

namespace zib {

namespace {

// The answer to the -rmtree question: 1 yes, 0 no. The first character of a typed line is the
// answer; an empty line or another word asks again; the end of input counts as no.
int askRemoveTree(const char* path) {
  for (;;) {
    std::printf(_("Zib: Recursively remove %s  Are you sure? y/n :"), path);
    std::fflush(stdout);
    int answer = std::getchar();
    if (answer == EOF) return 0;
    for (int c = answer; c != '\n' && c != EOF;) c = std::getchar();
    if (answer == 'y' || answer == 'Y') return 1;
    if (answer == 'n' || answer == 'N') return 0;
  }
}

void reportDirectoryNotRemoved(const char* name) {
  std::fprintf(stderr, _("Zib: error: Permission denied to remove directory %s\n"), name);
}

// Empties the open directory `dir`: every entry that is not a real directory is unlinked (a link
// goes, not what it points to); the subdirectories, listed first, are emptied and removed.
void emptyLevel(const WalkDir* dir) {
  nameQueue queue{};
  WalkList list;
  if (walkListBegin(dir, &list) == 0) {
    WalkEntry entry;
    while (walkListNext(&list, &entry) == 1) {
      if (entry.isDir) {
        nameQueueAppend(&queue, entry.name);
      } else if (walkUnlinkAt(dir, entry.name, 0) != 0) {
        std::fprintf(stderr, _("Zib: error: Permission denied to remove file %s\n"), entry.name);
      }
    }
    walkListEnd(&list);
  }
  // Each level owns its name buffer: the name is still needed after the descent.
  char name[kPathBufferSize];
  while (nameQueuePop(&queue, name)) {
    WalkDir child;
    if (walkOpenChild(dir, name, &child) == 0) {
      emptyLevel(&child);
      walkClose(&child);
    }
    if (walkUnlinkAt(dir, name, 1) != 0) reportDirectoryNotRemoved(name);
  }
}

// Normalises `path`, makes its drive current and drops its prefix unless *keepDrive.
void prepareTypedPath(char* path, int* keepDrive) {
  zib_fixpath(path, kPathBufferSize);
  int changeDrive = 0;
  char driveText[3];
  switchDriveOfPath(path, &changeDrive, driveText, keepDrive);
}

void removeTree(char* path, const char* treeFile, const SavedDir& saved) {
  if (!askRemoveTree(path)) return;
  if (returnToSavedDir(saved) != 0) return;
  removeTreeContents(path);
  if (returnToSavedDir(saved) != 0) return;
  if (zib_rmdir(path) != 0) reportDirectoryNotRemoved(path);
  // Records go only with the directory: a partly failed removal keeps what still exists listed.
  if (zib_isdir(path) != 0) dropPathFromTreeFile(treeFile, path);
}

}  // namespace

void makeDirAndRecord(char* path, const char* treeFile, int* keepDrive) {
  prepareTypedPath(path, keepDrive);
  if (zib_mkdir(path, 0777) != 0) {
    std::fprintf(stderr, _("Zib: error: Permission denied to create directory %s\n"), path);
    return;
  }
  SavedDir saved;
  if (saved.fd < 0) return;
  if (zib_chdir(path) == 0) appendCwdToFile(treeFile, keepDrive, 0);
  returnToSavedDir(saved);
}

void removeDirAndRecord(char* path, const char* treeFile, int recursive, int* keepDrive) {
  prepareTypedPath(path, keepDrive);
  if (zib_isdir(path) != 0) {
    std::fprintf(stderr, _("Zib: %s is not a directory.\n"), path);
    return;
  }
  SavedDir saved;
  if (saved.fd < 0) return;
  // The records have the form of the scan's lines: the canonical path replaces the typed one.
  if (canonicalDirPath(path, path, keepDrive) < 0) return;
  if (recursive == 1) {
    removeTree(path, treeFile, saved);
    return;
  }
  if (zib_rmdir(path) != 0) {
    reportDirectoryNotRemoved(path);
    return;
  }
  std::printf(_("Zib: Removed directory %s\n"), path);
  dropPathFromTreeFile(treeFile, path);
}

void removeTreeContents(const char* path) {
  if (path == nullptr || zib_chdir(path) != 0) return;
  WalkDir top;
  if (walkOpenTop(".", &top) == 0) {
    emptyLevel(&top);
    walkClose(&top);
  }
  zib_chdir("..");
}

}  // namespace zib
