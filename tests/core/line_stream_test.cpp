// The fast line reader against zib_getline: the same lines from the same bytes, with line breaks,
// carriage returns, NULs and lines around the 1027-character limit, across block ends.
#include "core/line_stream.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/tree_data.h"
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

}  // namespace
}  // namespace zib
