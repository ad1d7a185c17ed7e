// The wildcard matcher: shell patterns over unsigned bytes, case folded only for ASCII letters.
#include "paths/matcher.h"

namespace zib {
namespace {

using Byte = unsigned char;

int sameByte(int a, int b, int ignoreCase) {
  return ignoreCase ? foldAscii(a) == foldAscii(b) : a == b;
}

// `set` points just past the '[' (and past a negation mark); `close` at the set's closing ']'.
// 1 when `c` is a member. A member directly followed by '-' is not compared by itself: it only starts
// the range that ends at the member after the '-'.
int setHolds(const Byte* set, const Byte* close, int c, int ignoreCase) {
  int escaped = *set == '-';
  int rangeStart = -1;
  for (const Byte* m = set; m < close; m++) {
    if (!escaped && *m == '\\') {
      escaped = 1;
      continue;
    }
    if (!escaped && *m == '-') {
      rangeStart = m[-1];
      continue;
    }
    if (m[1] != '-') {
      int low = rangeStart >= 0 ? rangeStart : *m;
      for (int v = low; v <= *m; v++)
        if (sameByte(v, c, ignoreCase)) return 1;
    }
    escaped = 0;
    rangeStart = -1;
  }
  return 0;
}

// The closing ']' of the set that starts at `set`, skipping escaped characters; null when the pattern
// ends first.
const Byte* closingBracket(const Byte* set) {
  for (const Byte* q = set; *q; q++) {
    if (*q == '\\') {
      if (!q[1]) return nullptr;
      q++;
      continue;
    }
    if (*q == ']') return q;
  }
  return nullptr;
}

// Matches the set whose '[' was just read against `c`; on success `*next` is the pattern after it.
int matchSet(const Byte* p, int c, int ignoreCase, const Byte** next) {
  int negated = *p == '!' || *p == '^';
  if (negated) p++;
  const Byte* close = closingBracket(p);
  if (!close) return 0;
  if (setHolds(p, close, c, ignoreCase) == negated) return 0;
  *next = close + 1;
  return 1;
}

// The pattern element that begins with `first` (any but a star and the end), `*p` just past `first`,
// against the string character `c`: 1 when it matches, with `*p` moved past the element, else 0.
int matchElement(int first, const Byte** p, int c, int ignoreCase) {
  switch (first) {
    case '?':
      return c != 0;
    case '[':
      return c != 0 && matchSet(*p, c, ignoreCase, p);
    case '\\':
      if (!**p) return 0;
      first = *(*p)++;
      [[fallthrough]];
    default:
      return sameByte(first, c, ignoreCase);
  }
}

// A star first takes no character, then one more each time the rest of the pattern fails, but never
// the whole string: the rest is not tried against an empty string. Only the star met last takes more:
// once it has run out, the stars before it could only lead to it again, so the match gives up (2).
// So one loop does the work of a recursion per star, and no number of stars can exhaust the stack.
int recmatchBytes(const Byte* p, const Byte* s, int ignoreCase) {
  const Byte* starRest = nullptr;  // the pattern after the star met last
  const Byte* starFrom = nullptr;  // where the string for that rest begins
  for (;;) {
    int c = *p++;
    if (c == '*') {
      if (!*p) return 1;
      if (!*s) return 2;
      starRest = p;
      starFrom = s;
      continue;
    }
    if (c == 0) {
      if (!*s) return 1;
    } else if (matchElement(c, &p, *s, ignoreCase)) {
      s++;
      continue;
    }
    // A mismatch: the star met last takes one more character, when there is one it may take.
    if (!starRest) return 0;
    if (!*++starFrom) return 2;
    p = starRest;
    s = starFrom;
  }
}

}  // namespace

int foldAscii(int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

int recmatch(const char* pattern, const char* string, int ignoreCase) {
  if (!pattern || !string) return 0;
  return recmatchBytes(reinterpret_cast<const Byte*>(pattern), reinterpret_cast<const Byte*>(string),
                       ignoreCase);
}

int matchPattern(const char* string, const char* pattern, int ignoreCase) {
  return recmatch(pattern, string, ignoreCase) == 1;
}

int hasWildcards(const char* s) {
  if (!s) return 0;
  for (; *s; s++) {
    if (*s == '\\') {
      if (s[1]) s++;
      continue;
    }
    if (*s == '?' || *s == '*' || *s == '[') return 1;
  }
  return 0;
}

}  // namespace zib
