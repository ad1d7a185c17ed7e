// The character-set query: the text after the last '.' of the LC_CTYPE locale's name, and no clash with
// the C library's nl_langinfo.
#include "paths/charset.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/fixture.h"

using namespace zib;

namespace {

struct LocaleCase {
  const char* locale;
  const char* expected;
};

// Sets LC_CTYPE to each row's locale and checks the answer; puts the old locale back.
void expectLocales(const std::vector<LocaleCase>& rows) {
  std::string saved = std::setlocale(LC_CTYPE, nullptr);
  for (const LocaleCase& row : rows) {
    SCOPED_TRACE(row.locale);
    ASSERT_NE(std::setlocale(LC_CTYPE, row.locale), nullptr);
    EXPECT_STREQ(zib::nl_langinfo(zib::CODESET), row.expected);
    // asked again, the same answer
    EXPECT_STREQ(zib::nl_langinfo(zib::CODESET), row.expected);
  }
  std::setlocale(LC_CTYPE, saved.c_str());
}

TEST(CharsetTest, BuiltInLocales) {
  expectLocales({
      {"C", "US-ASCII"},
      {"POSIX", "US-ASCII"},
      {"C.UTF-8", "UTF-8"},
  });
}

// Locales made for the test under their own LOCPATH: a single-byte character set, and a name with two
// dots (the character set is the text after the last one).
TEST(CharsetTest, MadeLocales) {
  TempDir t;
  std::string made = t.path("de_DE.ISO-8859-1");
  std::string command = "localedef -i en_US -f ISO-8859-1 '" + made + "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) GTEST_SKIP() << "localedef cannot make a locale here";
  std::filesystem::copy(made, t.path("de_DE.ISO-8859-1@a.b"), std::filesystem::copy_options::recursive);
  setenv("LOCPATH", t.root().c_str(), 1);
  expectLocales({
      {"de_DE.ISO-8859-1", "ISO-8859-1"},
      {"de_DE.ISO-8859-1@a.b", "b"},
  });
  unsetenv("LOCPATH");
}

TEST(CharsetTest, OtherItemsGiveAscii) {
  std::string saved = std::setlocale(LC_CTYPE, nullptr);
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  for (int item : {0, 2, 14, -1}) {
    SCOPED_TRACE("item " + std::to_string(item));
    EXPECT_STREQ(zib::nl_langinfo(item), "US-ASCII");
  }
  EXPECT_STREQ(zib::nl_langinfo(1), "UTF-8");
  std::setlocale(LC_CTYPE, saved.c_str());
}

// The symbols `binary` defines, demangled, one per line; empty when nm cannot read it.
std::vector<std::string> definedSymbols(const std::string& binary) {
  std::vector<std::string> symbols;
  std::string command = "nm -C --defined-only '" + binary + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return symbols;
  char line[4096];
  while (std::fgets(line, sizeof line, pipe)) symbols.emplace_back(line);
  pclose(pipe);
  return symbols;
}

int definesCNlLanginfo(const std::vector<std::string>& symbols) {
  for (const std::string& line : symbols)
    if (line.size() > 12 && line.compare(line.size() - 13, 13, " nl_langinfo\n") == 0) return 1;
  return 0;
}

int definesOwnNlLanginfo(const std::vector<std::string>& symbols) {
  for (const std::string& line : symbols)
    if (line.find(" zib::nl_langinfo(int)") != std::string::npos) return 1;
  return 0;
}

TEST(CharsetTest, NoGlobalNlLanginfoIsDefined) {
  char self[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  self[n] = '\0';
  std::vector<std::string> symbols = definedSymbols(self);
  if (symbols.empty()) GTEST_SKIP() << "nm is not available";
  EXPECT_TRUE(definesOwnNlLanginfo(symbols));
  EXPECT_FALSE(definesCNlLanginfo(symbols));
  // The program is built before the tests.
  SCOPED_TRACE(ZIB_BINARY);
  std::vector<std::string> programSymbols = definedSymbols(ZIB_BINARY);
  ASSERT_FALSE(programSymbols.empty()) << "the program has no symbols to read";
  EXPECT_TRUE(definesOwnNlLanginfo(programSymbols));
  EXPECT_FALSE(definesCNlLanginfo(programSymbols));
}

}  // namespace
