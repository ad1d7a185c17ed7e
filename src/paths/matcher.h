#pragma once
// The one wildcard matcher: '*', '?', bracketed sets with ranges and negation ("[a-c]", "[!x]",
// "[^x]"), and '\' as the escape character. '*' and '?' match '/' like any other character.
// Case folding, when asked for, is ASCII only ('A'..'Z' onto 'a'..'z') and does not follow the locale.

namespace zib {

// 1 when the whole of `string` matches `pattern`, else 0 (also when either is null); `ignoreCase`
// non-zero folds both sides.
// Note the order: text first, pattern second.
int matchPattern(const char* string, const char* pattern, int ignoreCase);

// The worker behind matchPattern: 1 match, 0 no match, 2 give up (a star found no position at which the
// rest of the pattern matches; every enclosing star stops at once). Offered for tests.
int recmatch(const char* pattern, const char* string, int ignoreCase);

// 1 when `s` holds a '?', '*' or '[' that no backslash escapes, else 0 (also for null).
int hasWildcards(const char* s);

// `c` with 'A'..'Z' mapped onto 'a'..'z' and every other value unchanged.
int foldAscii(int c);

}  // namespace zib
