#include "core/aliases.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "containers/i18n.h"
#include "core/line_stream.h"
#include "core/matching.h"
#include "core/tree_data.h"
#include "paths/fs.h"
#include "paths/path_limits.h"

namespace zib {
namespace {

// Room of an alias word: 255 characters and the NUL.
constexpr int kWordBufferSize = 256;

// Reads the next word as "%s" would (white space of any kind skipped first). 1 read, 0 at the
// end of the file. A word longer than the buffer, or holding a NUL byte, is read whole but marked
// *unusable: it is no alias the program can hold, and its first part would equal a shorter one.
int readWord(FILE* stream, char* word, int* unusable) {
  int c = std::fgetc(stream);
  while (c != EOF && std::isspace(c)) c = std::fgetc(stream);
  if (c == EOF) return 0;
  int length = 0;
  *unusable = 0;
  for (; c != EOF && !std::isspace(c); c = std::fgetc(stream)) {
    if (c == '\0' || length == kWordBufferSize - 1) *unusable = 1;
    if (length < kWordBufferSize - 1) word[length++] = static_cast<char>(c);
  }
  if (c != EOF) std::ungetc(c, stream);
  word[length] = '\0';
  return 1;
}

// Reads the path after the word into `path` (kPathBufferSize + 1 bytes): the blanks skipped, then its
// first character and at most kMaxPathLength more up to the line break, carriage returns dropped. A
// word with nothing after it on its line gives the empty path. A path that goes on past those is
// reported and dropped with the rest of its line (readWholeLine), and so is a path holding a NUL
// byte: the text before the NUL, like a shortened path, would name another directory.
void readPath(FILE* stream, char* path) {
  int c = std::fgetc(stream);
  while (c == ' ') c = std::fgetc(stream);
  path[0] = '\0';
  if (c == EOF || c == '\n') return;
  char* rest = path;
  if (c != '\r') {
    path[0] = static_cast<char>(c);
    rest = path + 1;
  }
  if (readWholeLine(rest, kPathBufferSize, stream) < 0 || c == '\0') path[0] = '\0';
}

// Cuts every trailing '/' but keeps a root ("/", and "c:/" where there are drives).
void stripTrailingSlashes(char* path) {
  for (int length = static_cast<int>(std::strlen(path)); length > 1; length--) {
    stripTrailingSlash(path, length, 1);
    if (path[length - 1] != '\0') return;
  }
}

// 1 when `word` is one word that the reader gives back whole: not empty, no white space in it.
int isOneWord(const char* word) {
  if (word[0] == '\0') return 0;
  for (const char* c = word; *c != '\0'; c++) {
    if (std::isspace(static_cast<unsigned char>(*c))) return 0;
  }
  return 1;
}

}  // namespace

void matchAliasFile(const char* pattern, const char* aliasFile, nameset* perfect, nameset* wild,
                    int wildOnly) {
  const char* key = pattern[0] == '/' ? pattern + 1 : pattern;
  ScopedFile file(aliasFile, "r");
  if (!file.stream) return;
  char word[kWordBufferSize];
  char path[kPathBufferSize + 1];
  int unusable = 0;
  while (readWord(file.stream, word, &unusable)) {
    readPath(file.stream, path);
    if (unusable || path[0] == '\0' || std::strcmp(word, key) != 0) continue;
    // The path names its directory without trailing slashes, as the tree-data lines do: else
    // "/a/src/" would be listed beside "/a/src", and -j could never step past it.
    stripTrailingSlashes(path);
    nameset* target = wildOnly == 1 ? wild : perfect;
    if (isInNamesetNoCase(path, target)) continue;
    addToNamesetArray(textNew(path), target);
  }
}

void writeAlias(RunState& state, const char* word) {
  if (!isOneWord(word)) {
    std::fprintf(stderr, _("Zib: error: An alias must be one word without white space: \"%s\"\n"), word);
    return;
  }
  if (std::strlen(word) > kWordBufferSize - 1) {
    std::fprintf(stderr, _("Zib: error: An alias must not be longer than %d characters.\n"), kWordBufferSize - 1);
    return;
  }
  char dir[kStateBufferSize];
  if (storableCwd(dir, kStateBufferSize, &state.keepDrive) != 0) return;
  if (appendLinesToFile(state.aliasFile, {std::string(word) + " " + dir}) == 1) {
    std::printf(_("Zib: %s added to aliasfile %s\n"), dir, state.aliasFile);
  }
}

}  // namespace zib
