#pragma once
namespace zib {
// The int-valued 0/1 boolean of the container records.
using qarn_bool = int;
}  // namespace zib
