#pragma once
// The locale the chooser tests run in, beside what every test shares.
#include <clocale>

#include "support/fixture.h"

namespace zib {

// Puts LC_ALL (or only LC_CTYPE) to `name` for one test and back to "C" after it.
struct LocaleScope {
  explicit LocaleScope(const char* name, int category = LC_ALL) { std::setlocale(category, name); }
  ~LocaleScope() { std::setlocale(LC_ALL, "C"); }
};

}  // namespace zib
