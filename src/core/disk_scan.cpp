// The disk scan: a pre-order walk that writes one line per directory and never follows a link.
#include "core/disk_scan.h"

#include <fcntl.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "containers/i18n.h"
#include "containers/text.h"
#include "core/drive_prefix.h"
#include "paths/file_rewrite.h"
#include "paths/fixpath.h"
#include "paths/fs.h"
#include "paths/matcher.h"
#include "paths/path_limits.h"
#include "paths/scan_walk.h"

namespace zib {

namespace {

// The output stream's buffer: large, so that lines reach the file in few writes. The C library
// takes a size only with a buffer of the caller's; the stream is closed before the scan returns.
constexpr int kOutputBuffer = 1 << 18;
char outputBuffer[kOutputBuffer];

// errno of the first write of the scan's lines that failed, 0 while all went well: the walk's own
// failed calls (a directory it may not open) change errno long before the file is closed.
int firstWriteError;

// Where every level's listing is read. One serves the whole walk, since a level has kept the names
// of all its subdirectories before it descends. Large, so that a big directory takes few reads;
// only the part that a read fills is touched.
constexpr int kListingBuffer = 1 << 18;

// The names of the subdirectories still to scan, of every level of the walk, each ended by its NUL:
// a level appends its own behind those of the levels above and takes them off when it is done.
struct PendingNames {
  char* bytes;
  std::size_t used;
  std::size_t size;
};

// The walk's current path, its buffers and where its lines go; one per scan.
struct Scan {
  FILE* out;
  int offset;
  const nameset* excluded;
  char path[kPathBufferSize];
  int length;
  char* listing;  // kListingBuffer bytes
  PendingNames pending;
};

// Appends `name` with its NUL, growing the block as needed; out of memory ends the program.
void appendPendingName(PendingNames* names, const char* name) {
  std::size_t length = std::strlen(name) + 1;
  if (names->used + length > names->size) {
    std::size_t size = names->size * 2 + length + 4096;
    auto* grown = static_cast<char*>(allocator().reallocate(names->bytes, size));
    if (grown == nullptr) allocationError("appendPendingName(name)");
    names->bytes = grown;
    names->size = size;
  }
  std::memcpy(names->bytes + names->used, name, length);
  names->used += length;
}

int holdsLineBreak(const char* s) { return std::strpbrk(s, "\n\r") != nullptr; }

void writeLine(Scan& scan) {
  if (scan.offset < scan.length) {
    std::fwrite(scan.path + scan.offset, 1, scan.length - scan.offset, scan.out);
  }
  std::putc('\n', scan.out);
  if (firstWriteError == 0 && std::ferror(scan.out)) firstWriteError = errno;
}

void scanLevel(Scan& scan, const ScanDir* dir);

// Writes the line of the directory whose path scan.path holds and, when the walk opened it
// (`opened` 0), its subtree; closes it. A directory the walk could not open for want of read
// permission, but that one may change into (`name` in `dirFd`), is recorded with nothing below it.
void writeOpened(Scan& scan, int opened, ScanDir* dir, int dirFd, const char* name) {
  if (opened == 0) {
    writeLine(scan);
    scanLevel(scan, dir);
    scanClose(dir);
  } else if (errno == EACCES && faccessat(dirFd, name, X_OK, AT_EACCESS) == 0) {
    writeLine(scan);
  }
}

// Enters the subdirectory `name` of `parent`, whose path is the first `parentLength` characters
// of scan.path, writes its line and its subtree.
void scanChild(Scan& scan, const ScanDir* parent, const char* name, int parentLength) {
  // A line file cannot hold a name with a line break; the directory and its subtree are left out.
  if (holdsLineBreak(name)) return;
  int separator = scan.path[parentLength - 1] == '/' ? 0 : 1;
  int length = parentLength + separator + static_cast<int>(std::strlen(name));
  if (length > kMaxPathLength) {
    std::printf(_("Zib: error: finddirs(): can't determine path in directory %s\nZib: path probably too long.\n"),
                name);
    return;
  }
  if (separator) scan.path[parentLength] = '/';
  // From here on the name is taken from the path, which keeps it while the walk goes below.
  char* component = scan.path + parentLength + separator;
  std::memcpy(component, name, length - parentLength - separator + 1);
  scan.length = length;
  if (indexOfCoveringPattern(scan.path, scan.excluded) < 0) {
    ScanDir child;
    writeOpened(scan, scanOpen(parent, component, &child), &child, parent->fd, component);
  }
  scan.path[parentLength] = '\0';
  scan.length = parentLength;
}

// Lists the whole level first, keeping the names of its subdirectories (real directories, never
// links) in the order the file system lists them, then descends into each.
void scanLevel(Scan& scan, const ScanDir* dir) {
  std::size_t first = scan.pending.used;
  ScanListing list;
  scanListBegin(dir, scan.listing, kListingBuffer, &list);
  const char* name;
  while (scanListNextSubdirectory(&list, &name) == 1) appendPendingName(&scan.pending, name);
  std::size_t end = scan.pending.used;
  int length = scan.length;
  for (std::size_t at = first; at < end;) {
    // The levels below append behind `end` and may move the names: only offsets are kept.
    const char* next = scan.pending.bytes + at;
    at += std::strlen(next) + 1;
    scanChild(scan, dir, next, length);
  }
  scan.pending.used = first;
}

// Where the scan's lines go: a rewrite of the file, an append to it, or a fall-back file.
struct Output {
  FILE* stream;
  Rewrite rewrite;
  int rewriting;
  off_t appendedFrom;  // the size of an appended regular file before the scan; -1 for any other output
};

// Opens the fall-back file in the first of TEMP, TMP, TMPDIR that takes it; its name goes into
// `treeFile`. Returns 0, or -1 when none does.
int openFallback(char* treeFile, Output* output) {
  for (const char* variable : {"TEMP", "TMP", "TMPDIR"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr) continue;
    char name[kPathBufferSize];
    if (std::snprintf(name, sizeof name, "%s/treedata.zib", value) >= kPathBufferSize) {
      std::fprintf(stderr, _("Zib: error: %s/treedata.zib longer than %d characters.\n"), value,
                   kMaxPathLength);
      continue;
    }
    std::memcpy(treeFile, name, std::strlen(name) + 1);
    output->stream = openInSharedDir(treeFile);
    if (output->stream != nullptr) return 0;
  }
  return -1;
}

int openOutput(char* treeFile, int append, Output* output) {
  output->rewriting = !append;
  output->appendedFrom = -1;
  output->stream = append ? zib_fopen(treeFile, "a") : beginRewrite(treeFile, &output->rewrite);
  if (output->stream == nullptr) {
    output->rewriting = 0;
    if (openFallback(treeFile, output) != 0) return -1;
  } else if (append) {
    struct stat st;
    if (fstat(fileno(output->stream), &st) == 0 && S_ISREG(st.st_mode)) output->appendedFrom = st.st_size;
  }
  std::setvbuf(output->stream, outputBuffer, _IOFBF, kOutputBuffer);
  firstWriteError = 0;
  return 0;
}

// Ends the output; reports a failure with the cause of the first write that failed.
void closeOutput(Output* output, const char* treeFile) {
  if (output->rewriting) {
    if (commitRewrite(&output->rewrite) != 0) reportWriteFailed(treeFile, errno);
    return;
  }
  // The error flag is read before the close, which ends the stream.
  int writeFailed = std::ferror(output->stream) != 0 || std::fflush(output->stream) != 0;
  int cause = firstWriteError != 0 ? firstWriteError : errno;
  if (writeFailed && output->appendedFrom >= 0) {
    // An append cut short (a full disk) is taken back whole: the piece of a line it may have left
    // would read back as another directory. What is still buffered is dropped, not written.
    __fpurge(output->stream);
    // A regular file is cut back unless the disk itself fails; the message names the write's cause.
    while (ftruncate(fileno(output->stream), output->appendedFrom) != 0 && errno == EINTR) {
    }
  }
  if (std::fclose(output->stream) != 0 && !writeFailed) {
    writeFailed = 1;
    cause = errno;
  }
  if (writeFailed) reportWriteFailed(treeFile, cause);
}

// The relative offset of a scan of `path`: the length of its canonical form, plus one for the
// '/' that follows it in every line below, unless it ends in '/' (a root); 0 when `path` cannot
// be entered. -1 after a message when its canonical form cannot be read.
int relativeOffset(const char* path, int* keepDrive) {
  char canonical[kPathBufferSize];
  int found = canonicalDirPath(path, canonical, keepDrive);
  if (found != 0) return found < 0 ? -1 : 0;
  int length = static_cast<int>(std::strlen(canonical));
  return (length > 0 && canonical[length - 1] == '/') ? length : length + 1;
}

}  // namespace

void buildTreeFile(char* path, char* treeFile, int relative, int append, int* keepDrive,
                   const nameset* excluded) {
  zib_fixpath(path, kPathBufferSize);
  zib_fixpath(treeFile, kPathBufferSize);
  SavedDir saved;
  if (saved.fd < 0) return;
  if (zib_isdir(path) != 0) {
    std::fprintf(stderr, _("Zib: error: Permission denied to open directory %s\n"), path);
    return;
  }
  std::printf(_("Zib: Please wait. Scanning disk. Building treedata-file from %s\n"), path);
  int changeDrive = 0;
  char driveText[3];
  switchDriveOfPath(path, &changeDrive, driveText, keepDrive);
  // Without its offset a relative scan would write lines of another form: no scan.
  int offset = relative ? relativeOffset(path, keepDrive) : 0;
  Output output;
  if (offset < 0) {
    returnToSavedDir(saved);
    return;
  }
  if (openOutput(treeFile, append, &output) != 0) {
    std::fprintf(stderr, _("Zib: error: Write access to tree-file denied.\nZib: Set TEMP environment variable if this is a read-only disk.\n"));
    returnToSavedDir(saved);
    return;
  }
  finddirs(path, &offset, output.stream, keepDrive, excluded);
  closeOutput(&output, treeFile);
  returnToSavedDir(saved);
}

void finddirs(const char* path, const int* offset, FILE* out, int* keepDrive,
              const nameset* excluded) {
  if (path == nullptr || zib_chdir(path) != 0) return;
  Scan scan{out, *offset, excluded, {}, 0, nullptr, {}};
  if (zib_getcwd(scan.path, kPathBufferSize) == nullptr) {
    std::printf(_("Zib: error: finddirs(): can't determine path in directory %s\nZib: path probably too long.\n"),
                path);
    zib_chdir("..");
    return;
  }
  zib_fixpath(scan.path, kPathBufferSize);
  stripDrivePrefix(scan.path, keepDrive);
  scan.length = static_cast<int>(std::strlen(scan.path));
  int unwritable = scan.offset < scan.length && holdsLineBreak(scan.path + scan.offset);
  if (!unwritable && indexOfCoveringPattern(scan.path, excluded) < 0) {
    scan.listing = textNewSize(kListingBuffer);
    ScanDir top;
    writeOpened(scan, scanOpen(nullptr, ".", &top), &top, AT_FDCWD, ".");
    freeText(scan.listing);
    allocator().release(scan.pending.bytes);
  }
  zib_chdir("..");
}

int indexOfCoveringPattern(const char* path, const nameset* patterns) {
  if (path == nullptr || patterns == nullptr) return -1;
  for (int i = 0; i < patterns->size; ++i) {
    const char* entry = patterns->array[i];
    if (entry == nullptr) continue;
    if (matchPattern(path, entry, 1)) return i;
    char below[kPathBufferSize + 2];
    if (std::snprintf(below, sizeof below, "%s/*", entry) < static_cast<int>(sizeof below) &&
        matchPattern(path, below, 1)) {
      return i;
    }
  }
  return -1;
}

void nameQueueAppend(nameQueue* queue, const char* name) {
  if (name[0] == '\0') return;
  auto* node = static_cast<nameQueueNode*>(std::malloc(sizeof(nameQueueNode)));
  if (node == nullptr) {
    std::perror("malloc");
    return;
  }
  std::size_t size = std::strlen(name) + 1;
  node->name = static_cast<text>(std::malloc(size));
  if (node->name == nullptr) {
    std::perror("malloc");
    std::free(node);
    return;
  }
  std::memcpy(node->name, name, size);
  node->next = nullptr;
  if (queue->head == nullptr) {
    queue->head = node;
  } else {
    queue->tail->next = node;
  }
  queue->tail = node;
}

int nameQueuePop(nameQueue* queue, char* name) {
  nameQueueNode* head = queue->head;
  if (head == nullptr) return 0;
  std::snprintf(name, kPathBufferSize, "%s", head->name);
  queue->head = head->next;
  if (queue->head == nullptr) queue->tail = nullptr;
  std::free(head->name);
  std::free(head);
  return 1;
}

int isDotEntry(const char* name) {
  if (name[0] != '.') return 0;
  char next = name[1] == '.' ? name[2] : name[1];
  return next == '/' || next == '\0';
}

}  // namespace zib
