// The tree choices of the driver (-g, -gd, -ga): the tree of all tree-data files of the run when no name is
// given, and the tree of several matches.
#include "core/tree_choices.h"

#include <cstdio>
#include <cstring>

#include "browser/browser_loop.h"
#include "browser/tree_build.h"
#include "browser/tree_lines.h"
#include "core/choose_change.h"
#include "core/tree_data.h"

namespace zib {

namespace {

// The trees of the run: each is built at most once and kept to the end of the process. Only stored,
// never read: `used` keeps an optimising compiler from dropping them, so that the trees stay reachable
// and a leak checker does not take them for lost.
[[gnu::used]] dirnode* allFilesTree = nullptr;
[[gnu::used]] dirnode* matchesTree = nullptr;

nameset* loadAllTreeFiles(const RunState& state) {
  nameset* list = namesetNew();
  if (state.useDefaultTreeFile) loadTreeFile(state.treeFile, list, 0);
  loadTreeFile(state.extraFile, list, 1);
  for (int i = 0; i < state.extraTreeFiles->size; i++) loadTreeFile(state.extraTreeFiles->array[i], list, 0);
  for (int i = 0; i < state.relativeTreeFiles->size; i++) {
    loadRelativeTreeFile(state.relativeTreeFiles->array[i], list);
  }
  return list;
}

}  // namespace

Next chooseFromAllTreeFiles(RunState& state) {
  nameset* list = loadAllTreeFiles(state);
  dirnode* tree = allFilesTree = newTreeRoot();
  buildTreeFromNameset(list, tree);
  layoutTree(tree);
  freeNameset(list, 1);
  if (state.graphics & kGraphicsPrint) {
    dumpTree(tree);
    writeIdleScriptWithDrive(state);
    return Next::endRun;
  }
  text chosen = browseTree(tree, &state.keepDrive, state.ignoreCase, state.graphics);
  if (chosen == nullptr) {
    writeIdleScriptWithDrive(state);
    return Next::endRun;
  }
  addToNamesetArray(textNew(chosen), state.perfect);
  return Next::goOn;
}

int chooseMatchInTree(RunState& state, nameset* list) {
  dirnode* tree = matchesTree = newTreeRoot();
  buildTreeFromNameset(list, tree);
  layoutTree(tree);
  text chosen = browseTree(tree, &state.keepDrive, state.ignoreCase, state.graphics);
  if (chosen == nullptr || std::strlen(chosen) >= kStateBufferSize) {
    writeIdleScriptWithDrive(state);
    return -1;
  }
  std::snprintf(state.target, kStateBufferSize, "%s", chosen);
  return 0;
}

}  // namespace zib
