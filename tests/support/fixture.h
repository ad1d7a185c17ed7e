#pragma once
// What the tests share: a temporary directory, reading and writing whole files, the switch to the
// simulated DOS drives, lists and stacks made from literals and read back as strings, and a child
// process to run code in.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <array>
#include <clocale>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "containers/nameset.h"
#include "containers/text.h"
#include "containers/zib_stack.h"
#include "support/simulated_drives.h"

namespace zib {

// Tests read what the code under test prints through GoogleTest's capture of the standard streams.
using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;

// Puts LC_ALL (or only LC_CTYPE) to `name` for one test and back to "C" after it.
struct LocaleScope {
  explicit LocaleScope(const char* name, int category = LC_ALL) { std::setlocale(category, name); }
  ~LocaleScope() { std::setlocale(LC_ALL, "C"); }
};

// A fresh directory under the system's temporary directory (TMPDIR), by its real path so that it
// compares with what getcwd reports. When the test ends the process's current directory is put back
// and the directory is removed with its content (links are removed, not followed).
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& root() const { return root_; }
  // The absolute path of `relative` inside the directory; the directory itself for "".
  std::string path(const std::string& relative) const {
    return relative.empty() ? root_ : root_ + "/" + relative;
  }

  // Makes the directory `relative` and every missing directory above it.
  void dirs(const std::string& relative) const;
  // Writes the file `relative` with `content`.
  void file(const std::string& relative, const std::string& content) const;
  // Makes `relative` a symbolic link to `target`.
  void link(const std::string& target, const std::string& relative) const;
  // Makes the directory `relative` the current directory.
  void enter(const std::string& relative) const;

 private:
  std::string root_;
  int savedCwd_ = -1;
};

// Makes the directory `path`, which must not exist yet.
void makeDir(const std::string& path);
// Makes `link` a symbolic link to `target`.
void makeLink(const std::string& target, const std::string& link);
// Writes `content` as the whole file `path`.
void writeFile(const std::string& path, const std::string& content);
// The content of the file `path`; a missing file reads as "".
std::string readFile(const std::string& path);
// What readFileOrMissing gives for a file that cannot be read.
constexpr const char* kMissingFile = "(missing)";
// The content of the file `path`, or kMissingFile when it cannot be read, so that a missing file
// cannot pass for an empty one.
std::string readFileOrMissing(const std::string& path);
// 1 when `path` names something, a dangling symbolic link included.
int pathExists(const std::string& path);
// The names in the directory `dir` but "." and "..", sorted; none when it cannot be read.
std::vector<std::string> namesIn(const std::string& dir);
// The lines of `content`, without their line feeds.
std::vector<std::string> linesOf(const std::string& content);

// The directories of a temporary directory that stand for the roots of A:, B:, C: and D:, relative to
// it. One directory may stand for several drives.
using DriveDirs = std::array<std::string, kSimulatedDrives>;
// The usual choice: the drives' roots are the directories a, b, c and d.
inline const DriveDirs kDriveDirs = {"a", "b", "c", "d"};
// The same, named after their drives, for tests whose tree holds directories a to d of its own.
inline const DriveDirs kDriveLetterDirs = {"driveA", "driveB", "driveC", "driveD"};

// Makes the directories `dirs` of `dir` where they are missing and switches to the DOS rules with them
// as the roots of A: to D: (C: current, the real current directory at C:'s root). Returns useDosRules's
// result: 0, or -1 with the Linux rules still in force. The test goes back with useLinuxRules.
int useDosDrives(const TempDir& dir, const DriveDirs& dirs = kDriveDirs);

// The DOS rules for a scope: drives A: to D: backed by the directories a to d of a temporary directory
// of its own. The Linux rules come back at the end.
class DosRulesScope {
 public:
  DosRulesScope() {
    if (useDosDrives(temp) != 0) ADD_FAILURE() << "cannot switch to the DOS rules";
  }
  ~DosRulesScope() { useLinuxRules(); }
  DosRulesScope(const DosRulesScope&) = delete;
  DosRulesScope& operator=(const DosRulesScope&) = delete;

  // The host path of `relative` on drive `letter` ('a' to 'd').
  std::string host(char letter, const std::string& relative) const {
    return temp.path(std::string(1, letter) + "/" + relative);
  }

  TempDir temp;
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

// How a null slot of a list or a stack reads in what contentsOf and entriesOf give.
constexpr const char* kNullSlot = "(null)";

// The texts of a stack's slots as a test writes them: literals (nullptr for a null slot) or strings.
struct Slots {
  Slots() = default;
  Slots(std::initializer_list<const char*> texts) : Slots(std::vector<const char*>(texts)) {}
  Slots(std::initializer_list<std::string> texts) : Slots(std::vector<std::string>(texts)) {}
  Slots(const std::vector<const char*>& texts);
  Slots(const std::vector<std::string>& texts);

  std::vector<std::optional<std::string>> texts;  // no value for a null slot
};

// The slots of a record's array of texts, kNullSlot for a null slot, read through its own operations.
template <typename Record>
std::vector<std::string> slotTexts(const Record* r, int (*size)(const Record*),
                                   text (*element)(int, const Record*)) {
  std::vector<std::string> slots;
  for (int i = 0; i < size(r); ++i) {
    text t = element(i, r);
    slots.push_back(t ? t : kNullSlot);
  }
  return slots;
}

// A new list owning copies of `entries`; release with freeNameset(n, 1).
nameset* namesetOf(const std::vector<std::string>& entries);
// The slots of `list`, kNullSlot for a null one.
inline std::vector<std::string> contentsOf(const nameset* list) {
  return slotTexts(list, getSizeOfNamesetArray, elementAtNamesetArray);
}
// A new stack of room `maxsize` owning copies of `entries` in slots 0, 1, ..., with the given
// lastadded and current; release with freeZibStack(s, 1).
ZibStack* stackOf(int maxsize, const Slots& entries, int lastadded, int current);
// The slots of `stack`, kNullSlot for a null one.
inline std::vector<std::string> entriesOf(const ZibStack* stack) {
  return slotTexts(stack, getSizeOfZibStackDir, elementAtZibStackDir);
}

// Stands in for a full disk in a child process: a write that would make a file larger than `bytes`
// fails with EFBIG (instead of the process being killed by SIGXFSZ).
void limitFileSize(rlim_t bytes);

// Runs `body` in a child process and returns its exit status (-1 when it did not exit normally).
// With `unprivileged` the child first becomes the user and group 65534 (needs root). A non-empty
// `output` names the file that receives the child's standard output and standard error.
int runInChild(const std::function<void()>& body, int unprivileged = 0, const std::string& output = "");

}  // namespace zib
