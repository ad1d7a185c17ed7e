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
  // The zoom stack of an earlier call may still hold placeholders whose links lead into its tree;
  // it is left to the run, as that tree is.
  zoomStack = dirnodeNew(nullptr, nullptr, nullptr);
  searchBuffer[0] = '\0';
  searchMode = 0;
  treeLines = lines;
  screenRow = -1;
  horizontalOffset = 0;
}

}  // namespace zib
