// The version report, the licence notice and the usage text, as printed on standard output.
#include "core/version_usage.h"

#include <clocale>
#include <curses.h>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "build_settings.h"
#include "support/fixture.h"

namespace zib {
namespace {

// Runs any callable that prints and gives back what it wrote. The capture covers only the time of
// the call, so each use starts with empty text.
template <typename Print>
std::string printed(Print print) {
  CaptureStdout();
  print();
  // Empties the stdio buffer while the capture is still on, so that text print() left there counts
  // towards this result and not towards later output.
  std::fflush(stdout);
  return GetCapturedStdout();
}

// The banner with the version and the build date; `gap` is the blank run on each side of the version.
std::string bannerOf(const std::string& gap) {
  // The gap stands before and after the version only; the blanks around the dash are fixed. The
  // version report and the licence use one blank, the usage text two.
  return "zib" + gap + kVersion + gap + "(" + kBuildDate + ") - Ombrel";
}

// The build gives its date as the texts show it: month abbreviation, day, year.
TEST(BuildSettings, DateForm) {
  // regex_match must cover the whole string. A one-digit day takes one blank: "Jan 5 2024" passes,
  // "Jan  5 2024" with a padded day does not. Only the form counts, so a day of 39 would pass.
  EXPECT_TRUE(std::regex_match(kBuildDate, std::regex("(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) "
                                                      "[0-3]?[0-9] [0-9]{4}")))
      << kBuildDate;
}

TEST(PrintVersion, Report) {
  std::setlocale(LC_CTYPE, "C.UTF-8");
  std::vector<std::string> lines = linesOf(printed([] { printVersion("/opt/zib/share/locale"); }));
  // Put back before the first assertion, because a failing ASSERT_EQ leaves the test at once and
  // would skip it.
  std::setlocale(LC_CTYPE, "C");
  // The banner and the 12 lines of `rest`; with the size settled, lines[0] and begin() + 1 below
  // are valid.
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[0], bannerOf(" "));
  const std::vector<std::string> rest = {
      "Chdir for Dos and Unix.",
      "",
      "Linux version.",
      "This version is for Linux bash.",
      std::string("Interface: ncurses ") + NCURSES_VERSION,
      "Native language support included.",
      "LOCALEDIR=/opt/zib/share/locale",
      "Current locale uses UTF-8 encoding.",
      "With Unicode support.",
      "",
      "Download the latest executables and sources from:",
      kDownloadUrl,
  };
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), rest);
}

TEST(PrintLicense, BannerThenNotice) {
  std::vector<std::string> lines = linesOf(printed([] { printLicense(); }));
  ASSERT_GT(lines.size(), 3u);
  EXPECT_EQ(lines[0], bannerOf(" "));
  EXPECT_EQ(lines[1], "Chdir for Dos and Unix.");
  // Searched as one string, so it does not matter on which line a phrase stands, only that no line
  // break splits it.
  std::string all = printed([] { printLicense(); });
  EXPECT_NE(all.find("GNU General Public License"), std::string::npos);
  EXPECT_NE(all.find("version 3"), std::string::npos);
  EXPECT_NE(all.find("LICENSE"), std::string::npos);
}

TEST(PrintUsage, Text) {
  std::vector<std::string> lines = linesOf(printed([] { printUsage(); }));
  ASSERT_EQ(lines.size(), 10u + 49u + 1u);
  EXPECT_EQ(lines[0], bannerOf("  "));
  EXPECT_EQ(lines[1], "Usage: zib [-a[a]] [-A <path>] [-b] [-c] [-d <drive>] [-e[e]] [-E <path>]");
  EXPECT_EQ(lines[5], "       [-z #] [-[#]] [+[#]] [=] [drive:][dir]");
  EXPECT_EQ(lines[6], "");
  EXPECT_EQ(lines[8], "          Wildcards *, ? and [SET] are supported!");
  EXPECT_EQ(lines[9], "");
  EXPECT_EQ(lines[10], "options:");
  struct Row {
    int line;
    std::string text;
  };
  const Row rows[] = {
      {11, "  -a             Add current path to treefile"},
      {16, "  -d             set <drive> for stack & go files (DOS)"},
      {27, "  -h, --help     show this Help"},
      {44, "  -rmtree        Remove <dir> recursive"},
      {45, "  -s             Scan disk from $HOME"},
      {50, "  -v, --verbose  Verbose operation"},
      {51, "  -V, --version  print Version info"},
      {58, "  =              Show stack"},
      {59, "This version is for Linux bash."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    EXPECT_EQ(lines[row.line], row.text);
  }
  // Every option line: two blanks, the option filled to 15 characters, the description; the
  // options in their order.
  const char* const options[] = {
      "-a", "-aa", "-A", "-b", "-c", "-d", "-e", "-ee", "-E", "-f", "+f", "-g", "-ga", "-gd", "-G", "-GN",
      "-h, --help", "-i", "+i", "-j", "-K", "-k", "-l", "-L", "-m", "-M", "-n", "+n", "-N", "-o", "-od", "-q",
      "-r", "-rmtree", "-s", "-S", "+S", "-u", "+u", "-v, --verbose", "-V, --version", "-w", "-x", "-xf",
      "-z", "-", "+", "="};
  ASSERT_EQ(std::size(options), 48u);
  for (int i = 0; i < 48; i++) {
    const std::string& line = lines[11 + i];
    SCOPED_TRACE(line);
    std::string field = options[i];
    // Two blanks and 15 characters make the 17 compared: "-h, --help" has 10 characters and gets 5
    // blanks. A name longer than 15 would make the unsigned difference wrap round.
    EXPECT_EQ(line.substr(0, 17), "  " + field + std::string(15 - field.size(), ' '));
    ASSERT_GT(line.size(), 17u);
    // The description starts exactly in column 17, so additional padding fails too.
    EXPECT_NE(line[17], ' ');
  }
}

TEST(FreeMainLists, FreesEverythingAndTakesNull) {
  nameset* lists[6];
  for (nameset*& list : lists) list = namesetOf({"/a", "/b"});
  ZibStack* stack = ZibStackNew(10);
  addToZibStackDir(textNew("/s"), stack);
  // The sixth list comes after the stack in the argument order. Every list was made separately, so
  // none is handed over twice.
  EXPECT_EQ(freeMainLists(lists[0], lists[1], lists[2], lists[3], lists[4], stack, lists[5]), 0);
  EXPECT_EQ(freeMainLists(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
}

}  // namespace
}  // namespace zib
