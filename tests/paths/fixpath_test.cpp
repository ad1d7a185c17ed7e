// The path normaliser under the Linux rules and under the DOS rules, with small buffer sizes.
#include "paths/fixpath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "containers/text.h"
#include "support/fixture.h"

using namespace zib;

namespace {

struct FixCase {
  const char* input;
  const char* expected;
};

std::string fixed(const std::string& input, int size = 1028) {
  std::vector<char> buf(std::max<std::size_t>(input.size() + 1, static_cast<std::size_t>(size)), '\0');
  std::memcpy(buf.data(), input.c_str(), input.size() + 1);
  zib::zib_fixpath(buf.data(), size);
  return buf.data();
}

void expectTable(const std::vector<FixCase>& rows) {
  for (const FixCase& row : rows) {
    SCOPED_TRACE(std::string("input: ") + row.input);
    EXPECT_EQ(fixed(row.input), row.expected);
    // Stored paths are normalised again when they are loaded: the form must be stable.
    EXPECT_EQ(fixed(row.expected), row.expected);
  }
}

const std::vector<FixCase> kDosRows = {
    // empty, dots and leading "./"
    {"", "/"},
    {".", "."},
    {"./", "./"},
    {".\\", "./"},
    {"./.", "./"},
    {"./a/./b", "./a/b"},
    {".//a", "./a"},
    // ".." and other dot names are ordinary components
    {"..", ".."},
    {"../x", "../x"},
    {"a/../b", "a/../b"},
    {"a/b/../c/.", "a/b/../c"},
    {".a", ".a"},
    {"...", "..."},
    // separators
    {"a", "a"},
    {"a/", "a"},
    {"a/.", "a"},
    {"a//b", "a/b"},
    {"a\\b", "a/b"},
    {"/", "/"},
    {"//", "/"},
    {"\\", "/"},
    {"///a//b//", "/a/b"},
    {"//users", "/users"},
    {"/.", "/"},
    {"/..", "/.."},
    // drives
    {"x:", "x:/"},
    {"X:", "x:/"},
    {"x:.", "x:."},
    {"C:.", "C:."},
    {"x:/", "x:/"},
    {"X:\\", "x:/"},
    {"c:\\.", "c:/"},
    {"c:/./", "c:/"},
    {"x:a", "x:/a"},
    {"x:..", "x:/.."},
    {"x:./a", "x:./a"},
    {"x:.\\", "x:./"},
    {"x:.a", "x:/.a"},
    {"C:foo\\bar", "c:/foo/bar"},
    {"C:\\Foo\\\\bar\\", "c:/Foo/bar"},
    {"a:b:c", "a:/b:c"},
    {"1:a", "1:a"},
    {":a", ":a"},
};

TEST(FixpathTest, DosRulesTable) {
  DosRulesScope dos;
  expectTable(kDosRows);
}

TEST(FixpathTest, LinuxRulesTable) {
  expectTable({
      // the same dots and separators as under DOS
      {"", "/"},
      {".", "."},
      {"./", "./"},
      {"./.", "./"},
      {"./a/./b", "./a/b"},
      {".//a", "./a"},
      {"../x", "../x"},
      {"a/b/../c/.", "a/b/../c"},
      {"///a//b//", "/a/b"},
      {"/..", "/.."},
      // a backslash is part of a name
      {".\\", ".\\"},
      {"a\\b", "a\\b"},
      {"\\", "\\"},
      {"a\\/b\\\\/", "a\\/b\\\\"},
      {"c:\\.", "c:\\."},
      {"C:\\Foo\\\\bar\\", "C:\\Foo\\\\bar\\"},
      // no drives: "x:" is a name, its case stays
      {"x:", "x:"},
      {"X:", "X:"},
      {"x:a", "x:a"},
      {"x:/", "x:"},
      {"c:/./", "c:"},
      {"C:foo/Bar", "C:foo/Bar"},
      {"a:b:c", "a:b:c"},
      // blanks and UTF-8 stay as they are
      {"/home/u/My Docs//", "/home/u/My Docs"},
      {"/tmp/\xc3\xbc//./x/", "/tmp/\xc3\xbc/x"},
  });
}

struct SizeCase {
  const char* input;
  int size;
  const char* expected;
};

// The bytes from `size` on must be exactly as before the call.
void expectSizes(const std::vector<SizeCase>& rows) {
  for (const SizeCase& row : rows) {
    SCOPED_TRACE(std::string("input: ") + row.input + " size " + std::to_string(row.size));
    std::vector<char> buf(64, 'Z');
    std::memcpy(buf.data(), row.input, std::strlen(row.input) + 1);
    std::vector<char> before = buf;
    zib::zib_fixpath(buf.data(), row.size);
    EXPECT_STREQ(buf.data(), row.expected);
    EXPECT_TRUE(std::equal(buf.begin() + row.size, buf.end(), before.begin() + row.size));
  }
}

TEST(FixpathTest, SmallSizesDos) {
  DosRulesScope dos;
  expectSizes({
      // no further component once the result holds size - 1 characters
      {"ab/cd/ef", 6, "ab/cd"},
      {"abcde/f", 6, "abcde"},
      {"a/b/c/d/e/f", 6, "a/b/c"},
      // a component that would not fit is dropped with the rest
      {"ab/cdefg", 6, "ab"},
      // the '/' after a drive that does not fit a path that fits its buffer: unchanged, also where a
      // shorter result would fit (it would name another directory)
      {"x:abc", 6, "x:abc"},
      {"x:abc", 7, "x:/abc"},
      {"x:ab/cd", 8, "x:ab/cd"},
      {"x:ab//cd", 9, "x:/ab/cd"},
      // a text longer than its buffer after a drive is cut like any other
      {"x:ab/cdef", 8, "x:/ab"},
      {"x:", 3, "x:"},
      {"x:", 4, "x:/"},
      {"X:\\a", 5, "x:/a"},
      // the empty path needs two bytes for "/"
      {"", 1, ""},
      {"", 2, "/"},
      // nothing would be left of the name: unchanged
      {"abcdefgh", 6, "abcdefgh"},
  });
}

TEST(FixpathTest, SmallSizesLinux) {
  expectSizes({
      {"ab/cd/ef", 6, "ab/cd"},
      {"abcde/f", 6, "abcde"},
      {"/ab//cd/", 6, "/ab"},
      {"/ab//cd/", 7, "/ab/cd"},
      {"x:abc", 6, "x:abc"},
      {"", 1, ""},
      {"", 2, "/"},
  });
}

int failingAllocations = 0;
void* failingAllocate(std::size_t) {
  failingAllocations++;
  return nullptr;
}

TEST(FixpathTest, NoWorkBufferLeavesPathAndReports) {
  zib::Allocator saved = zib::allocator();
  zib::allocator().allocate = failingAllocate;
  char path[32] = "a//b/";
  testing::internal::CaptureStderr();
  zib::zib_fixpath(path, sizeof path);
  std::string err = testing::internal::GetCapturedStderr();
  zib::allocator() = saved;
  EXPECT_EQ(failingAllocations, 1);
  EXPECT_STREQ(path, "a//b/");
  EXPECT_EQ(err, "Zib: malloc error in zib_fixpath()\n");
}

TEST(FixpathTest, NullPathAndZeroSizeTouchNothing) {
  zib::zib_fixpath(nullptr, 1028);
  char path[8] = "a//b";
  zib::zib_fixpath(path, 0);
  EXPECT_STREQ(path, "a//b");
}

struct SeparatorCase {
  int c;
  int linux;
  int dos;
};

TEST(FixpathTest, IsDirSeparator) {
  const std::vector<SeparatorCase> rows = {
      {'/', 1, 1}, {'\\', 0, 1}, {':', 0, 0}, {'a', 0, 0}, {'\0', 0, 0}, {0xff, 0, 0},
  };
  expectUnderBothRules(
      rows, [](const SeparatorCase& row) { return "character " + std::to_string(row.c); },
      [](const SeparatorCase& row) { return zib::isDirSeparator(row.c); });
}

}  // namespace
