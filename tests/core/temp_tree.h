#pragma once
// A temporary directory tree for the tests of the directory database: made under mkdtemp, entered
// and left by the tests, removed (without following links) when the fixture ends.
#include <fcntl.h>
#include <ftw.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <grp.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "containers/nameset.h"
#include "containers/text.h"

namespace zib {

// The tests of the directory database read what the code under test prints through GoogleTest's
// capture of the standard streams; these names serve every test that includes this header.
using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;

class TempTree {
 public:
  TempTree() {
    char cwd[4096];
    saved_ = getcwd(cwd, sizeof cwd) ? cwd : "/";
    char name[] = "/tmp/zib-db-XXXXXX";
    if (mkdtemp(name) == nullptr) ADD_FAILURE() << "mkdtemp: " << std::strerror(errno);
    // The real path, so that it compares with what getcwd reports.
    char real[4096];
    root_ = realpath(name, real) ? real : name;
  }
  ~TempTree() {
    if (chdir(saved_.c_str()) != 0) ADD_FAILURE() << "chdir back: " << std::strerror(errno);
    nftw(root_.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
  }
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  const std::string& root() const { return root_; }
  std::string path(const std::string& relative) const {
    return relative.empty() ? root_ : root_ + "/" + relative;
  }

  // Makes the directory `relative` and every missing directory above it.
  void dirs(const std::string& relative) const {
    std::string done = root_;
    std::size_t start = 0;
    while (start <= relative.size()) {
      std::size_t end = relative.find('/', start);
      if (end == std::string::npos) end = relative.size();
      done += "/" + relative.substr(start, end - start);
      mkdir(done.c_str(), 0755);
      start = end + 1;
    }
  }
  void file(const std::string& relative, const std::string& content) const {
    writeFile(path(relative), content);
  }
  void link(const std::string& target, const std::string& relative) const {
    if (symlink(target.c_str(), path(relative).c_str()) != 0) {
      ADD_FAILURE() << "symlink " << relative << ": " << std::strerror(errno);
    }
  }
  void enter(const std::string& relative) const {
    if (chdir(path(relative).c_str()) != 0) ADD_FAILURE() << "chdir " << relative;
  }

  static void writeFile(const std::string& name, const std::string& content) {
    FILE* f = std::fopen(name.c_str(), "w");
    ASSERT_NE(f, nullptr) << name;
    std::fwrite(content.data(), 1, content.size(), f);
    std::fclose(f);
  }
  static std::string readFile(const std::string& name) {
    FILE* f = std::fopen(name.c_str(), "r");
    if (f == nullptr) return "(missing)";
    std::string content;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) content.append(buffer, n);
    std::fclose(f);
    return content;
  }
  static int exists(const std::string& name) {
    struct stat st;
    return lstat(name.c_str(), &st) == 0;
  }

 private:
  static int removeEntry(const char* name, const struct stat*, int type, struct FTW*) {
    if (type == FTW_DP) {
      rmdir(name);
    } else {
      unlink(name);
    }
    return 0;
  }
  std::string saved_;
  std::string root_;
};

// The lines of a file's content, without their line feeds.
// Stands in for a full disk in a child process: a write that would make a file larger than `bytes`
// fails with EFBIG (instead of the process being killed by SIGXFSZ).
inline void limitFileSize(rlim_t bytes) {
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{bytes, bytes};
  setrlimit(RLIMIT_FSIZE, &limit);
}

inline std::vector<std::string> linesOf(const std::string& content) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < content.size()) {
    std::size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    lines.push_back(content.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

inline std::vector<std::string> contentsOf(const nameset* list) {
  std::vector<std::string> contents;
  for (int i = 0; i < getSizeOfNamesetArray(list); ++i) {
    contents.push_back(elementAtNamesetArray(i, list) ? elementAtNamesetArray(i, list) : "(null)");
  }
  return contents;
}

inline nameset* namesetOf(const std::vector<std::string>& items) {
  nameset* list = namesetNew();
  for (const std::string& item : items) addToNamesetArray(textNew(item.c_str()), list);
  return list;
}

// Runs `body` in a child process and returns its exit status (-1 when it did not exit normally).
// With `unprivileged` the child first becomes the user and group 65534 (needs root). A non-empty
// `output` names the file that receives the child's standard output and standard error.
inline int runInChild(const std::function<void()>& body, int unprivileged = 0,
                      const std::string& output = "") {
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    if (!output.empty()) {
      int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0 || dup2(fd, 1) < 0 || dup2(fd, 2) < 0) _exit(98);
    }
    if (unprivileged && (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 ||
                         setresuid(65534, 65534, 65534) != 0)) {
      _exit(99);
    }
    body();
    std::fflush(nullptr);
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace zib
