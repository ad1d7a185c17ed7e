// The browser state's start form.
#include "browser/browser_state.h"

namespace zib {

void resetBrowserState(BrowserState* state, dirnode* current, int lines) {
  state->currentNode = current;
  // The zoom stack of an earlier call goes with its placeholders and their names; the links they
  // hold lead into that call's tree, which is not touched.
  freeDirnode(state->zoomStack, 1);
  state->zoomStack = dirnodeNew(nullptr, nullptr, nullptr);
  state->searchBuffer[0] = '\0';
  state->searchMode = 0;
  state->treeLines = lines;
  state->screenRow = -1;
  state->horizontalOffset = 0;
}

}  // namespace zib
