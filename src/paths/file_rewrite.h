#pragma once
// Writing a file whole without ever leaving it truncated, and creating files in shared directories.
//
//   Rewrite r;
//   FILE* out = beginRewrite(path, &r);
//   if (!out) report("...", path, strerror(errno));   // nothing was touched
//   ... fprintf(out, ...) ...
//   if (commitRewrite(&r) != 0) report(...);         // the old file is as it was
//   (or abandonRewrite(&r) when the new content cannot be completed, e.g. reading the old file failed)
//
// rewriteFile goes through these steps with the program's reports of their failures.
//
// The new content goes to an unnamed temporary file (O_TMPFILE) in the target's own directory, so a run
// killed midway leaves nothing behind. Only at commit is it linked in under a temporary name beside the
// target (through /proc/self/fd), closed with a check and renamed over the target. Where the file system
// has no unnamed files or /proc is not mounted, the temporary file is named from the start instead
// (".NAME.XXXXXX"). The old file's permission bits (and, where allowed, its owner) are kept; a new file
// gets 0666 & ~umask. When the target is a symbolic link, the file it points to is rewritten and the
// link stays a link. A relative name is taken in the current directory of beginRewrite: the rewrite holds
// the target's directory open and commits there, wherever the caller has gone meanwhile.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <sys/types.h>

namespace zib {

// A rewrite in progress. Owned by the caller, who keeps it in one place from beginRewrite to its end
// (the stream writes through it); ended by commitRewrite or abandonRewrite.
struct Rewrite {
  FILE* stream;           // writes to the temporary file, null once ended
  int fd;                 // the temporary file's descriptor, -1 once closed
  int dirFd;              // the target's directory (O_PATH), -1 once ended
  int error;              // errno of the first failed write or close, 0 while all went well
  int named;              // 1 once `temp` names the temporary file on disk, 0 while it is unnamed
  char target[PATH_MAX];  // the file that will be replaced (links resolved), as named in beginRewrite
  char temp[PATH_MAX];    // the temporary file's name beside it
  const char* targetName; // the last component of `target`, looked up in `dirFd`
  const char* tempName;   // the last component of `temp`, looked up in `dirFd`
};

// Starts rewriting `path`: returns the stream to write the whole new content to, or null with errno
// (the temporary file cannot be made, the link chain is too long, a name does not fit) and nothing
// created.
FILE* beginRewrite(const char* path, Rewrite* r);
// Names the temporary file, closes the stream and renames the file over the target. 0 done; -1 with
// errno (that of the first failure: ENOSPC for a full disk) when a write, the naming, the close or the
// rename failed: the temporary file is removed and the target is left as it was.
int commitRewrite(Rewrite* r);
// Drops the new content: closes and removes the temporary file; the target is untouched. An ended
// rewrite is ignored.
void abandonRewrite(Rewrite* r);

// Opens `path` in a directory that other users may write to (TEMP, TMP, TMPDIR), for writing from the
// start ("w"): creates it when missing (O_EXCL, never through a symbolic link); an existing file is
// opened only when it is a regular file of this user with one link and not a symbolic link, and is then
// emptied. Returns the stream (owned by the caller, closed with fclose) or null with errno (ELOOP for a
// link, EPERM for another user's file or a file that is not regular).
FILE* openInSharedDir(const char* path);

// Prints "Write access to file ... denied." for `path`, a file that cannot be made or opened for writing.
void reportWriteDenied(const char* path);

// Prints "writing file ... failed" for `path` with the reason `error` (an errno value): a file whose new
// content could not be written whole.
void reportWriteFailed(const char* path, int error);

// Replaces `path` whole with what write(out) puts out on the FILE* `out`, each failure printed:
// reportWriteDenied when the rewrite cannot begin (nothing is written), reportWriteFailed when it
// cannot be completed (the old file stays). `write` returns true to replace the file, false to leave it
// as it was (its content could not be completed, or would change nothing). Returns 0 when the file was
// replaced, 1 when `write` left it as it was, -1 after a message.
template <class Write>
int rewriteFile(const char* path, Write write) {
  Rewrite rewrite;
  FILE* out = beginRewrite(path, &rewrite);
  if (out == nullptr) {
    reportWriteDenied(path);
    return -1;
  }
  if (!write(out)) {
    abandonRewrite(&rewrite);
    return 1;
  }
  if (commitRewrite(&rewrite) != 0) {
    reportWriteFailed(path, errno);
    return -1;
  }
  return 0;
}

}  // namespace zib
