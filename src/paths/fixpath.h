#pragma once
// The path normaliser: every path the program stores, compares or matches is first brought into one form.

namespace zib {

// Normalises the path in `path` (a buffer of `size` bytes) in place: '/' separators, a lower-case drive
// letter, doubled separators and "." components dropped (".." stays an ordinary component), a '/' after
// a drive's colon when a name or nothing follows, no trailing separator except in a root or a leading
// "./", the empty path becomes "/". A path that is only "." after an optional drive is left as it is.
// Backslashes and drives count only where the path rules say so (paths/path_rules.h).
// Never writes past `size` bytes. A path that fits its buffer but whose result would not (the '/' added
// after a drive to a path of `size` - 1 characters, the empty path with `size` 1) is left unchanged, so
// it still names the same directory. A longer text is cut at a component boundary: once the result
// holds `size` - 1 characters no further component is taken, and a component that would not fit is
// dropped with the rest (the path stays as it is when nothing would be left). A null `path` or a `size`
// below 1 does nothing. When the work buffer cannot be had, "Zib: malloc error in zib_fixpath()\n" goes
// to standard error and the path stays.
void zib_fixpath(char* path, int size);

// 1 when `c` separates path components under the path rules ('/', and '\' under the DOS rules), else 0.
int isDirSeparator(int c);

}  // namespace zib
