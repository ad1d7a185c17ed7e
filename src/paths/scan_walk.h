#pragma once
// The read-only directory walk of the disk scan. Like the removal's walk it never follows a symbolic
// link and never enters a directory that is one of the directories above it (a bind mount can make
// one), so a scan stays finite and inside its tree. Unlike it, it never climbs back through "..": each
// level is opened from its parent's descriptor, which stays open below it, so there is no ".." to
// check and no listing to rewind.
//
// How the scan goes (error handling left out):
//
//   ScanDir top;
//   scanOpen(nullptr, ".", &top);                   // the start, once entered as typed
//   visit(&top);
//   scanClose(&top);
//
//   void visit(ScanDir* dir) {
//     ScanListing list;                             // list the whole level first ...
//     scanListBegin(dir, buffer, size, &list);      // one buffer serves every level of the walk
//     const char* name;
//     while (scanListNextSubdirectory(&list, &name) == 1) keep a copy of name;
//     for each name kept:                           // ... then descend
//       ScanDir sub;
//       if (scanOpen(dir, name, &sub) != 0) continue;   // a link, gone, a loop: skipped
//       visit(&sub);
//       scanClose(&sub);
//   }
//
// An open level holds one descriptor, so a walk holds as many as it is deep. Cost per directory:
// openat, one fstatat of "." in the new descriptor (its identity for the loop check, its link count,
// and the proof that it may be entered) and close; then the getdents64 reads of its listing (two for
// a listing that fits the buffer: the entries, then the end), unless its link count shows that it
// has no subdirectory, on a file system known to keep that count exactly (ext2/3/4, XFS, tmpfs;
// asked once with fstatfs where the walk enters it). Entries cost nothing more where the file
// system fills in d_type, and one fstatat each where it does not.
#include <sys/types.h>

namespace zib {

// One open directory of a scan. Owned by the caller, released by scanClose.
struct ScanDir {
  int fd;                 // descriptor of the directory (O_DIRECTORY), -1 when closed
  dev_t dev;              // identity of the directory, for the loop check
  ino_t ino;
  int countsLinks;        // 1 on a file system whose directory link count is 2 plus the subdirectories
  int leaf;               // 1 when that count shows no subdirectory: the listing reads nothing
  const ScanDir* parent;  // the level above (null at the top); must outlive this one
};

// A listing of one ScanDir in progress. It owns nothing: the descriptor is the ScanDir's and the
// buffer the caller's, so a listing needs no end.
struct ScanListing {
  int fd;        // the listed directory's descriptor
  char* buffer;  // where the reads go; holds the entries of the last read
  int size;      // bytes of `buffer`
  int filled;    // bytes of `buffer` the last read filled
  int at;        // offset of the next entry in `buffer`
  int ended;     // 1 once nothing is left to read
};

// Opens `name` without following a symbolic link (O_NOFOLLOW|O_DIRECTORY): a subdirectory (one
// component) of `parent`, or, with a null `parent`, a path as the file system in use maps it
// (paths/file_system.h; the scan's start, "." once it has been entered as typed). 0 with `dir`
// filled (dir->parent = parent); -1 with errno and dir->fd -1: ELOOP or ENOTDIR for a link or a
// non-directory, ELOOP when it is `parent` or one of the directories above it, EACCES when it may
// not be read or not be entered, or the error of openat/fstatat.
int scanOpen(const ScanDir* parent, const char* name, ScanDir* dir);

// Closes the descriptor of `dir`; a closed record (fd -1) is ignored.
void scanClose(ScanDir* dir);

// Starts listing the freshly opened `dir` into `buffer` (`size` bytes, aligned for a struct dirent64,
// room for the longest entry). Nothing is read yet, and nothing at all for a leaf. The buffer may
// serve another listing as soon as this one's caller has copied what it keeps of it: one buffer
// serves a whole walk that lists each level before it descends.
void scanListBegin(const ScanDir* dir, char* buffer, int size, ScanListing* list);

// The next real subdirectory of the listing, in the order the file system lists them, never "." or
// ".." or a link: 1 with `name` pointing into the buffer (overwritten by a later call), 0 at the end,
// -1 on a read error (errno set). An entry whose d_type is unknown is lstat'ed; one that vanished
// meanwhile is passed over.
int scanListNextSubdirectory(ScanListing* list, const char** name);

}  // namespace zib
