// The go script: its escaping proven by sourcing it in a real bash, its lines, the idle script and
// the writers' failures.
#include "core/go_script.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "containers/text.h"
#include "support/fixture.h"

namespace zib {
namespace {

// Checks the script that moves a shell to a chosen directory, both by its exact text and by its
// effect in bash. A path is turned into a shell word by escapeForShell, writeGoScript puts that
// word after cd without escaping it again, and sourceInBash reports where a shell lands after
// sourcing the file. The BASH environment variable decides the script's first line, so the tests
// that set it also unset it for those that follow. Failures that end the program are run in a
// child process.
std::string escaped(const std::string& path) {
  text t = escapeForShell(path.c_str());
  // Copies the characters, which must happen before freeText releases them.
  std::string result = t;
  freeText(t);
  return result;
}

// Runs `bash -c 'source SCRIPT; pwd -P'` in `cwd` with nothing in the environment but `locale`,
// and returns what it printed on standard output.
std::string sourceInBash(const std::string& script, const std::string& cwd, const std::string& locale) {
  int out[2];
  if (pipe(out) != 0) return "(pipe failed)";
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    // The exit status is not passed on, but a child that fails here or at execve prints nothing,
    // and empty output never equals a directory and a newline.
    if (chdir(cwd.c_str()) != 0) _exit(98);
    std::string lcAll = "LC_ALL=" + locale;
    // The script's path travels as $1, so it needs no escaping of its own. The semicolon runs pwd
    // even when sourcing fails, which then shows the starting directory.
    char* const argv[] = {const_cast<char*>("bash"), const_cast<char*>("-c"),
                          const_cast<char*>("source \"$1\" 2>/dev/null; pwd -P"), const_cast<char*>("bash"),
                          const_cast<char*>(script.c_str()), nullptr};
    // PATH lets a planted touch command be found, so that a name that breaks out does leave its
    // marker.
    char* const envp[] = {const_cast<char*>(lcAll.c_str()), const_cast<char*>("PATH=/usr/bin:/bin"), nullptr};
    execve("/bin/bash", argv, envp);
    _exit(97);
  }
  // While the parent holds the write end open, the read loop would never see the end of the
  // output.
  close(out[1]);
  std::string output;
  char buffer[4096];
  ssize_t n;
  while ((n = read(out[0], buffer, sizeof buffer)) > 0) output.append(buffer, n);
  close(out[0]);
  int status = 0;
  // Waiting comes after the pipe is drained, since a child blocked on a full pipe would not exit.
  waitpid(pid, &status, 0);
  return output;
}

// Directory names that hold each byte but '/' and NUL inside a name and, where it can be a name,
// alone; then names built to break out of the cd line.
std::vector<std::string> hostileNames() {
  std::vector<std::string> names;
  for (int b = 1; b < 256; b++) {
    if (b == '/') continue;
    names.push_back(std::string("a") + static_cast<char>(b) + "b");
    // A lone "." is left out because it names the tree itself, not a new directory.
    if (b != '.') names.push_back(std::string(1, static_cast<char>(b)));
  }
  const char* planted[] = {
      "my proj",        "\"quoted\"",     "'single'",         "$(touch marker)",  "`touch marker`",
      "{a,b}",          "-rf",            "-",                "x\ntouch marker",  "x\rtouch marker",
      "~",              "~root",          "a=~",              "#comment",         "!!",
      "$HOME",          "${PATH:0:1}",    "a;touch marker",   "a&&touch marker",  "a|touch marker",
      "$'\\n'",         "\\",             "\\\\n",            "*",                "[ab]",
      "a\tb",           " lead",          "trail ",           "..a",              "a..",
      "\xc3\xa9t\xc3\xa9", "\xff\xfe",    "\x01\x7f",         "$((1+1))",         "<(touch marker)",
      "a\\\ntouch marker", "\n",          "%s%n",             "'\"'\"'",          "!#$%&'()*+,-.:;<=>?@[]^_`{|}~",
  };
  for (const char* name : planted) names.push_back(name);
  return names;
}

// Sourcing the script of every hostile directory lands exactly there and runs nothing else.
TEST(GoScriptInBash, EveryByteLandsInItsDirectory) {
  TempDir tree;
  tree.dirs("start");
  std::string start = tree.path("start");
  std::string goFile = tree.path("zib.go");
  unsetenv("BASH");
  int changeDrive = 0;
  // The locale decides how bash groups bytes into characters: \xc3\xa9 is one character in UTF-8
  // and two in C, and \xff\xfe is not valid UTF-8 at all.
  for (const char* locale : {"C", "C.UTF-8"}) {
    for (const std::string& name : hostileNames()) {
      SCOPED_TRACE(std::string("locale ") + locale + ", name bytes: " + ::testing::PrintToString(name));
      std::string dir = tree.root() + "/" + name;
      // An existing directory is fine: the second locale repeats every name, and some planted
      // names, such as "*", also come from the loop over single bytes.
      ASSERT_EQ(mkdir(dir.c_str(), 0755) == 0 || errno == EEXIST, true) << std::strerror(errno);
      std::string word = escaped(dir);
      writeGoScript(goFile.c_str(), &changeDrive, "", word.c_str(), 1);
      EXPECT_EQ(sourceInBash(goFile, start, locale), dir + "\n");
      // A stray command could run before the cd or after it, so the marker is looked for in the
      // starting directory, the target and their parent.
      EXPECT_FALSE(pathExists(start + "/marker"));
      EXPECT_FALSE(pathExists(dir + "/marker"));
      EXPECT_FALSE(pathExists(tree.root() + "/marker"));
    }
  }
}

TEST(EscapeForShell, Table) {
  struct Row {
    std::string path;
    std::string expected;
  };
  // A newline is byte 10, octal 012, hence $'\012'. A backslash would not do there, because bash
  // drops a backslash and newline pair as a line continuation. An empty path becomes '' so that cd
  // still gets an argument; a bare cd would go to the home directory.
  const Row rows[] = {
      // The traditional backslash escapes.
      {"/work/my proj", "/work/my\\ proj"},
      {"/a/$x&y(1)[2]", "/a/\\$x\\&y\\(1\\)\\[2\\]"},
      {"/a\"b'c*d;e<f>g?h`i|j", "/a\\\"b\\'c\\*d\\;e\\<f\\>g\\?h\\`i\\|j"},
      {"/a\\b", "/a\\\\b"},
      {"/plain/path-1_x.y", "/plain/path-1_x.y"},
      // What bash would also expand.
      {"/~/{a,b}", "/\\~/\\{a,b\\}"},
      {"/#x!y", "/\\#x\\!y"},
      {"/%=^,+@:", "/%=^,+@:"},
      // Control characters in ANSI-C quoting, which bash reads back literally.
      {"/a\nb", "/a$'\\012'b"},
      {"/a\tb", "/a$'\\011'b"},
      {"/\x01\x7f", "/$'\\001'$'\\177'"},
      // Other bytes pass.
      {"/caf\xc3\xa9", "/caf\xc3\xa9"},
      {"", "''"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    EXPECT_EQ(escaped(row.path), row.expected);
  }
}

TEST(EscapeForShell, LongPathsAreNeverCut) {
  std::string plain = "/" + std::string(1026, 'a');
  EXPECT_EQ(escaped(plain), plain);
  // Each blank doubles, so 601 characters grow to 1201, well past the 1027 of the plain path
  // above.
  std::string blanks = "/" + std::string(600, ' ');
  std::string expected = "/";
  for (int i = 0; i < 600; i++) expected += "\\ ";
  EXPECT_EQ(escaped(blanks), expected);
}

TEST(WriteGoScript, Lines) {
  struct Row {
    const char* bash;  // null: BASH unset
    int changeDrive;
    std::string expected;
  };
  // An empty BASH still gives a "#!" line, while an unset one gives none. A value with a line
  // break loses the whole first line, not just its tail.
  const Row rows[] = {
      {nullptr, 0, "cd /work/my\\ proj\n"},
      {"", 0, "#!\ncd /work/my\\ proj\n"},
      {"/bin/bash", 0, "#!/bin/bash\ncd /work/my\\ proj\n"},
      {"/bin/bash", 1, "#!/bin/bash\ncd d: ; cd /work/my\\ proj\n"},
      // A line break in BASH would make the rest of its value a command.
      {"/bin/bash\ntouch marker", 0, "cd /work/my\\ proj\n"},
  };
  TempDir tree;
  std::string goFile = tree.path("zib.go");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.expected);
    if (row.bash) setenv("BASH", row.bash, 1);
    else unsetenv("BASH");
    // The directory is handed over already escaped and must appear unchanged. Reusing one file
    // also shows that each call replaces the old contents.
    writeGoScript(goFile.c_str(), &row.changeDrive, "d:", "/work/my\\ proj", 1);
    EXPECT_EQ(readFileOrMissing(goFile), row.expected);
  }
  unsetenv("BASH");
}

TEST(WriteGoScript, MakesItsDirectoryOneLevel) {
  TempDir tree;
  int changeDrive = 0;
  std::string goFile = tree.path("new/zib.go");
  CaptureStderr();
  writeGoScript(goFile.c_str(), &changeDrive, "", "/x", 1);
  EXPECT_EQ(GetCapturedStderr(), "Zib: creating directory " + tree.path("new") + "\n");
  EXPECT_EQ(readFileOrMissing(goFile), "cd /x\n");

  // Only the last directory is ever made. Here "a" is missing as well, so creating "a/b" fails,
  // and the failure to open the script follows as a second message.
  std::string deep = tree.path("a/b/zib.go");
  CaptureStderr();
  writeGoScript(deep.c_str(), &changeDrive, "", "/x", 1);
  EXPECT_EQ(GetCapturedStderr(),
            "Zib: error: Permission denied to create directory " + tree.path("a/b") +
                "\nZib: error: Write access to file " + deep + " denied.\n");
  EXPECT_FALSE(pathExists(deep));
}

TEST(WriteGoScript, DisabledTouchesNothing) {
  TempDir tree;
  std::string goFile = tree.path("zib.go");
  tree.file("zib.go", "cd /old\n");
  int changeDrive = 0;
  writeGoScript(goFile.c_str(), &changeDrive, "", "/new", 0);
  writeIdleGoScript(goFile.c_str(), 0, "", 0);
  EXPECT_EQ(readFileOrMissing(goFile), "cd /old\n");
  // When disabled, the writer does not even make the missing directory.
  writeGoScript(tree.path("missing/zib.go").c_str(), &changeDrive, "", "/new", 0);
  EXPECT_FALSE(pathExists(tree.path("missing")));
}

TEST(WriteIdleGoScript, Lines) {
  TempDir tree;
  std::string goFile = tree.path("zib.go");
  // BASH is set to show that the idle script has no "#!" line, unlike the go script.
  setenv("BASH", "/bin/bash", 1);
  writeIdleGoScript(goFile.c_str(), 1, "d:", 1);
  EXPECT_EQ(readFileOrMissing(goFile), "cd d:\n");
  // With no drive to change, the file is still rewritten, as a lone newline, so the cd of an
  // earlier run is not carried out again.
  writeIdleGoScript(goFile.c_str(), 0, "d:", 1);
  EXPECT_EQ(readFileOrMissing(goFile), "\n");
  unsetenv("BASH");
}

TEST(WriteIdleGoScript, UnwritableEndsTheProgramWithStatusZero) {
  TempDir tree;
  // A plain file in the place of a directory stops the write even for root, whom permission bits
  // would not.
  tree.file("plain", "x");
  std::string goFile = tree.path("plain/zib.go");
  EXPECT_EXIT(
      {
        writeIdleGoScript(goFile.c_str(), 0, "", 1);
        std::exit(3);
      },
      ::testing::ExitedWithCode(0), "Zib: error: Write access to file .*/plain/zib.go denied.");
}

TEST(WriteGoScript, UnwritableReportsAndReturns) {
  TempDir tree;
  tree.file("plain", "x");
  std::string goFile = tree.path("plain/zib.go");
  int changeDrive = 0;
  CaptureStderr();
  writeGoScript(goFile.c_str(), &changeDrive, "", "/x", 1);
  std::string err = GetCapturedStderr();
  // Searches for the message instead of comparing everything, so other lines on standard error are
  // allowed.
  EXPECT_NE(err.find("Zib: error: Write access to file " + goFile + " denied.\n"), std::string::npos);
}

// A go script that can be made but not filled (a file size limit stands for a full disk) is reported with
// the reason; the old script stays. The idle script then ends the program with status 0 as well.
TEST(WriteGoScript, FailedWriteAfterTheOpenIsReported) {
  TempDir tree;
  std::string goFile = tree.path("zib.go");
  tree.file("zib.go", "cd /old\n");
  std::string output = tree.path("output");
  // The 2001 characters exceed the limit of 1000 bytes set below, while the error message still
  // fits if it goes to a file under the same limit.
  std::string directory = "/" + std::string(2000, 'a');
  auto limited = [](const std::function<void()>& write) {
    return [write] {
      // Keeps the system's reason, "File too large", in English.
      setenv("LC_ALL", "C", 1);
      unsetenv("BASH");
      limitFileSize(1000);
      write();
      // _exit does not flush the standard streams, so this must be done by hand.
      std::fflush(nullptr);
      // Status 7 proves that the writer returned. The idle writer never gets here, as it ends the
      // child with 0 itself.
      _exit(7);
    };
  };
  const std::string failed = "Zib: error: writing file " + goFile + " failed: File too large\n";
  int changeDrive = 0;
  EXPECT_EQ(runInChild(limited([&] { writeGoScript(goFile.c_str(), &changeDrive, "", directory.c_str(), 1); }),
                       0, output),
            7);
  EXPECT_EQ(readFileOrMissing(output), failed);
  EXPECT_EQ(readFileOrMissing(goFile), "cd /old\n");
  // The long text goes in as the drive, the only text the idle script holds, and the 1 makes the
  // writer use it.
  EXPECT_EQ(runInChild(limited([&] { writeIdleGoScript(goFile.c_str(), 1, directory.c_str(), 1); }), 0, output),
            0);
  EXPECT_EQ(readFileOrMissing(output), failed);
  EXPECT_EQ(readFileOrMissing(goFile), "cd /old\n");
}

}  // namespace
}  // namespace zib
