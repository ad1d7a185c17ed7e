#pragma once
// The query of the locale's character set that the version report prints. The program's own function,
// inside namespace zib, so that the C library's nl_langinfo (used by curses and libintl) stays theirs.

namespace zib {

// The one item this query knows.
constexpr int CODESET = 1;

// For CODESET: the text after the last '.' of the LC_CTYPE locale's name (en_US.UTF-8 gives "UTF-8"),
// or "US-ASCII" when the name has no '.'; any other item gives "US-ASCII". The text is owned by this
// module and stays valid until the next call. Never fails.
const char* nl_langinfo(int item);

}  // namespace zib
