#pragma once
// Shared by the container tests: a replaceable allocator that fails on demand or logs releases, the
// exact out-of-memory report as a death-test pattern, and capture of a dump into a string.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "containers/text.h"
#include "support/fixture.h"

namespace {

int allocationsLeft = 0;
std::set<void*> releasedBlocks;

void* limitedAllocate(std::size_t size) { return allocationsLeft-- > 0 ? std::malloc(size) : nullptr; }

void* limitedReallocate(void* block, std::size_t size) {
  return allocationsLeft-- > 0 ? std::realloc(block, size) : nullptr;
}

void loggedRelease(void* block) {
  releasedBlocks.insert(block);
  std::free(block);
}

// From now on `allowed` allocations or reallocations succeed and every later one fails.
inline void failAllocationsAfter(int allowed) {
  allocationsLeft = allowed;
  zib::allocator().allocate = limitedAllocate;
  zib::allocator().reallocate = limitedReallocate;
}

// Logs every block released while it lives, then puts the allocator back.
class ReleaseLog {
 public:
  ReleaseLog() : saved_(zib::allocator()) {
    releasedBlocks.clear();
    zib::allocator().release = loggedRelease;
  }
  ~ReleaseLog() { zib::allocator() = saved_; }
  ReleaseLog(const ReleaseLog&) = delete;
  ReleaseLog& operator=(const ReleaseLog&) = delete;

  static bool released(const void* block) { return releasedBlocks.count(const_cast<void*>(block)) == 1; }

 private:
  zib::Allocator saved_;
};

// The whole standard error of the report for `operation`: one BEL, then the two lines.
inline std::string reportPattern(const std::string& operation) {
  std::string escaped;
  for (char c : operation) {
    if (std::string("()[]{}.*+?|^$\\").find(c) != std::string::npos) escaped += '\\';
    escaped += c;
  }
  return "^\aZib: error in '" + escaped + "', no space left for allocation\nZib: Insufficient memory\n$";
}

// Runs `action` in a child with the C locale and expects the out-of-memory report for `operation` and
// exit status 1.
inline void expectOutOfMemory(const std::function<void()>& action, const std::string& operation) {
  EXPECT_EXIT(
      {
        std::setlocale(LC_ALL, "C");
        action();
      },
      ::testing::ExitedWithCode(1), reportPattern(operation));
}

// A change of a record's array of texts: the texts before (nullptr for a null slot), the change, which
// may store the fresh text t it is given, and the slots after.
template <typename Record>
struct ArrayChange {
  const char* name;
  std::vector<const char*> before;
  std::function<void(Record*, zib::text t)> change;
  std::vector<std::string> after;
};

// An action that must end the program with the out-of-memory report for `operation`.
struct OutOfMemoryCase {
  std::function<void()> action;
  const char* operation;
};

inline void expectOutOfMemoryRows(const std::vector<OutOfMemoryCase>& rows) {
  for (const OutOfMemoryCase& row : rows) {
    SCOPED_TRACE(row.operation);
    expectOutOfMemory(row.action, row.operation);
  }
}

// A death-test action: builds a record with `make`, lets `allowed` more allocations succeed, then runs
// `act` on the record.
template <typename Record>
std::function<void()> failingAfter(int allowed, std::function<Record*()> make,
                                   std::function<void(Record*)> act) {
  return [=] {
    Record* r = make();
    failAllocationsAfter(allowed);
    act(r);
  };
}

// Everything `write` sends to the stream it is given.
inline std::string captureStream(const std::function<void(FILE*)>& write) {
  char* buffer = nullptr;
  std::size_t length = 0;
  FILE* stream = open_memstream(&buffer, &length);
  write(stream);
  std::fclose(stream);
  std::string result(buffer, length);
  std::free(buffer);
  return result;
}

}  // namespace
