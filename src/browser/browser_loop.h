#pragma once
// The interactive tree browser.
#include "containers/dirnode.h"
#include "containers/text.h"

namespace zib {

// The `graphics` bit of -K: the browser in colours.
constexpr int kBrowserColours = 8;

// Lets the user choose a directory in the laid-out tree below the root `tree` on the full screen.
// The cursor starts at the current directory (as far as the tree has it). `keepDrive` points to the
// keep-drive flag; `ignoreCase` 1 makes searches ignore letter case; kBrowserColours in `graphics` turns
// the colours on, kAlternativeNavigation (browser/tree_nav.h) the alternative navigation. Returns the chosen path, normalised, in a buffer of
// static storage that the next call overwrites (the caller does not free it); null when the user
// aborts, when `tree` is null or when the screen cannot be made. The tree keeps its fold flags.
text browseTree(dirnode* tree, int* keepDrive, int ignoreCase, int graphics);

}  // namespace zib
