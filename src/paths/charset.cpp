// The query of the locale's character set, taken from the name of the LC_CTYPE locale.
#include "paths/charset.h"

#include <clocale>
#include <cstdlib>
#include <cstring>

namespace zib {
namespace {

constexpr const char* kNoCharset = "US-ASCII";

// The copy of the locale name from the last call, cut down to its character set; owned here.
char* keptName = nullptr;

}  // namespace

const char* nl_langinfo(int item) {
  if (item != CODESET) return kNoCharset;
  const char* name = std::setlocale(LC_CTYPE, nullptr);
  if (name) {
    std::size_t length = std::strlen(name);
    char* copy = static_cast<char*>(std::malloc(length + 1));
    if (copy) {
      std::memcpy(copy, name, length + 1);
      std::free(keptName);
      keptName = copy;
    }
  }
  if (!keptName) return kNoCharset;
  char* dot = std::strrchr(keptName, '.');
  if (!dot) return kNoCharset;
  std::memmove(keptName, dot + 1, std::strlen(dot + 1) + 1);
  return keptName;
}

}  // namespace zib
