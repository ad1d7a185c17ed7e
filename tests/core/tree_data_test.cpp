// Line files of the directory database: reading, appending, dropping, rewriting.
#include "core/tree_data.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstring>
#include <string>
#include <vector>

#include "containers/nameset.h"
#include "core/disk_scan.h"
#include "core/line_stream.h"
#include "paths/fixpath.h"
#include "paths/fs.h"
#include "paths/path_limits.h"
#include "paths/path_rules.h"
#include "support/fixture.h"

using namespace zib;

namespace {

using namespace std::string_literals;

const std::string kTooLong =
    "Zib: error: line too long in zib_getline() ( > 1027). Fix: increase DD_MAXPATH.\n";
// A line longer than a path, whose first 1027 characters normalise to "/k".
const std::string kLongLine = "/k" + std::string(1100, '/') + "x//y";

// Lines holding a NUL: a line longer than a path whose text before the NUL is not, and a line whose
// text before the NUL lies below /a/b; each followed by its line feed.
const std::string kNulLines = "/long" + std::string(600, 'x') + std::string(1, '\0') + std::string(600, 'y') +
                              "\n" + "/a/b/c\0d\n"s;

class TreeData : public testing::Test {
 protected:
  void SetUp() override {
    setenv("LC_ALL", "C", 1);
    tree.dirs("c");
  }
  void TearDown() override { useLinuxRules(); }

  // The list that loadTreeFile makes of `content` in the file c/data.zib, named "c:/data.zib"
  // under the DOS rules, and what it printed on standard error.
  std::vector<std::string> load(const std::string& content, std::string* errors) {
    tree.file("c/data.zib", content);
    const std::string name = pathRules().drives ? "c:/data.zib" : tree.path("c/data.zib");
    nameset* list = namesetNew();
    CaptureStderr();
    loadTreeFile(name.c_str(), list, 0);
    *errors = GetCapturedStderr();
    std::vector<std::string> result = contentsOf(list);
    freeNameset(list, 1);
    return result;
  }

  TempDir tree;
};

TEST_F(TreeData, GetlineReadsBoundedLines) {
  struct Row {
    std::string content;
    int lineSize;
    std::vector<std::string> lines;  // every call until the end of the stream
    int messages;
  };
  const std::vector<Row> rows = {
      // the main road, and a last line without a line end
      {"ab\ncd\n", 1028, {"ab", "cd", ""}, 0},
      {"ab\ncd", 1028, {"ab", "cd"}, 0},
      // carriage returns go wherever they stand
      {"a\r\nb\rc\n", 1028, {"a", "bc", ""}, 0},
      {"\r\r\n", 1028, {"", ""}, 0},
      // a line that goes on past the buffer is cut and reported, its rest is the next line
      {"abcdefg\n", 5, {"abcd", "efg", ""}, 1},
      {"abcdefgh\n", 5, {"abcd", "efgh", "", ""}, 1},
      // exactly lineSize - 1 characters is a whole line: no message, the line feed reads as an empty line
      {"abcd\nx", 5, {"abcd", "", "x"}, 0},
      {"abcd\r\r\nx", 5, {"abcd", "", "x"}, 0},
      {"abcd", 5, {"abcd"}, 0},
      {"", 1028, {""}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::PrintToString(row.content) + " size " + std::to_string(row.lineSize));
    tree.file("lines", row.content);
    FILE* in = std::fopen(tree.path("lines").c_str(), "r");
    ASSERT_NE(in, nullptr);
    std::vector<std::string> lines;
    CaptureStderr();
    char line[1028];
    while (!std::feof(in)) {
      int count = zib_getline(line, row.lineSize, in);
      EXPECT_EQ(count, static_cast<int>(std::strlen(line)));
      lines.push_back(line);
    }
    std::string errors = GetCapturedStderr();
    std::fclose(in);
    EXPECT_EQ(lines, row.lines);
    std::string expected;
    std::string message = "Zib: error: line too long in zib_getline() ( > " +
                          std::to_string(row.lineSize - 1) + "). Fix: increase DD_MAXPATH.\n";
    for (int i = 0; i < row.messages; ++i) expected += message;
    EXPECT_EQ(errors, expected);
  }
}

TEST_F(TreeData, LoadTreeFileNormalisesNonEmptyLines) {
  struct Row {
    std::string content;
    std::vector<std::string> entries;
    std::string errors;
  };
  const std::string a1027(1027, 'a');
  const std::string b1500(1500, 'b');
  const std::vector<Row> rows = {
      {"/a\n\n/b//c/\r\n/d/./e", {"/a", "/b/c", "/d/e"}, ""},
      // 1500 characters: one message, and no entry: its pieces name other directories
      {b1500 + "\n/x\n", {"/x"}, kTooLong},
      {"/a" + std::string(1100, '/') + "b\n/c\n", {"/c"}, kTooLong},
      {std::string(2054, 'b') + "\n/x", {"/x"}, kTooLong},
      {std::string(2055, 'b') + "\n/x", {"/x"}, kTooLong + kTooLong},
      // exactly 1027: a whole line, no message
      {a1027 + "\n/x\n", {a1027, "/x"}, ""},
      {a1027 + "\r\n", {a1027}, ""},
      {"", {}, ""},
      // a line holding a NUL names no directory: the text before the NUL is no entry
      {"/a\0b\n/x\n\0\n/y/\0\n"s, {"/x"}, ""},
      // '\' is a name character on Linux
      {"C:\\Src\\Lib\\\n", {"C:\\Src\\Lib\\"}, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.content.substr(0, 40));
    std::string errors;
    EXPECT_EQ(load(row.content, &errors), row.entries);
    EXPECT_EQ(errors, row.errors);
  }
}

// loadTreeFile takes whole lines from the stream and normalises only what is not normal already;
// its entries and messages must be exactly those of zib_getline's steps, each non-empty line then
// normalised, the pieces of a line longer than a path passed over as the stack reader does.
TEST_F(TreeData, LoadTreeFileCutsAndNormalisesAsZibGetline) {
  const std::string a1026(1026, 'a');
  const std::string a1027(1027, 'a');
  const std::vector<std::string> rows = {
      // carriage returns do not count towards the 1027: cut after the 1027th other character
      a1026 + "\rb\n/next\n",
      a1027 + "\r\n",
      "\r" + a1027 + "c\r\n",
      // several pieces, with and without a last line feed
      std::string(2054, 'b') + "\n/x",
      std::string(3000, 'c'),
      a1027,
      // a cut that leaves a trailing '/' or a doubled one in a piece
      "/" + a1026.substr(1) + "//b\n",
      // what the quick test of the normal form must hand to zib_fixpath
      "/a/\n/a//b\n/./a\n/a/.\n/a/./b\n//\n/\n./x\n.\nrel/x\n",
      // what it may keep as it is
      "/a/..\n/.git/x\n/a/.b\n/a/b.\n/a\\b\nC:\\Src\\\n",
      // a line holding a NUL, also one that is only a NUL, names no directory
      std::string("/a\0b\n", 5) + std::string("\0\n", 2),
  };
  for (int dosRules = 0; dosRules <= 1; ++dosRules) {
    for (const std::string& content : rows) {
      SCOPED_TRACE(testing::PrintToString(content.substr(0, 30)) + " size " +
                   std::to_string(content.size()) + (dosRules ? " dos" : " linux"));
      if (dosRules) {
        ASSERT_EQ(useDosDrives(tree), 0);
      }
      tree.file("c/data.zib", content);
      std::vector<std::string> expected;
      FILE* in = std::fopen(tree.path("c/data.zib").c_str(), "r");
      ASSERT_NE(in, nullptr);
      CaptureStderr();
      char line[kPathBufferSize];
      int inLongLine = 0;
      while (!std::feof(in)) {
        int length = zib_getline(line, kPathBufferSize, in);
        int piece = inLongLine;
        inLongLine = length == kPathBufferSize - 1 && lineGoesOn(in);
        int holdsNul = std::strlen(line) != static_cast<std::size_t>(length);
        if (piece || inLongLine || holdsNul || length == 0) continue;
        zib_fixpath(line, kPathBufferSize);
        expected.push_back(line);
      }
      std::string expectedErrors = GetCapturedStderr();
      std::fclose(in);
      std::string errors;
      EXPECT_EQ(load(content, &errors), expected);
      EXPECT_EQ(errors, expectedErrors);
      useLinuxRules();
    }
  }
}

TEST_F(TreeData, LoadTreeFileUnderDosRules) {
  ASSERT_EQ(useDosDrives(tree), 0);
  std::string errors;
  EXPECT_EQ(load("C:\\Src\\Lib\\\n\\temp\\\n", &errors), (std::vector<std::string>{"c:/Src/Lib", "/temp"}));
  EXPECT_EQ(errors, "");
}

// The drop reads the file it rewrites: both find it on its drive.
TEST_F(TreeData, DropPathUnderDosRules) {
  tree.dirs("d");
  tree.file("d/treedata.zib", "/a\n/a/b\n/c\n");
  ASSERT_EQ(useDosDrives(tree), 0);
  CaptureStderr();
  dropPathFromTreeFile("d:\\treedata.zib", "/a");
  EXPECT_EQ(GetCapturedStderr(), "");
  useLinuxRules();
  EXPECT_EQ(readFileOrMissing(tree.path("d/treedata.zib")), "/c\n");
}

TEST_F(TreeData, LoadRelativeTreeFilePutsItsDirectoryInFront) {
  struct Row {
    std::string file;     // as passed; written with `content` unless `result` is -1
    std::string content;
    int result;
    std::vector<std::string> entries;
    std::string errors;
  };
  tree.dirs("p");
  tree.enter("");
  const std::string file = tree.path("p/rtdata.zib");
  const std::string dir = tree.path("p/");
  const std::string fits(1027 - dir.size(), 'f');
  const std::string missing = tree.path("q/rtdata.zib");
  const std::vector<Row> rows = {
      // the empty first line (the directory itself) is passed over; the rest is normalised
      {file, "\nsrc\nsrc//lib/\r\n./doc\n", 0, {dir + "src", dir + "src/lib", dir + "doc"}, ""},
      // a file named without a directory: its lines stay relative
      {"rtdata.zib", "\nsrc\n", 0, {"src"}, ""},
      // a line that fits a path only without its prefix is left out
      {file, fits + "x\n" + fits + "\n", 0, {dir + fits},
       "Zib: error: " + dir + fits + "x is longer than 1027 characters and is left out.\n"},
      // a line too long for a path: passed over whole, no piece of it put behind the prefix
      {file, "src/" + std::string(1100, 'x') + "\nsrc\n", 0, {dir + "src"}, kTooLong},
      {missing, "", -1, {}, "Zib: error: Permission denied to open file " + missing + "\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file + " " + row.content.substr(0, 20));
    if (row.result == 0) writeFile(row.file, row.content);
    nameset* list = namesetNew();
    CaptureStderr();
    EXPECT_EQ(loadRelativeTreeFile(row.file.c_str(), list), row.result);
    EXPECT_EQ(GetCapturedStderr(), row.errors);
    EXPECT_EQ(contentsOf(list), row.entries);
    freeNameset(list, 1);
  }
}

TEST_F(TreeData, LoadTreeFileThatCannotBeRead) {
  struct Row {
    std::string name;
    int silent;
    std::string errors;
  };
  const std::string missing = tree.path("missing.zib");
  tree.dirs("adir");
  const std::vector<Row> rows = {
      {missing, 0, "Zib: error: Permission denied to open file " + missing + "\n"},
      {missing, 1, ""},
      // a directory opens but cannot be read: the reading ends, with a message unless silent, as
      // a file that cannot be opened
      {tree.path("adir"), 0,
       "Zib: error: reading file " + tree.path("adir") + " failed: Is a directory\n"},
      {tree.path("adir"), 1, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name + " silent " + std::to_string(row.silent));
    nameset* list = namesetOf({"/kept"});
    CaptureStderr();
    EXPECT_EQ(loadTreeFile(row.name.c_str(), list, row.silent), -1);
    EXPECT_EQ(GetCapturedStderr(), row.errors);
    EXPECT_EQ(contentsOf(list), std::vector<std::string>{"/kept"});
    freeNameset(list, 1);
  }
}

TEST_F(TreeData, AppendCwdWithAndWithoutParents) {
  tree.dirs("a/b/c");
  const std::string file = tree.path("data.zib");
  const std::string c = tree.path("a/b/c");
  std::vector<std::string> ancestors;  // every ancestor of c but the root, nearest first
  for (std::string p = c; p.rfind('/') != 0; p = p.substr(0, p.rfind('/'))) ancestors.push_back(p);
  ancestors.push_back(c.substr(0, c.find('/', 1)));
  struct Row {
    std::string cwd;
    int withParents;
    std::vector<std::string> lines;
  };
  const std::vector<Row> rows = {
      {c, 0, {c}},
      {c, 1, ancestors},
      {"/", 1, {"/"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.cwd + " parents " + std::to_string(row.withParents));
    writeFile(file, "/old\n");
    ASSERT_EQ(chdir(row.cwd.c_str()), 0);
    int keepDrive = 1;
    CaptureStdout();
    appendCwdToFile(file.c_str(), &keepDrive, row.withParents);
    std::string out = GetCapturedStdout();
    std::vector<std::string> expected = {"/old"};
    std::string messages;
    for (const std::string& line : row.lines) {
      expected.push_back(line);
      messages += "Zib: " + line + " added to file " + file + "\n";
    }
    EXPECT_EQ(linesOf(readFileOrMissing(file)), expected);
    EXPECT_EQ(out, messages);
  }
}

TEST_F(TreeData, AppendCwdRefusals) {
  tree.dirs("line\nbreak");
  tree.dirs("carriage\rreturn");
  tree.dirs("ok");
  tree.file("plain", "");
  struct Row {
    std::string cwd;
    std::string file;
    std::string errors;
  };
  const std::string file = tree.path("data.zib");
  const std::vector<Row> rows = {
      {tree.path("line\nbreak"), file,
       "Zib: error: " + tree.path("line\nbreak") + " holds a line break and cannot be stored in a file.\n"},
      {tree.path("carriage\rreturn"), file,
       "Zib: error: " + tree.path("carriage\rreturn") + " holds a line break and cannot be stored in a file.\n"},
      // a file that cannot be opened: a path through a regular file
      {tree.path("ok"), tree.path("plain/data.zib"),
       "Zib: error: Write access to file " + tree.path("plain/data.zib") + " denied.\n"},
      // a write that fails: nothing is announced
      {tree.path("ok"), "/dev/full", "Zib: error: writing file /dev/full failed: No space left on device\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.cwd + " -> " + row.file);
    writeFile(file, "/old\n");
    ASSERT_EQ(chdir(row.cwd.c_str()), 0);
    int keepDrive = 1;
    CaptureStdout();
    CaptureStderr();
    appendCwdToFile(row.file.c_str(), &keepDrive, 1);
    EXPECT_EQ(GetCapturedStderr(), row.errors);
    EXPECT_EQ(GetCapturedStdout(), "");
    EXPECT_EQ(readFileOrMissing(file), "/old\n");
  }
}

// An append that the file cannot take (a file size limit stands for a full disk) reports the
// failure, takes back a line that landed only in part, and announces only the lines that are in
// the file.
TEST_F(TreeData, AppendUnderAFileSizeLimit) {
  tree.dirs("a/b");
  const std::string b = tree.path("a/b");
  const std::string file = tree.path("data.zib");
  // Longer than every message, so that the limit leaves room for the child's output files.
  const std::string old = "/" + std::string(3000, 'o') + "\n";
  const std::string failed = "Zib: error: writing file " + file + " failed: File too large\n";
  struct Row {
    std::string what;
    int withParents;
    std::size_t room;  // bytes the file may grow by
    std::string appended;
    std::string out;
  };
  const std::vector<Row> rows = {
      {"no room at all", 0, 0, "", ""},
      {"room for part of the line", 0, 5, "", ""},
      {"room for one line less a byte", 0, b.size(), "", ""},
      {"room for the first of two lines and part of the second", 1, b.size() + 1 + 3, b + "\n",
       "Zib: " + b + " added to file " + file + "\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    writeFile(file, old);
    const std::string out = tree.path("out");
    const std::string err = tree.path("err");
    int status = runInChild([&] {
      if (!std::freopen(out.c_str(), "w", stdout) || !std::freopen(err.c_str(), "w", stderr)) _exit(97);
      limitFileSize(old.size() + row.room);
      if (chdir(b.c_str()) != 0) _exit(96);
      int keepDrive = 1;
      appendCwdToFile(file.c_str(), &keepDrive, row.withParents);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readFileOrMissing(err), failed);
    EXPECT_EQ(readFileOrMissing(out), row.out);
    EXPECT_EQ(readFileOrMissing(file), old + row.appended);
  }
}

TEST_F(TreeData, AppendCwdKeepsOrDropsTheDrive) {
  tree.dirs("c/x");
  // The file lies on another drive than the directory appended.
  const std::string file = "d:/data.zib";
  const std::string hostFile = tree.path("d/data.zib");
  struct Row {
    int keepDrive;
    std::string cwd;
    std::string line;
  };
  const std::vector<Row> rows = {{1, "c:/x", "c:/x"}, {0, "c:/x", "/x"}, {1, "c:/", "c:/"}, {0, "c:/", "/"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.cwd + " keep " + std::to_string(row.keepDrive));
    ASSERT_EQ(useDosDrives(tree), 0);
    ASSERT_EQ(zib_chdir(row.cwd.c_str()), 0);
    int keepDrive = row.keepDrive;
    CaptureStdout();
    appendCwdToFile(file.c_str(), &keepDrive, 0);
    EXPECT_EQ(GetCapturedStdout(), "Zib: " + row.line + " added to file " + file + "\n");
    useLinuxRules();
    EXPECT_EQ(readFileOrMissing(hostFile), row.line + "\n");
    unlink(hostFile.c_str());
  }
}

TEST_F(TreeData, BanEntryIsTheDirectoryAsALiteral) {
  struct Row {
    std::string name;
    std::string entrySuffix;             // the line written, after the tree's path
    std::vector<std::string> notCovered;  // sibling names the entry must leave alone
  };
  const std::vector<Row> rows = {
      {"Photos [2020]", "/Photos \\[2020]", {"Photos 2", "Photos 0"}},
      {"a*b", "/a\\*b", {"axxb", "ab"}},
      {"what?", "/what\\?", {"whatX"}},
      {"back\\slash", "/back\\\\slash", {"backslash"}},
      {"plain", "/plain", {"plainer"}},
  };
  const std::string file = tree.path("ban.zib");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    tree.dirs(row.name);
    tree.enter(row.name);
    unlink(file.c_str());
    int keepDrive = 1;
    CaptureStdout();
    appendCwdToBanFile(file.c_str(), &keepDrive);
    std::string entry = tree.root() + row.entrySuffix;
    EXPECT_EQ(GetCapturedStdout(), "Zib: " + entry + " added to file " + file + "\n");
    EXPECT_EQ(readFileOrMissing(file), entry + "\n");
    nameset* banned = namesetNew();
    loadTreeFile(file.c_str(), banned, 1);
    EXPECT_EQ(indexOfCoveringPattern(tree.path(row.name).c_str(), banned), 0);
    EXPECT_EQ(indexOfCoveringPattern(tree.path(row.name + "/below").c_str(), banned), 0);
    for (const std::string& other : row.notCovered) {
      EXPECT_EQ(indexOfCoveringPattern(tree.path(other).c_str(), banned), -1) << other;
    }
    freeNameset(banned, 1);
  }
}

TEST_F(TreeData, RemovePathFromNamesetIsLiteralAndFollowsTheCaseRule) {
  struct Row {
    int dosRules;
    std::string path;
    std::vector<std::string> before;
    std::vector<std::string> after;
  };
  const std::vector<std::string> sample = {"/a", "/a/b", "/A/B/c", "/a/bc", "/a/b/d/e"};
  const std::vector<Row> rows = {
      // Linux: /A/B/c is another directory and stays
      {0, "/a/b", sample, {"/a", "/A/B/c", "/a/bc"}},
      {1, "/a/b", sample, {"/a", "/a/bc"}},
      // the path is normalised first
      {0, "/a//b/", sample, {"/a", "/A/B/c", "/a/bc"}},
      // wildcard characters in the name are literal
      {0, "/x[1]", {"/x[1]", "/x1", "/x[1]/y", "/x[1]y"}, {"/x1", "/x[1]y"}},
      {0, "/a*", {"/a*", "/ab", "/a*/c", "/a"}, {"/ab", "/a"}},
      {0, "/q?", {"/q?", "/qq"}, {"/qq"}},
      {0, "/nothing", {"/a"}, {"/a"}},
      {0, "/a", {}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path + (row.dosRules ? " dos" : " linux"));
    if (row.dosRules) {
      ASSERT_EQ(useDosDrives(tree), 0);
    }
    nameset* list = namesetOf(row.before);
    removePathFromNameset(row.path.c_str(), list);
    EXPECT_EQ(contentsOf(list), row.after);
    freeNameset(list, 1);
    useLinuxRules();
  }
}

TEST_F(TreeData, RemovePathThatDoesNotFitRemovesNothing) {
  const std::string longer = "/" + std::string(1027, 'a');
  const std::string cut = longer.substr(0, 1027);
  nameset* list = namesetOf({cut, cut + "/b", longer});
  CaptureStderr();
  removePathFromNameset(longer.c_str(), list);
  EXPECT_EQ(GetCapturedStderr(), "Zib: error: path " + longer + " longer than 1027 characters.\n");
  EXPECT_EQ(contentsOf(list), (std::vector<std::string>{cut, cut + "/b", longer}));
  freeNameset(list, 1);
}

TEST_F(TreeData, WriteNamesetToFile) {
  tree.file("plain", "");
  struct Row {
    std::string file;
    std::vector<std::string> list;
    int result;
    std::string content;  // of the file afterwards
    std::string errors;
  };
  const std::string file = tree.path("data.zib");
  const std::string throughFile = tree.path("plain/data.zib");
  const std::vector<Row> rows = {
      {file, {"/a", "/b c"}, 0, "/a\n/b c\n", ""},
      {file, {}, 0, "", ""},
      // the place cannot take the new file: nothing is made or replaced
      {throughFile, {"/a"}, -1, "(missing)", "Zib: error: Write access to file " + throughFile + " denied.\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file + " " + std::to_string(row.list.size()));
    writeFile(file, "/old\n");
    nameset* list = namesetOf(row.list);
    CaptureStderr();
    EXPECT_EQ(writeNamesetToFile(row.file.c_str(), list), row.result);
    EXPECT_EQ(GetCapturedStderr(), row.errors);
    EXPECT_EQ(readFileOrMissing(row.file), row.content);
    freeNameset(list, 1);
  }
}

TEST_F(TreeData, DropPathRewritesTheFile) {
  struct Row {
    std::string content;
    std::string path;
    std::string after;
  };
  const std::vector<Row> rows = {
      {"/a\n/a/b\n/a/bc\n/a/b/d/e\n", "/a/b", "/a\n/a/bc\n"},
      // normalised and without empty lines
      {"/a//x/\n\n/y\r\n/a/b\n", "/a/b", "/a/x\n/y\n"},
      // everything goes: an empty file
      {"/a/b\n", "/a/b", ""},
      // a line too long for a path is carried over whole, unless it lies below the path
      {"/a\n" + kLongLine + "\n/a/b\n", "/a/b", "/a\n" + kLongLine + "\n"},
      {"/a\n/a/b/" + kLongLine + "\n/c\n", "/a/b", "/a\n/c\n"},
      // a line holding a NUL names no directory, not even one below the path: carried over byte
      // for byte, never cut at the NUL into a record
      {kNulLines + "/a/b\n", "/a/b", kNulLines},
      {kNulLines + "/c\n", "/a/b", kNulLines + "/c\n"},
  };
  const std::string file = tree.path("treedata.zib");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.content);
    writeFile(file, row.content);
    chmod(file.c_str(), 0640);
    dropPathFromTreeFile(file.c_str(), row.path.c_str());
    EXPECT_EQ(readFileOrMissing(file), row.after);
    struct stat st;
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
  }
}

// The rewrite's choice in these tests: drops the records equal to `context`.
int keepsAllBut(const char* record, const void* context) {
  return std::strcmp(record, static_cast<const char*>(context)) != 0;
}

TEST_F(TreeData, RewriteTreeFileAsksAboutEveryRecord) {
  struct Row {
    std::string what;
    std::string content;
    std::string dropped;  // the record the rewrite drops
    int onlyWhenDropped;
    int result;
    std::string after;
  };
  const std::vector<Row> rows = {
      {"one dropped", "/a\n/b\n/c\n", "/b", 0, 1, "/a\n/c\n"},
      {"asked in normal form", "/a//\n\n/b/\r\n", "/b", 0, 1, "/a\n"},
      {"none dropped: written anew", "/a//\n/b\n", "/x", 0, 0, "/a\n/b\n"},
      {"none dropped, only when dropped: left alone", "/a//\n/b\n", "/x", 1, 0, "/a//\n/b\n"},
      {"a line longer than a path is asked as it stands", "/a\n" + kLongLine + "\n", kLongLine, 1, 1, "/a\n"},
      // a line holding a NUL is not asked about: its text before the NUL is no record
      {"lines holding a NUL", kNulLines + "/b\n", "/b", 1, 1, kNulLines},
      {"the text before a NUL", "/b\0c\n/d\n"s, "/b", 1, 0, "/b\0c\n/d\n"s},
  };
  const std::string file = tree.path("treedata.zib");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    writeFile(file, row.content);
    CaptureStderr();
    EXPECT_EQ(rewriteTreeFile(file.c_str(), keepsAllBut, row.dropped.c_str(),
                              row.onlyWhenDropped),
              row.result);
    EXPECT_EQ(GetCapturedStderr(), "");
    EXPECT_EQ(readFileOrMissing(file), row.after);
  }
}

TEST_F(TreeData, DropPathThroughASymlinkKeepsTheLink) {
  tree.dirs("real");
  tree.file("real/treedata.zib", "/a\n/a/b\n/c\n");
  tree.link("real/treedata.zib", "link.zib");
  dropPathFromTreeFile(tree.path("link.zib").c_str(), "/a");
  struct stat st;
  ASSERT_EQ(lstat(tree.path("link.zib").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(readFileOrMissing(tree.path("real/treedata.zib")), "/c\n");
}

TEST_F(TreeData, DropPathThatCannotReadReplacesNothing) {
  const std::string missing = tree.path("missing.zib");
  CaptureStderr();
  dropPathFromTreeFile(missing.c_str(), "/a");
  EXPECT_EQ(GetCapturedStderr(), "Zib: error: Permission denied to open file " + missing + "\n");
  EXPECT_FALSE(pathExists(missing));
}

// The permission faults run as an unprivileged user, since root may read and write anything.
class TreeDataUnprivileged : public TreeData {
 protected:
  void SetUp() override {
    TreeData::SetUp();
    if (geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
    chmod(tree.root().c_str(), 0755);
  }
};

TEST_F(TreeDataUnprivileged, FaultsLeaveTheOldFile) {
  struct Row {
    std::string what;
    mode_t fileMode;
    int dirOwnedByUser;  // 1: the user may create files beside the data file
    std::string errorStart;
  };
  const std::vector<Row> rows = {
      // the file cannot be read: nothing replaced, though its directory is writable
      {"unreadable", 0200, 1, "Zib: error: Permission denied to open file "},
      // the file can be read, but no temporary file can be made beside it
      {"read-only place", 0644, 0, "Zib: error: Write access to file "},
  };
  const std::string content = "/a\n/a/b\n/c\n";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    tree.dirs(row.what);
    const std::string file = tree.path(row.what + "/treedata.zib");
    writeFile(file, content);
    chown(file.c_str(), 65534, 65534);
    chmod(file.c_str(), row.fileMode);
    if (row.dirOwnedByUser) chown(tree.path(row.what).c_str(), 65534, 65534);
    const std::string errors = tree.path(row.what + ".err");
    int status = runInChild([&] { dropPathFromTreeFile(file.c_str(), "/a"); }, 1, errors);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readFileOrMissing(errors).rfind(row.errorStart + file, 0), 0u) << readFileOrMissing(errors);
    EXPECT_EQ(readFileOrMissing(file), content);
  }
}

TEST_F(TreeData, StripTrailingSlash) {
  struct Row {
    int dosRules;
    std::string path;
    int minLength;
    std::string after;
  };
  const std::vector<Row> rows = {
      {0, "/a/", 1, "/a"}, {0, "a/", 1, "a"}, {0, "/", 1, "/"}, {0, "/a//", 1, "/a/"},
      {0, "/a", 1, "/a"}, {0, "ab/", 3, "ab/"}, {0, "", 0, ""},
      // a drive root keeps its '/' only where there are drives; on Linux ':' is a name character
      {1, "c:/", 1, "c:/"}, {1, "/x/c:/", 1, "/x/c:/"}, {1, "/a/", 1, "/a"},
      {0, "c:/", 1, "c:"}, {0, "/x/c:/", 1, "/x/c:"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path + (row.dosRules ? " dos" : " linux"));
    if (row.dosRules) {
      ASSERT_EQ(useDosDrives(tree), 0);
    }
    std::string buffer = row.path;
    stripTrailingSlash(buffer.data(), static_cast<int>(buffer.size()), row.minLength);
    EXPECT_EQ(std::string(buffer.c_str()), row.after);
    useLinuxRules();
  }
}

}  // namespace
