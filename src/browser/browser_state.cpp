// The browser state of static storage; one set per run, put in its start form by every browser call.
#include "browser/browser_state.h"

namespace zib {

dirnode* currentNode = nullptr;
dirnode* zoomStack = nullptr;
char searchBuffer[kSearchBufferSize] = "";
int searchMode = 0;
int treeLines = 0;
int screenRow = -1;
int horizontalOffset = 0;

void resetBrowserState(dirnode* current, int lines) {
  currentNode = current;
  // The zoom stack of an earlier call goes with its placeholders and their names; the links they
  // hold lead into that call's tree, which is not touched.
  freeDirnode(zoomStack, 1);
  zoomStack = dirnodeNew(nullptr, nullptr, nullptr);
  searchBuffer[0] = '\0';
  searchMode = 0;
  treeLines = lines;
  screenRow = -1;
  horizontalOffset = 0;
}

}  // namespace zib
