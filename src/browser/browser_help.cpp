// The texts of the browser's help pages.
#include "browser/browser_help.h"

#include <array>

#include "containers/i18n.h"

namespace zib {

namespace {

// The pages of the last call; the texts are looked up anew each time, so a changed locale shows.
std::array<HelpLine, 21> navigatePage;
std::array<HelpLine, 18> searchPage;
std::array<HelpLine, 12> zoomPage;
std::array<HelpLine, 1> heightPage;
// These are static because the caller gets bare pointers: each HelpPage points into one of the
// line arrays above, and showBrowserHelp still reads them between key presses, long after
// browserHelpPages has returned.
std::array<HelpPage, 3> pages;

// The longest page sets the least height: its last line stands on row 20, so it needs 21 rows,
// which is kHelpMinLines. A line added here needs a larger array and a larger kHelpMinLines.
void fillNavigatePage() {
  navigatePage = {{
      {0, _("NAVIGATE MODE:")},
      {1, _("h or <Left>       go left.")},
      {2, _("j or <Down>       go down.")},
      {3, _("k or <Up>         go up.")},
      {4, _("l or <Right>      go right.")},
      {5, _("* or v or <Space> go forward to dir with same name.")},
      {6, _("# or p or <BS>    go backward to dir with same name.")},
      {7, _("^ or a            go to beginning of line.")},
      {8, _("$ or e            go to end of line.")},
      {9, _("1                 go to root dir.")},
      {10, _("g or G            go to last dir.")},
      {11, _("f                 go page forward.")},
      {12, _("b                 go page backward.")},
      {13, _("u                 go half page up.")},
      {14, _("d                 go half page down.")},
      {15, _("<Esc> or q        Abort.")},
      {16, _("/                 Search forward.")},
      {17, _("?                 Search backward.")},
      {18, _("n                 Repeat latest / or ? search.")},
      {19, _("<Enter>           Select directory.")},
      {20, _("Press any key.")},
  }};
}

void fillSearchPage() {
  // The row is stored with each line and need not equal its index: the last entry has index 17 but
  // row 18, which leaves row 17 blank. The array size must match the number of entries, since a
  // missing one would become row 0 with a null text.
  searchPage = {{
      {0, _("SEARCH MODE with wildcard and subdir support:")},
      {1, _("<Left>            go left.")},
      {2, _("<Down>            go down.")},
      {3, _("<Up>              go up.")},
      {4, _("<Right>           go right.")},
      {5, _("CTRL-v            go forward to dir with same name.")},
      {6, _("CTRL-p            go backward to dir with same name.")},
      {7, _("CTRL-a            go to beginning of line.")},
      {8, _("CTRL-e            go to end of line.")},
      {9, _("CTRL-g            go to last dir.")},
      {10, _("CTRL-f            go page forward.")},
      {11, _("CTRL-b            go page backward.")},
      {12, _("CTRL-u            go half page up.")},
      {13, _("CTRL-d            go half page down.")},
      {14, _("<Esc> or CTRL-x   Abort SEARCH MODE.")},
      {15, _("CTRL-n            Repeat latest / or ? search.")},
      {16, _("<Enter>           Select directory.")},
      {18, _("Press any key.")},
  }};
}

// The texts are written by hand and not derived from the key tables in browser_keys.cpp, so a
// changed binding needs its line changed here too.
void fillZoomPage() {
  zoomPage = {{
      {0, _("ZOOMING:")},
      {1, _("z or i or CTRL-i  zoom in.")},
      {2, _("Z or o or CTRL-o  zoom out.")},
      {3, _("c                 condense: fold current level.")},
      {4, _("C                 condense: fold subdir level.")},
      {5, _("w                 condense: fold current and sub levels.")},
      {6, _("y or CTRL-y       uncondense: unfold current and sub levels.")},
      {7, _("r or CTRL-r       uncondense: unfold all directories.")},
      {8, _("-                 fold directory.")},
      {9, _("+ or =            unfold directory.")},
      {10, _("l or <Right>      unfold and go right.")},
      {11, _("Press any key.")},
  }};
}

}  // namespace

const HelpPage* browserHelpPages(int lines, int* count) {
  // With 20 rows the message is chosen, with 21 the three pages.
  if (lines < kHelpMinLines) {
    heightPage = {{{0, _("Screenheight must be > 20 for help")}}};
    // Only the first entry is set; the other two keep whatever an earlier call left, so the caller
    // must stop at *count.
    pages[0] = {heightPage.data(), static_cast<int>(heightPage.size())};
    *count = 1;
    return pages.data();
  }
  fillNavigatePage();
  fillSearchPage();
  fillZoomPage();
  // The order here is the order of display. All three entries are replaced, so a first entry left
  // pointing at heightPage by a call on a small screen does not survive.
  pages = {{{navigatePage.data(), static_cast<int>(navigatePage.size())},
            {searchPage.data(), static_cast<int>(searchPage.size())},
            {zoomPage.data(), static_cast<int>(zoomPage.size())}}};
  *count = static_cast<int>(pages.size());
  return pages.data();
}

}  // namespace zib
