#include "core/matching.h"

#include <cstring>
#include <string>
#include <string_view>
#include <unordered_set>

#include "chooser/list_sort.h"
#include "core/disk_scan.h"
#include "core/drive_prefix.h"
#include "core/line_stream.h"
#include "core/tree_data.h"
#include "paths/fixpath.h"
#include "paths/fs.h"
#include "paths/matcher.h"
#include "paths/path_limits.h"
#include "paths/path_rules.h"

namespace zib {
namespace {

// The literal text every matching last component must hold, found before any line is tested, so
// that most lines are turned away by a comparison of a few bytes. The matcher folds ASCII only, so
// folding the literal and the name the same way never turns away a line it would accept.
struct Literal {
  std::string text;  // unescaped, folded when case is ignored
  int atStart;       // 1: the name must begin with it; 0: hold it somewhere
  int isWhole;       // 1: the name pattern is this text alone (before any appended '*')
};

// The literal of a name part: its leading characters up to the first wildcard (escapes resolved);
// when there are none, the longest literal run between stars and question marks before any set.
Literal literalOf(const char* namePart, int ignoreCase) {
  Literal best{std::string(), 1, 0};
  std::string run;
  int first = 1;
  for (const char* p = namePart;; p++) {
    char c = *p;
    // A set or a final lone backslash ends what can be read as literal text.
    int stop = c == '\0' || c == '[' || (c == '\\' && p[1] == '\0');
    if (stop || c == '*' || c == '?') {
      // A name part without wildcards (the empty one of a root too) is all literal.
      if (first && (c == '\0' || !run.empty())) return Literal{run, 1, c == '\0'};
      if (!first && run.size() > best.text.size()) best = Literal{run, 0, 0};
      if (stop) return best;
      first = 0;
      run.clear();
      continue;
    }
    if (c == '\\') c = *++p;
    run.push_back(static_cast<char>(ignoreCase ? foldAscii(static_cast<unsigned char>(c)) : c));
  }
}

// The directory names of one target list, for the duplicate test of many added lines: a hash set
// over the list's texts, keyed by the platform's case rule.
struct FoldedHash {
  size_t operator()(std::string_view s) const {
    size_t h = 1469598103934665603ull;
    int fold = !pathRules().caseSensitive;
    for (unsigned char c : s) h = (h ^ static_cast<size_t>(fold ? foldAscii(c) : c)) * 1099511628211ull;
    return h;
  }
};
// Every key is a whole NUL-terminated text (a list entry or the line looked up).
struct SameDirectory {
  bool operator()(std::string_view a, std::string_view b) const {
    return a.size() == b.size() && sameDirectory(a.data(), b.data());
  }
};
using DirectorySet = std::unordered_set<std::string_view, FoldedHash, SameDirectory>;

struct Target {
  nameset* list;
  DirectorySet names;
  int indexed;  // the entries already in `list` are in `names`
};

struct MatchJob {
  std::string namePart;
  std::string namePattern;
  std::string pathPattern;
  std::string relativePrefix;
  Literal literal;
  int wildMode;
  int ignoreCase;
  int relative;
  Target perfect;
  Target wild;
  const nameset* banned;
  const nameset* filters;
};

int byteOf(const MatchJob& job, char c) {
  unsigned char b = static_cast<unsigned char>(c);
  return job.ignoreCase ? foldAscii(b) : b;
}

// 1 when `name` (of `length` bytes) can match at all: it holds the literal where it must.
int mayMatch(const MatchJob& job, const char* name, size_t length) {
  const std::string& lit = job.literal.text;
  if (lit.empty()) return 1;
  if (lit.size() > length) return 0;
  size_t last = job.literal.atStart ? 0 : length - lit.size();
  for (size_t at = 0; at <= last; at++) {
    size_t k = 0;
    while (k < lit.size() && byteOf(job, name[at + k]) == static_cast<unsigned char>(lit[k])) k++;
    if (k == lit.size()) return 1;
  }
  return 0;
}

// 1 when `line` names a directory already in the target list; the list is indexed on first use.
int isDuplicate(Target* target, const char* line) {
  if (!target->indexed) {
    for (int i = 0; i < target->list->size; i++)
      if (target->list->array[i]) target->names.insert(target->list->array[i]);
    target->indexed = 1;
  }
  return target->names.count(line) != 0;
}

void addMatch(MatchJob* job, Target* target, const char* line) {
  if (indexOfCoveringPattern(line, job->banned) >= 0) return;
  if (isDuplicate(target, line)) return;
  if (failsFilter(line, job->filters)) return;
  text copy = textNew(line);
  addToNamesetArray(copy, target->list);
  target->names.insert(copy);
}

// The perfect list, the wild list, or null when the line matches neither.
Target* targetOf(MatchJob* job, const char* line, const char* name) {
  int ic = job->ignoreCase;
  if (!job->wildMode && matchPattern(name, job->namePart.c_str(), ic) &&
      matchPattern(line, job->pathPattern.c_str(), ic))
    return &job->perfect;
  if (job->perfect.list->size == 0 && matchPattern(name, job->namePattern.c_str(), ic) &&
      matchPattern(line, job->pathPattern.c_str(), ic))
    return &job->wild;
  return nullptr;
}

void takeLine(char* line, int length, int unusable, void* context) {
  MatchJob* job = static_cast<MatchJob*>(context);
  // A piece of a cut line, or the text before a NUL, names no directory; matching it would offer
  // another path.
  if (length == 0 || unusable) return;
  stripTrailingSlash(line, length, 1);
  if (line[length - 1] == '\0') length--;
  const char* slash = static_cast<const char*>(memrchr(line, '/', length));
  const char* name = slash ? slash + 1 : line;
  size_t nameLength = static_cast<size_t>(line + length - name);
  if (!mayMatch(*job, name, nameLength)) return;
  // Once there is a perfect match only another perfect one counts, and a perfect name is the literal.
  if (job->perfect.list->size > 0 && (job->wildMode || !job->literal.isWhole || nameLength != job->literal.text.size()))
    return;
  Target* target = targetOf(job, line, name);
  if (!target) return;
  if (!job->relative) {
    addMatch(job, target, line);
    return;
  }
  // A path that would not fit a path buffer is passed over rather than cut into another name.
  if (job->relativePrefix.size() + static_cast<size_t>(length) > static_cast<size_t>(kMaxPathLength)) return;
  std::string full = job->relativePrefix + line;
  addMatch(job, target, full.c_str());
}

// The path pattern: '*' and the pattern, or, for a pattern with a drive, the drive, '*' and the
// rest without the '/' after the colon.
std::string pathPatternOf(const char* pattern) {
  if (std::strlen(pattern) > 1 && hasDrivePrefix(pattern)) {
    std::string rest = std::strlen(pattern) > 3 ? pattern + 3 : "";
    return std::string(pattern, 2) + "*" + rest;
  }
  return std::string("*") + pattern;
}

void prepareJob(MatchJob* job, const char* pattern, const char* treeFile, int ignoreCase, int relative,
                int wildOnly) {
  const char* lastSlash = std::strrchr(pattern, '/');
  job->namePart = lastSlash ? lastSlash + 1 : pattern;
  job->namePattern = job->namePart;
  job->pathPattern = pathPatternOf(pattern);
  job->wildMode = hasWildcards(job->namePart.c_str());
  if (!job->wildMode) {
    job->namePattern += "*";
    job->pathPattern += "*";
  }
  if (wildOnly == 1) job->wildMode = 1;
  job->ignoreCase = ignoreCase;
  job->literal = literalOf(job->namePart.c_str(), ignoreCase != 0);
  job->relative = relative == 1;
  if (job->relative) {
    const char* fileSlash = std::strrchr(treeFile, '/');
    job->relativePrefix = fileSlash ? std::string(treeFile, fileSlash - treeFile + 1) : std::string();
  }
}

// matchTreeFile and matchOptionalTreeFile: with `silent` 1 a file that cannot be opened or read is
// passed over without a message.
void matchLinesOf(const char* pattern, const char* treeFile, int ignoreCase, nameset* perfect, nameset* wild,
                  const nameset* banned, const nameset* filters, int relative, int wildOnly, int silent) {
  MatchJob job;
  prepareJob(&job, pattern, treeFile, ignoreCase, relative, wildOnly);
  job.perfect.list = perfect;
  job.perfect.indexed = 0;
  job.wild.list = wild;
  job.wild.indexed = 0;
  job.banned = banned;
  job.filters = filters;
  int read = forEachLineOfFile(treeFile, takeLine, &job);
  if (silent != 1) reportReadFailure(treeFile, read);
}

}  // namespace

void matchTreeFile(const char* pattern, const char* treeFile, int ignoreCase, nameset* perfect,
                   nameset* wild, const nameset* banned, const nameset* filters, int relative,
                   int wildOnly) {
  matchLinesOf(pattern, treeFile, ignoreCase, perfect, wild, banned, filters, relative, wildOnly, 0);
}

void matchOptionalTreeFile(const char* pattern, const char* treeFile, int ignoreCase, nameset* perfect,
                           nameset* wild, const nameset* banned, const nameset* filters, int relative,
                           int wildOnly) {
  matchLinesOf(pattern, treeFile, ignoreCase, perfect, wild, banned, filters, relative, wildOnly, 1);
}

int isInNamesetNoCase(const char* name, const nameset* set) {
  if (!name || !set) return 0;
  for (int i = 0; i < set->size; i++)
    if (sameDirectory(name, set->array[i])) return 1;
  return 0;
}

int failsFilter(const char* path, const nameset* filters) {
  if (!filters || filters->size == 0) return 0;
  for (int i = 0; i < filters->size; i++)
    if (filters->array[i] && matchPattern(path, filters->array[i], 1)) return 0;
  return 1;
}

int nextMatchAfterCwd(nameset* list, const int* keepDrive) {
  if (!list) return 0;
  sortNameset(list);
  char cwd[kPathBufferSize];
  // An unreadable current directory stays empty: normalising would turn it into the root.
  if (zib_getcwd(cwd, kPathBufferSize) && cwd[0] != '\0') {
    zib_fixpath(cwd, kPathBufferSize);
    stripDrivePrefix(cwd, keepDrive);
  } else {
    cwd[0] = '\0';
  }
  int found = indexOfTextInNameset(cwd, list);
  if (found < 0) return 1;
  // The same directory can be listed more than once: the next different one is taken, wrapping.
  for (int step = 1; step < list->size; step++) {
    int next = (found + step) % list->size;
    if (!list->array[next] || std::strcmp(list->array[next], cwd) != 0) return next + 1;
  }
  return 1;
}

}  // namespace zib
