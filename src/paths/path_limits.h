#pragma once
// The path limit of the program. Every other size or length that depends on how long a path may be is
// derived from kPathBufferSize where it is used, so that the limit is set in this one place.

namespace zib {

// Size of a path buffer: a path of at most kMaxPathLength characters and the terminating NUL. Paths the
// program reads, composes and normalises are held in buffers of this size, and every line of a data file
// is read into one.
constexpr int kPathBufferSize = 1028;

// The longest path a path buffer holds. So it is also the longest line of a data file, and the longest
// word or composed name taken into a path buffer: a text that was accepted can be stored and normalised
// without being cut.
constexpr int kMaxPathLength = kPathBufferSize - 1;

}  // namespace zib
