// The path normaliser.
#include "paths/fixpath.h"

#include <cstdio>
#include <cstring>

#include "containers/i18n.h"
#include "containers/text.h"
#include "paths/matcher.h"
#include "paths/path_rules.h"

namespace zib {
namespace {

// The result being built: `count` characters in `out`, which takes at most `room` of them.
struct Output {
  char* out;
  int count;
  int room;
};

int put(Output* o, const char* chars, int n) {
  if (o->count + n > o->room) return 0;
  std::memcpy(o->out + o->count, chars, n);
  o->count += n;
  return 1;
}

// The drive and the leading "/" or "./". Returns 0 when the path is to stay as it is (only "." after an
// optional drive, or no room for the prefix); `*in` moves past what was taken.
int takePrefix(const char** in, Output* o, int* hasDrive) {
  const char* p = *in;
  *hasDrive = hasDrivePrefix(p);
  if (*hasDrive) {
    char drive[2] = {static_cast<char>(foldAscii(static_cast<unsigned char>(p[0]))), ':'};
    if (!put(o, drive, 2)) return 0;
    p += 2;
  }
  if (isDirSeparator(p[0])) {
    if (!put(o, "/", 1)) return 0;
    p++;
  } else if (p[0] == '.' && p[1] == '\0') {
    return 0;
  } else if (p[0] == '.' && isDirSeparator(p[1])) {
    if (!put(o, "./", 2)) return 0;
    p += 2;
  }
  *in = p;
  return 1;
}

// The components after the prefix, joined by single '/'. A component that would not fit is dropped with
// everything after it when `mayCut` (the input is longer than its buffer holds); returns 0 when the path
// is to stay as it is instead: the input fits but its result does not, or nothing would be left of it.
int takeComponents(const char* p, Output* o, int mayCut) {
  const int prefix = o->count;
  while (*p && o->count < o->room) {
    if (isDirSeparator(*p) || (p[0] == '.' && (isDirSeparator(p[1]) || p[1] == '\0'))) {
      p++;
      continue;
    }
    const char* end = p;
    while (*end && !isDirSeparator(*end)) end++;
    int joined = o->count > 0 && o->out[o->count - 1] != '/';
    if (o->count + joined + (end - p) > o->room) return mayCut && o->count > prefix;
    if (joined) put(o, "/", 1);
    put(o, p, static_cast<int>(end - p));
    p = end;
  }
  return 1;
}

// Builds the normal form of `path` in `o`; 0 when `path` is to stay as it is.
int normalise(const char* path, Output* o) {
  int mayCut = std::strlen(path) > static_cast<std::size_t>(o->room);
  int hasDrive = 0;
  if (!takePrefix(&path, o, &hasDrive) || !takeComponents(path, o, mayCut)) return 0;
  if ((hasDrive && o->count == 2) || o->count == 0) {
    if (!put(o, "/", 1)) return 0;
  }
  o->out[o->count] = '\0';
  return 1;
}

}  // namespace

void zib_fixpath(char* path, int size) {
  if (!path || size < 1) return;
  char* work = static_cast<char*>(allocator().allocate(size));
  if (!work) {
    std::fputs(_("Zib: malloc error in zib_fixpath()\n"), stderr);
    return;
  }
  Output o{work, 0, size - 1};
  if (normalise(path, &o)) std::memcpy(path, work, o.count + 1);
  allocator().release(work);
}

int isDirSeparator(int c) { return c == '/' || (c == '\\' && pathRules().backslashSeparates); }

}  // namespace zib
