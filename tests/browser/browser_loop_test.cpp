// The browser loop on a real terminal when its pads cannot be made: at the start and after a resize it
// gives the terminal back, says so on standard error, prints no newline and returns null. The browser
// runs in a child whose controlling terminal is a pseudo-terminal; the pads come from a pad maker that
// fails after a given number of pads.
#include "browser/browser_loop.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "chooser/terminal.h"
#include "support/fixture.h"
#include "tree_fixture.h"

namespace zib {
namespace {

int padsLeft = 0;

WINDOW* failingPadMaker(int rows, int columns) {
  if (padsLeft <= 0) return nullptr;
  --padsLeft;
  return newpad(rows, columns);
}

// A child that runs browseTree on the slave side of a fresh pseudo-terminal of 24 by 80, with its
// standard output and error in files, and the parent's means to watch and resize it.
class BrowserChild {
 public:
  explicit BrowserChild(int pads) {
    winsize size{24, 80, 0, 0};
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) return;
    pid_ = fork();
    if (pid_ == 0) runChild(pads);
  }
  BrowserChild(const BrowserChild&) = delete;
  BrowserChild& operator=(const BrowserChild&) = delete;
  ~BrowserChild() {
    if (pid_ > 0 && status_ < 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
  }

  bool started() const { return pid_ > 0; }

  // Reads what the child draws until `text` has appeared in it (10 s at most); true when it has.
  bool waitForScreen(const std::string& text) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (drawn_.find(text) == std::string::npos) {
      if (ended() || std::chrono::steady_clock::now() > deadline) return false;
      readSome();
    }
    return true;
  }

  // Gives the terminal a new size; the kernel tells the child with SIGWINCH.
  void resize(unsigned short rows, unsigned short columns) {
    winsize size{rows, columns, 0, 0};
    ioctl(master_, TIOCSWINSZ, &size);
  }

  // Waits (10 s at most, reading what it draws meanwhile) for the child to end; its exit status, or
  // -1 when it did not end in time.
  int finish() {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!ended() && std::chrono::steady_clock::now() < deadline) readSome();
    return status_;
  }

  std::string out() const { return readFile(dir_.path("out")); }
  std::string err() const { return readFile(dir_.path("err")); }

  // 1 when the terminal is back in its ordinary mode (lines and echo), as endwin leaves it.
  int terminalGivenBack() const {
    termios modes{};
    tcgetattr(slave_, &modes);
    return (modes.c_lflag & ICANON) != 0 && (modes.c_lflag & ECHO) != 0;
  }

 private:
  // In the child: the pseudo-terminal becomes the controlling terminal and standard input, the pads
  // fail after `pads`, and the exit status says whether browseTree returned null (0) or not (1).
  [[noreturn]] void runChild(int pads) {
    setsid();
    ioctl(slave_, TIOCSCTTY, 0);
    dup2(slave_, STDIN_FILENO);
    int out = open(dir_.path("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = open(dir_.path("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    close(master_);
    setenv("TERM", "xterm", 1);
    unsetenv("LINES");
    unsetenv("COLUMNS");
    padsLeft = pads;
    padMaker = failingPadMaker;
    TestTree tree(kExamplePaths);
    int keepDrive = 0;
    text result = browseTree(tree.root(), &keepDrive, 1, 1);
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(result == nullptr ? 0 : 1);
  }

  // True once the child has ended; its exit status is then in status_.
  bool ended() {
    int status = 0;
    if (status_ < 0 && waitpid(pid_, &status, WNOHANG) == pid_) {
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return status_ >= 0;
  }

  // Reads what the child wrote to the terminal within 100 ms, so that it never waits for the reader.
  void readSome() {
    pollfd ready{master_, POLLIN, 0};
    if (poll(&ready, 1, 100) <= 0) return;
    char buffer[4096];
    ssize_t got = read(master_, buffer, sizeof buffer);
    if (got > 0) drawn_.append(buffer, static_cast<size_t>(got));
  }

  TempDir dir_;
  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;
  int status_ = -1;
  std::string drawn_;
};

TEST(BrowserLoop, PadsThatCannotBeMadeEndTheBrowserWithTheMessage) {
  struct Case {
    const char* name;
    int pads;    // pads made before the next one fails
    int resize;  // 1: the failure comes with the pads of a new size
  } cases[] = {
      {"the tree pad at the start", 0, 0},
      {"the status pad at the start", 1, 0},
      {"the tree pad after a resize", 2, 1},
      {"the status pad after a resize", 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BrowserChild child(c.pads);
    ASSERT_TRUE(child.started());
    if (c.resize) {
      ASSERT_TRUE(child.waitForScreen("search forward"));
      child.resize(30, 100);
    }
    EXPECT_EQ(child.finish(), 0) << "browseTree gave a path, or the child did not end";
    EXPECT_EQ(child.err(), "Zib: error creating scroll window.\n");
    EXPECT_EQ(child.out(), "");
    EXPECT_EQ(child.terminalGivenBack(), 1);
  }
}

}  // namespace
}  // namespace zib
