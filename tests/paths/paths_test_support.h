#pragma once
// Shared by the path tests: a temporary directory per test, a scope that switches to the DOS rules
// with four simulated drives backed by temporary directories, and small file helpers.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "paths/path_rules.h"
#include "support/simulated_drives.h"

namespace {

// A fresh directory under the system's temporary directory, removed with its content (links are
// removed, not followed) when the test ends. The process's current directory is put back as well.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zib-paths-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    if (!made) ADD_FAILURE() << "mkdtemp failed";
    char real[PATH_MAX];
    path = realpath(pattern.c_str(), real) ? real : pattern;
    savedCwd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  ~TempDir() {
    if (savedCwd >= 0) {
      if (fchdir(savedCwd) != 0) ADD_FAILURE() << "cannot return to the saved directory";
      close(savedCwd);
    }
    std::error_code ignored;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The absolute path of `relative` inside the directory.
  std::string at(const std::string& relative) const { return path + "/" + relative; }

  std::string path;

 private:
  int savedCwd = -1;
};

inline void makeDir(const std::string& path) { ASSERT_EQ(mkdir(path.c_str(), 0755), 0) << path; }

inline void writeFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
  ASSERT_TRUE(out.good()) << path;
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

inline void makeLink(const std::string& target, const std::string& link) {
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0) << link;
}

// The DOS rules for the scope of one test: drives A: to D: backed by directories "a" to "d" of a
// temporary directory, C: current. The Linux rules come back at the end.
class DosRulesScope {
 public:
  DosRulesScope() {
    for (int i = 0; i < 4; i++) {
      roots[i] = temp.at(std::string(1, static_cast<char>('a' + i)));
      makeDir(roots[i]);
    }
    const char* list[4] = {roots[0].c_str(), roots[1].c_str(), roots[2].c_str(), roots[3].c_str()};
    if (zib::useDosRules(list) != 0) ADD_FAILURE() << "cannot switch to the DOS rules";
  }
  ~DosRulesScope() { zib::useLinuxRules(); }
  DosRulesScope(const DosRulesScope&) = delete;
  DosRulesScope& operator=(const DosRulesScope&) = delete;

  // The host path of `relative` on drive `letter` ('a' to 'd').
  std::string host(char letter, const std::string& relative) const {
    return roots[letter - 'a'] + "/" + relative;
  }

  TempDir temp;
  std::string roots[4];
};

// For every row: `value(row)` is row.linux under the Linux rules and row.dos under the DOS rules. Each
// row is traced with `label(row)`.
template <typename Row, typename Label, typename Value>
void expectUnderBothRules(const std::vector<Row>& rows, Label label, Value value) {
  for (const Row& row : rows) {
    SCOPED_TRACE(label(row));
    EXPECT_EQ(value(row), row.linux);
    DosRulesScope dos;
    EXPECT_EQ(value(row), row.dos);
  }
}

}  // namespace
