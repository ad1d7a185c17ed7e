#pragma once
// Lists and stacks made from literals for the chooser tests, and the locale they run in.
#include <clocale>
#include <string>
#include <vector>

#include "containers/nameset.h"
#include "containers/text.h"
#include "containers/zib_stack.h"

namespace zib {

// A new list owning copies of `entries`; release with freeNameset(n, 1).
inline nameset* namesetOf(const std::vector<std::string>& entries) {
  nameset* n = namesetNew();
  for (const std::string& entry : entries) addToNamesetArray(textNew(entry.c_str()), n);
  return n;
}

inline std::vector<std::string> entriesOf(const nameset* n) {
  std::vector<std::string> entries;
  for (int i = 0; i < n->size; ++i) entries.emplace_back(n->array[i]);
  return entries;
}

// A new stack of room `maxsize` owning copies of `entries` in slots 0, 1, ...; release with
// freeZibStack(s, 1).
inline ZibStack* stackOf(int maxsize, const std::vector<std::string>& entries, int lastadded,
                         int current) {
  ZibStack* stack = ZibStackNew(maxsize);
  for (const std::string& entry : entries) addToZibStackDir(textNew(entry.c_str()), stack);
  stack->lastadded = lastadded;
  stack->current = current;
  return stack;
}

// Puts LC_ALL (or only LC_CTYPE) to `name` for one test and back to "C" after it.
struct LocaleScope {
  explicit LocaleScope(const char* name, int category = LC_ALL) { std::setlocale(category, name); }
  ~LocaleScope() { std::setlocale(LC_ALL, "C"); }
};

}  // namespace zib
