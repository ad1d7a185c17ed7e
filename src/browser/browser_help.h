#pragma once
// The texts of the browser's help pages, as rows of a page; the screen file shows them.

namespace zib {

// One line of a help page: the row of the tree area and the text, already translated.
struct HelpLine {
  int row;
  const char* text;
};

// One help page: its lines in row order.
struct HelpPage {
  const HelpLine* lines;
  int count;
};

// Fewest tree rows that show the help pages; a smaller area shows only the height message.
constexpr int kHelpMinLines = 21;

// The pages shown on a tree area of `lines` rows: the three help pages, or a single page holding
// the height message when `lines` is 20 or less. Sets *count to the number of pages. The array and
// its texts are owned by this module and rebuilt (translated anew) by the next call.
const HelpPage* browserHelpPages(int lines, int* count);

}  // namespace zib
