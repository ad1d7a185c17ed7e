// The fast line reader against zib_getline: the same lines from the same bytes, with line breaks,
// carriage returns, NULs and lines around the 1027-character limit, across block ends.
#include "core/line_stream.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "paths/path_limits.h"
#include "support/fixture.h"

namespace zib {
namespace {

struct Line {
  std::string text;
  int unusable;
  bool operator==(const Line& other) const { return text == other.text && unusable == other.unusable; }
};

void collect(char* line, int length, int unusable, void* context) {
  EXPECT_EQ(static_cast<size_t>(length), std::strlen(line));
  static_cast<std::vector<Line>*>(context)->push_back(Line{line, unusable});
}

// The lines of `content` as repeated zib_getline calls give them, but the empty end after the last
// line feed; a line is unusable when its line of the file holds more than 1027 characters, or when
// it holds a NUL byte.
std::vector<Line> byZibGetline(const std::string& file, const std::string& content) {
  std::vector<size_t> physical;  // characters of each line of the file, carriage returns left out
  size_t count = 0;
  for (char c : content) {
    if (c == '\n') {
      physical.push_back(count);
      count = 0;
    } else if (c != '\r') {
      count++;
    }
  }
  physical.push_back(count);
  std::vector<Line> lines;
  FILE* stream = std::fopen(file.c_str(), "r");
  char buffer[kPathBufferSize];
  size_t line = 0;
  for (;;) {
    int length = zib_getline(buffer, kPathBufferSize, stream);
    if (length == 0 && std::feof(stream)) break;
    int holdsNul = std::strlen(buffer) != static_cast<size_t>(length);
    lines.push_back(Line{buffer, physical[line] > static_cast<size_t>(kPathBufferSize - 1) || holdsNul});
    // A call that did not fill the buffer took the line feed too.
    if (length < kPathBufferSize - 1) line++;
  }
  std::fclose(stream);
  return lines;
}

TEST(ForEachLineOfFile, SameAsZibGetline) {
  const size_t lengths[] = {0, 1, 7, 1026, 1027, 1028, 2053, 2054, 2055, 3100};
  unsigned seed = 777;
  auto next = [&seed](size_t range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<size_t>((seed >> 16) % range);
  };
  TempDir tree;
  std::string file = tree.path("lines.zib");
  for (int round = 0; round < 60; round++) {
    // Some rounds are larger than a read block, so that lines straddle its end.
    size_t wanted = round % 10 == 0 ? (3u << 20) : 20000;
    std::string content;
    while (content.size() < wanted) {
      size_t length = lengths[next(std::size(lengths))];
      for (size_t i = 0; i < length; i++) {
        size_t r = next(200);
        content += r == 0 ? '\r' : r == 1 ? '\0' : static_cast<char>('a' + r % 26);
      }
      if (next(8) == 0) content += '\r';
      content += '\n';
    }
    if (round % 2) content.pop_back();
    SCOPED_TRACE("round " + std::to_string(round));
    writeFile(file, content);
    std::vector<Line> got;
    CaptureStderr();
    ASSERT_EQ(forEachLineOfFile(file.c_str(), collect, &got), 0);
    std::string fastErrors = GetCapturedStderr();
    CaptureStderr();
    std::vector<Line> expected = byZibGetline(file, content);
    EXPECT_EQ(fastErrors, GetCapturedStderr());
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); i++) {
      ASSERT_EQ(got[i], expected[i]) << "line " << i;
    }
  }
}

TEST(ForEachLineOfFile, Failures) {
  TempDir tree;
  tree.dirs("adir");
  std::vector<Line> got;
  EXPECT_EQ(forEachLineOfFile(tree.path("missing").c_str(), collect, &got), -1);
  EXPECT_EQ(forEachLineOfFile(tree.path("adir").c_str(), collect, &got), -2);
  EXPECT_TRUE(got.empty());
}

// What forEachLine gives of the rest of a stream: every byte of a line (NUL bytes too), its flag,
// and the stop that the taker asks for.
struct Taken {
  std::vector<Line> lines;
  int stopAfter;  // lines taken before the taker stops the reading; -1 never
};

int takeBytes(char* line, std::size_t length, int unusable, void* context) {
  Taken* taken = static_cast<Taken*>(context);
  taken->lines.push_back(Line{std::string(line, length), unusable});
  return taken->stopAfter < 0 || static_cast<int>(taken->lines.size()) < taken->stopAfter;
}

TEST(ForEachLine, PoliciesStopsAndStart) {
  using namespace std::string_literals;
  struct Row {
    const char* what;
    std::string content;
    int skip;       // bytes read with fgetc before the reader starts
    char giveBack;  // then pushed back with ungetc, or 0
    LongLines longLines;
    int stopAfter;
    std::vector<Line> lines;
    int reports;  // "line too long" reports
  };
  const std::string x1500(1500, 'x');
  const std::string y2055(2055, 'y');
  const std::string z1027(1027, 'z');
  const Row rows[] = {
      // a rewrite keeps every line whole: long ones unreported, NUL bytes kept, carriage returns dropped
      {"kept whole", "a\r\n" + x1500 + "\r\nc\0d\n"s + z1027 + "\n", 0, 0, LongLines::keepWhole, -1,
       {{"a", 0}, {x1500, 0}, {"c\0d"s, 1}, {z1027, 0}}, 0},
      {"kept whole, no last line feed", y2055, 0, 0, LongLines::keepWhole, -1, {{y2055, 0}}, 0},
      // the same lines passed over: pieces of 1027, each unusable, each cut reported; the text of a
      // line holding a NUL ends there
      {"passed over", "a\r\n" + x1500 + "\nc\0d\n"s, 0, 0, LongLines::passOver, -1,
       {{"a", 0}, {x1500.substr(0, 1027), 1}, {x1500.substr(1027), 1}, {"c", 1}}, 1},
      {"passed over, two cuts", y2055 + "\n/b\n", 0, 0, LongLines::passOver, -1,
       {{y2055.substr(0, 1027), 1}, {y2055.substr(1027, 1027), 1}, {"y", 1}, {"/b", 0}}, 2},
      // a stop ends the reading: a long line after it is neither given nor reported
      {"stop", "/a\n/b\n" + x1500 + "\n/c\n", 0, 0, LongLines::passOver, 2, {{"/a", 0}, {"/b", 0}}, 0},
      {"stop on a piece", x1500 + "\n" + y2055 + "\n", 0, 0, LongLines::passOver, 1, {{x1500.substr(0, 1027), 1}}, 1},
      // the reader starts where the stream stands, a byte given back included
      {"after a header", "1 0\n/a\n", 3, 0, LongLines::passOver, -1, {{"", 0}, {"/a", 0}}, 0},
      {"after a byte given back", "1 0x\n/a\n", 4, 'x', LongLines::passOver, -1, {{"x", 0}, {"/a", 0}}, 0},
  };
  const std::string report = "Zib: error: line too long in zib_getline() ( > 1027). Fix: increase DD_MAXPATH.\n";
  TempDir tree;
  std::string file = tree.path("lines.zib");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    writeFile(file, row.content);
    FILE* stream = std::fopen(file.c_str(), "r");
    ASSERT_NE(stream, nullptr);
    for (int i = 0; i < row.skip; i++) std::fgetc(stream);
    if (row.giveBack != 0) std::ungetc(row.giveBack, stream);
    Taken taken{{}, row.stopAfter};
    CaptureStderr();
    EXPECT_EQ(forEachLine(stream, row.longLines, takeBytes, &taken), 0);
    std::string errors = GetCapturedStderr();
    std::fclose(stream);
    std::string expected;
    for (int i = 0; i < row.reports; i++) expected += report;
    EXPECT_EQ(errors, expected);
    ASSERT_EQ(taken.lines.size(), row.lines.size());
    for (size_t i = 0; i < row.lines.size(); i++) {
      EXPECT_EQ(taken.lines[i], row.lines[i]) << "line " << i;
    }
  }
}

}  // namespace
}  // namespace zib
