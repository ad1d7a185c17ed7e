// What the tests share.
#include "support/fixture.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "containers/text.h"

namespace zib {

// Gives tests a throwaway directory tree, file helpers, builders for the program's containers and
// a way to run code in a forked child. A TempDir owns its directory from construction to
// destruction, and its members take names relative to that root. The file helpers report trouble
// as test failures, while the readers turn a file that cannot be opened into a value the test can
// compare. Code that changes process-wide state for good, such as limits or user ids, belongs in
// the child, whose exit status is its result.
TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zib-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp: " << std::strerror(errno);
  char real[PATH_MAX];
  root_ = realpath(pattern.c_str(), real) ? real : pattern;
  savedCwd_ = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// Leaves the directory before deleting it, since a test may have entered it. The owner's
// permissions on the root come back first, because a test may have taken them away and removal
// needs them. The error_code overloads keep a failed cleanup from throwing out of a destructor.
TempDir::~TempDir() {
  if (savedCwd_ >= 0) {
    if (fchdir(savedCwd_) != 0) ADD_FAILURE() << "cannot return to the saved directory";
    close(savedCwd_);
  }
  std::error_code ignored;
  std::filesystem::permissions(root_, std::filesystem::perms::owner_all, ignored);
  std::filesystem::remove_all(root_, ignored);
}

// Creates each missing level in turn: "a/b" makes root/a, then root/a/b. A level that already
// exists is passed over, so calls may share a prefix.
void TempDir::dirs(const std::string& relative) const {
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

void TempDir::file(const std::string& relative, const std::string& content) const {
  writeFile(path(relative), content);
}

void TempDir::link(const std::string& target, const std::string& relative) const {
  makeLink(target, path(relative));
}

void TempDir::enter(const std::string& relative) const {
  if (chdir(path(relative).c_str()) != 0)
    ADD_FAILURE() << "chdir " << relative << ": " << std::strerror(errno);
}

void makeDir(const std::string& path) { ASSERT_EQ(mkdir(path.c_str(), 0755), 0) << path; }

void makeLink(const std::string& target, const std::string& link) {
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0) << link << ": " << std::strerror(errno);
}

void writeFile(const std::string& path, const std::string& content) {
  FILE* f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr) << path;
  std::size_t written = std::fwrite(content.data(), 1, content.size(), f);
  // Buffered bytes may reach the file only here, so a full disk can show up first in this result.
  int closed = std::fclose(f);
  ASSERT_TRUE(written == content.size() && closed == 0) << path;
}

namespace {

// The content of the file `path`, or nothing when it cannot be opened.
std::optional<std::string> contentOf(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "r");
  if (f == nullptr) return std::nullopt;
  std::string content;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) content.append(buffer, n);
  std::fclose(f);
  return content;
}

}  // namespace

std::string readFile(const std::string& path) { return contentOf(path).value_or(""); }

std::string readFileOrMissing(const std::string& path) { return contentOf(path).value_or(kMissingFile); }

// lstat looks at the link itself, so a dangling link counts as existing.
int pathExists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

std::vector<std::string> namesIn(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code error;
  for (std::filesystem::directory_iterator e(dir, error), end; !error && e != end; e.increment(error))
    names.push_back(e->path().filename());
  // Directory order is unspecified; sorting lets tests compare with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

// A final newline adds no empty line, but blank lines inside are kept: "a\n\nb\n" gives "a", ""
// and "b".
std::vector<std::string> linesOf(const std::string& content) {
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

int useDosDrives(const TempDir& dir, const DriveDirs& dirs) {
  // Owns the strings that the table points into, so the pointers stay valid throughout the call
  // below.
  std::array<std::string, kSimulatedDrives> roots;
  const char* table[kSimulatedDrives];
  for (std::size_t i = 0; i < roots.size(); ++i) {
    dir.dirs(dirs[i]);
    roots[i] = dir.path(dirs[i]);
    table[i] = roots[i].c_str();
  }
  return useDosRules(table);
}

Slots::Slots(const std::vector<const char*>& texts) {
  for (const char* t : texts) this->texts.push_back(t ? std::optional<std::string>(t) : std::nullopt);
}

Slots::Slots(const std::vector<std::string>& texts) : texts(texts.begin(), texts.end()) {}

nameset* namesetOf(const std::vector<std::string>& entries) {
  nameset* list = namesetNew();
  for (const std::string& entry : entries) addToNamesetArray(textNew(entry.c_str()), list);
  return list;
}

ZibStack* stackOf(int maxsize, const Slots& entries, int lastadded, int current) {
  ZibStack* stack = ZibStackNew(maxsize);
  for (const std::optional<std::string>& entry : entries.texts)
    addToZibStackDir(entry ? textNew(entry->c_str()) : nullptr, stack);
  // Set after the entries, so the caller's values stand whatever adding left in these fields.
  stack->lastadded = lastadded;
  stack->current = current;
  return stack;
}

void limitFileSize(rlim_t bytes) {
  // With the signal ignored, a write past the limit fails with EFBIG instead of killing the
  // process.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{bytes, bytes};
  setrlimit(RLIMIT_FSIZE, &limit);
}

int runInChild(const std::function<void()>& body, int unprivileged, const std::string& output) {
  // Empties the stdio buffers before the fork, or the child would print its copy of pending output
  // again.
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    if (!output.empty()) {
      int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0 || dup2(fd, 1) < 0 || dup2(fd, 2) < 0) _exit(98);
    }
    // Groups go before the user id, because without root the process could no longer change them.
    // The output file is already open by then, so it may lie where the new user cannot write.
    if (unprivileged && (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 ||
                         setresuid(65534, 65534, 65534) != 0)) {
      _exit(99);
    }
    body();
    std::fflush(nullptr);
    // Skips destructors and exit handlers, so the child does not delete a TempDir that the parent
    // still uses.
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal gives -1, which no exit status can equal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace zib
