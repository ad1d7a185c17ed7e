// The directory search: made-up DOS attribute bits, the attribute mask, name patterns.
#include "paths/dir_search.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>

#include "support/fixture.h"

using namespace zib;

namespace {

// Every entry the search delivers, name to mode; fails the test on a name delivered twice.
std::map<std::string, int> search(const std::string& pattern, int attrib) {
  std::map<std::string, int> found;
  zib::dirEntryInfo rec;
  // A result of 0 means that the record holds an entry; anything else ends the loop. The same
  // record is filled again each time, so name and mode are copied into the map before the next
  // call.
  for (int r = zib::findFirstEntry(pattern.c_str(), &rec, attrib); r == 0; r = zib::findNextEntry(&rec)) {
    // Compares the two addresses, not the text.
    EXPECT_EQ(rec.name, rec.find.name) << "the name lives inside the record";
    EXPECT_TRUE(found.emplace(rec.name, rec.mode).second) << rec.name;
  }
  return found;
}

std::map<std::string, int> attributeBits(const std::map<std::string, int>& found) {
  std::map<std::string, int> bits;
  // Keeps the six made-up bits and drops the st_mode part above them. A regular file of mode
  // 0100644 (0x81a4) comes as 0x81a0, which leaves 0x20, the archive bit.
  for (const auto& [name, mode] : found) bits[name] = mode & 0x3f;
  return bits;
}

// Gives every test a fresh directory "d" with one entry for each kind the search tells apart:
// plain, read-only, hidden, directory and link. The tables below depend on exactly these names, so
// a new entry here changes most of them.
class DirSearchTest : public testing::Test {
 protected:
  void SetUp() override {
    makeDir(t.path("d"));
    makeDir(t.path("d/sub"));
    makeDir(t.path("d/.git"));
    writeFile(t.path("d/f.txt"), "hello");
    writeFile(t.path("d/ro"), "");
    ASSERT_EQ(chmod(t.path("d/ro").c_str(), 0444), 0);
    writeFile(t.path("d/.hid"), "");
    makeLink("sub", t.path("d/link"));
    writeFile(t.path("d/sub/inner"), "");
    // Must come after "inner" is written: without write permission on the directory, an ordinary
    // user could no longer make a file in it.
    ASSERT_EQ(chmod(t.path("d/sub").c_str(), 0555), 0);
  }
  TempDir t;
};

TEST_F(DirSearchTest, AttributeBitsAreMadeUpFromTheEntry) {
  // "*.*" has the DOS meaning of every name, so "sub" and "ro" match without a dot. "." and ".."
  // are not delivered.
  std::map<std::string, int> found = search(t.path("d/*.*"), 0x3f);
  const std::map<std::string, int> expected = {
      {"sub", zib::kAttrDirectory | zib::kAttrReadOnly},
      {".git", zib::kAttrDirectory | zib::kAttrHidden},
      {"f.txt", zib::kAttrArchive},
      {"ro", zib::kAttrArchive | zib::kAttrReadOnly},
      {".hid", zib::kAttrArchive | zib::kAttrHidden},
      {"link", 0},  // a link is no directory and no regular file
  };
  EXPECT_EQ(attributeBits(found), expected);
  // the bits above 0x3f are st_mode's
  EXPECT_EQ(found["sub"] & S_IFMT, S_IFDIR);
  EXPECT_EQ(found["link"] & S_IFMT, S_IFLNK);
  EXPECT_EQ(found["f.txt"] & S_IFMT, S_IFREG);
  // 0x3f is 077, the place of the group and other permission bits, which the attributes take over.
  // The owner's bits lie above it and survive: 0600 is 0x180.
  EXPECT_EQ(found["f.txt"] & 0700 & ~0x3f, 0600 & ~0x3f);
}

TEST_F(DirSearchTest, SizeAndTimeComeFromLstat) {
  zib::dirEntryInfo rec;
  // A pattern without wildcards finds just the one name, so the findNextEntry below has nothing
  // more to deliver.
  ASSERT_EQ(zib::findFirstEntry(t.path("d/f.txt").c_str(), &rec, 0x3f), 0);
  struct stat st;
  ASSERT_EQ(lstat(t.path("d/f.txt").c_str(), &st), 0);
  EXPECT_STREQ(rec.name, "f.txt");
  EXPECT_EQ(rec.size, 5);
  EXPECT_EQ(rec.mtime, static_cast<std::int64_t>(st.st_mtime));
  EXPECT_NE(zib::findNextEntry(&rec), 0);
}

struct MaskCase {
  int attrib;
  std::map<std::string, int> expected;
};

// An entry is held back when it is a directory or hidden and the mask lacks that bit. One that is
// both needs both bits: ".git" (0x12) appears in no row, neither with 0x10 alone nor with 0x02
// alone.
TEST_F(DirSearchTest, MaskHoldsBackDirectoriesAndHiddenEntries) {
  const MaskCase rows[] = {
      // ordinary entries only
      {0, {{"f.txt", 0x20}, {"ro", 0x21}, {"link", 0}}},
      // read-only and archive bits in the mask change nothing
      {zib::kAttrReadOnly | zib::kAttrArchive, {{"f.txt", 0x20}, {"ro", 0x21}, {"link", 0}}},
      // directories, but not hidden ones
      {zib::kAttrDirectory, {{"f.txt", 0x20}, {"ro", 0x21}, {"link", 0}, {"sub", 0x11}}},
      // hidden entries, but not directories
      {zib::kAttrHidden, {{"f.txt", 0x20}, {"ro", 0x21}, {"link", 0}, {".hid", 0x22}}},
      // bits above 0x3f are cut off
      {0x100 | zib::kAttrHidden, {{"f.txt", 0x20}, {"ro", 0x21}, {"link", 0}, {".hid", 0x22}}},
  };
  for (const MaskCase& row : rows) {
    SCOPED_TRACE("mask " + std::to_string(row.attrib));
    EXPECT_EQ(attributeBits(search(t.path("d/*"), row.attrib)), row.expected);
  }
}

struct PatternCase {
  std::string pattern;
  std::map<std::string, int> expected;
};

TEST_F(DirSearchTest, Patterns) {
  // The patterns without a full path are taken from the current directory.
  ASSERT_EQ(chdir(t.path("d").c_str()), 0);
  // The mask used with these rows is 0x3f, which holds nothing back, so the pattern alone decides.
  // "?" finds nothing because the shortest name, "ro", has two characters.
  const PatternCase rows[] = {
      {"*.txt", {{"f.txt", 0x20}}},
      {"s*", {{"sub", 0x11}}},
      {"./[fr]*", {{"f.txt", 0x20}, {"ro", 0x21}}},
      {"?", {}},
      {"F.TXT", {}},  // case counts on Linux
      {t.path("d/.*"), {{".git", 0x12}, {".hid", 0x22}}},
      {"sub/*.*", {{"inner", 0x20}}},
      // the directory part is followed like any typed path
      {t.path("d/link/*"), {{"inner", 0x20}}},
  };
  for (const PatternCase& row : rows) {
    SCOPED_TRACE(row.pattern);
    EXPECT_EQ(attributeBits(search(row.pattern, 0x3f)), row.expected);
  }
}

struct FailCase {
  const char* label;
  std::string pattern;
};

TEST_F(DirSearchTest, NothingFoundIsNonZero) {
  const FailCase rows[] = {
      {"no name matches", t.path("d/nothing*")},
      {"missing directory", t.path("missing/*.*")},
      {"directory is a file", t.path("d/f.txt/*.*")},
      {"no name part", t.path("d/")},
      {"no such name behind a link", t.path("d/link/x")},
  };
  for (const FailCase& row : rows) {
    SCOPED_TRACE(row.label);
    zib::dirEntryInfo rec;
    EXPECT_NE(zib::findFirstEntry(row.pattern.c_str(), &rec, 0x3f), 0);
    // A failed start must still leave the record in a state that findNextEntry can take.
    EXPECT_NE(zib::findNextEntry(&rec), 0) << "the search is over";
  }
}

TEST_F(DirSearchTest, EndingEarlyReleasesTheSearch) {
  zib::dirEntryInfo rec;
  ASSERT_EQ(zib::findFirstEntry(t.path("d/*").c_str(), &rec, 0x3f), 0);
  // Only the first of several matches has been read, so the non-zero result below comes from the
  // ending and not from running out of entries.
  zib::findEndEntry(&rec);
  EXPECT_EQ(rec.find.dir.fd, -1);
  EXPECT_NE(zib::findNextEntry(&rec), 0);
  // Ending a search that has already ended must do no harm.
  zib::findEndEntry(&rec);
}

// Under the DOS rules drive c: stands for a host directory, where dos.host() makes the files.
// Letter case counts neither in the drive nor in the pattern, and both kinds of slash separate.
TEST_F(DirSearchTest, DosRulesMatchIgnoringCase) {
  DosRulesScope dos;
  ASSERT_EQ(mkdir(dos.host('c', "work").c_str(), 0755), 0);
  writeFile(dos.host('c', "work/Read.Me"), "");
  writeFile(dos.host('c', "work/other"), "");
  EXPECT_EQ(attributeBits(search("c:\\work\\*.ME", 0x3f)), (std::map<std::string, int>{{"Read.Me", 0x20}}));
  EXPECT_EQ(attributeBits(search("C:/work/R*", 0x3f)), (std::map<std::string, int>{{"Read.Me", 0x20}}));
  // "c:o*" has no slash after the drive, so it is relative to the current directory on c:, which
  // must be "work" for "other" to be found.
  ASSERT_EQ(chdir(dos.host('c', "work").c_str()), 0);
  EXPECT_EQ(attributeBits(search("c:o*", 0x3f)), (std::map<std::string, int>{{"other", 0x20}}));
}

}  // namespace
