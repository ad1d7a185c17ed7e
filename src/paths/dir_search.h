#pragma once
// The directory search by pattern and attribute mask, with DOS attribute bits made up from each entry:
// directory 0x10 (a real directory only, never a link), hidden 0x02 (a name that begins with '.', but
// "." and ".."), read-only 0x01 (the owner lacks write permission), archive 0x20 (a regular file); the
// bits above 0x3f are st_mode's. Built on the walk engine of paths/dir_walk.h.
// The program itself never runs it: the scan and the removal walk with paths/dir_walk.h directly.
#include <cstdint>

#include "paths/dir_walk.h"
#include "paths/path_limits.h"

namespace zib {

constexpr int kAttrReadOnly = 0x01;
constexpr int kAttrHidden = 0x02;
constexpr int kAttrSystem = 0x04;
constexpr int kAttrVolume = 0x08;
constexpr int kAttrDirectory = 0x10;
constexpr int kAttrArchive = 0x20;

// The search state carried from one call to the next inside a dirEntryInfo.
struct FindBlock {
  WalkDir dir;                    // the directory searched
  WalkList list;                  // its listing, null buffer when the search is over
  int attrib;                     // the caller's mask, cut to 0x3f
  char pattern[kPathBufferSize];  // the name pattern ("*.*" and "*" take every name)
  char name[256];                 // the current entry's name
};

// One search: filled by findFirstEntry, moved on by findNextEntry. Owned by the caller.
struct dirEntryInfo {
  char* name;          // the current entry's name, points into `find` (valid until the next call)
  std::int64_t mtime;  // modification time (lstat)
  std::int64_t size;   // size in bytes (lstat)
  int mode;            // DOS attribute bits | (st_mode & ~0x3f)
  FindBlock find;
};

// Starts a search of `pattern` (a name pattern, optionally after a directory: "src/*.c", "*.*"; the
// directory part is taken as typed, links followed) with the DOS attribute mask `attrib`: entries that
// are directories or hidden are reported only when the mask holds their bit. Under the DOS rules names
// match ignoring case. "." and ".." are never reported. 0 with `rec` holding the first entry (lstat'ed;
// entries that cannot be lstat'ed are skipped); otherwise a non-zero errno value (ENOENT when nothing
// matches) and the search is over.
int findFirstEntry(const char* pattern, dirEntryInfo* rec, int attrib);
// The next entry of the search, as findFirstEntry; non-zero at the end, and the search is then over.
int findNextEntry(dirEntryInfo* rec);
// Ends a search early (releases its directory); a search that is over is ignored. Only for a record
// that findFirstEntry has started.
void findEndEntry(dirEntryInfo* rec);

}  // namespace zib
