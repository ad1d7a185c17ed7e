#pragma once
// The directory walk that the recursive removal and the directory search are built on (the disk
// scan has a read-only walk of its own, in scan_walk.h). It never follows a symbolic link below its
// top directory, and it never lists a directory twice on one branch, so a walk stays finite and
// inside the tree it was given.
//
// How a walk goes (error handling left out):
//
//   WalkDir top;
//   if (walkOpenTop(path, &top) != 0) ...;        // the top may be reached through links, as typed
//   visit(&top);
//   walkClose(&top);
//
//   void visit(WalkDir* dir) {
//     WalkList list;                                // list the whole level first ...
//     walkListBegin(dir, &list);
//     WalkEntry e;
//     while (walkListNext(&list, &e) == 1)
//       if (e.isDir) queue a copy of e.name;        // e.name is overwritten by the next call
//       else walkUnlinkAt(dir, e.name, 0);          // (the removal)
//     walkListEnd(&list);
//     for each queued name:                         // ... then descend
//       WalkDir sub;
//       if (walkOpenChild(dir, name, &sub) != 0) continue;  // a link, gone, a loop: skipped
//       visit(&sub);
//       walkClose(&sub);
//       walkUnlinkAt(dir, name, 1);                 // (the removal)
//   }
//
// Each open WalkDir holds one file descriptor, so a walk that keeps its levels open holds as many as
// its depth. A walk of any depth closes a level once it has opened the next one below (the closed
// record keeps its identity for the checks) and comes back up with walkReopenParent: it holds two at
// most. A listing reads the descriptor of its WalkDir and holds a buffer of its own while it is
// open. Nothing here changes the process's current directory except walkEnter; a walk that keeps
// its own path text needs no walkEnter at all. Cost per directory: one openat and two fstat to open
// it (its own identity and that of its ".."), one lseek to start its listing and the getdents of the
// listing; entries cost nothing more when the file system fills in d_type, and one fstatat each where
// it does not. That is fewer system calls than find -type d makes.
#include <sys/types.h>

namespace zib {

// One open directory of a walk. Owned by the caller, released by walkClose.
struct WalkDir {
  int fd;                 // descriptor of the directory (O_DIRECTORY), -1 when closed
  dev_t dev;              // identity of the directory, for the ".." check and loop detection
  ino_t ino;
  const WalkDir* parent;  // the level above (null at the top); must outlive this one
};

// A listing of one WalkDir in progress. Owned by the caller, released by walkListEnd.
struct WalkList {
  int fd;        // the listed WalkDir's descriptor (not owned), -1 when ended
  char* buffer;  // the entries of the last read (owned), null when ended
  int filled;    // bytes of `buffer` the last read filled
  int at;        // offset of the next entry in `buffer`
};

// One entry of a listing; `name` points into the listing and is overwritten by the next walkListNext.
struct WalkEntry {
  const char* name;
  int isDir;  // 1 only for a real directory; a symbolic link (to anything) is 0
};

// Opens `path` as the top of a walk, following symbolic links as a typed path does, mapped as the file
// system in use maps it (paths/file_system.h). 0 with `top` filled, -1 with errno.
int walkOpenTop(const char* path, WalkDir* top);

// Opens the subdirectory `name` (one component) of `parent` without following a symbolic link
// (O_NOFOLLOW|O_DIRECTORY), and checks that its ".." is `parent` (device and inode) and that it is not
// one of the directories above it. 0 with `child` filled (child->parent = parent); -1 with errno:
// ELOOP/ENOTDIR for a link or a non-directory, ELOOP when it is an ancestor (a bind mount),
// ESTALE when ".." leads elsewhere (it was moved meanwhile), or the error of openat/fstat.
int walkOpenChild(const WalkDir* parent, const char* name, WalkDir* child);

// Opens `parent` (closed, its identity kept) again through the ".." of the open `child`, as a walk
// comes back up, and checks that it is `parent` (device and inode). 0 with parent->fd set; -1 with
// errno: ESTALE when ".." leads elsewhere (`child` was moved meanwhile), or the error of openat/fstat.
int walkReopenParent(const WalkDir* child, WalkDir* parent);

// Closes the descriptor of `dir`; a closed or never-opened (fd -1) record is ignored.
void walkClose(WalkDir* dir);

// Starts listing `dir` from its first entry, on its own descriptor (so one WalkDir has one listing at a
// time; `dir` must stay open until walkListEnd). 0, or -1 with errno.
int walkListBegin(const WalkDir* dir, WalkList* list);
// The next entry other than "." and "..": 1 with `entry` filled, 0 at the end, -1 on a read error
// (errno set). An entry whose d_type is unknown is lstat'ed; one that vanished meanwhile is skipped.
int walkListNext(WalkList* list, WalkEntry* entry);
// Ends a listing; an ended one is ignored.
void walkListEnd(WalkList* list);

// Removes the entry `name` of `dir` without following links (unlinkat; `isDir` 1 removes an empty
// directory). 0, or -1 with errno.
int walkUnlinkAt(const WalkDir* dir, const char* name, int isDir);

}  // namespace zib
