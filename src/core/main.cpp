// The entry point: start-up, the argument loop, then the choice and the change of directory.
#include <unistd.h>

#include <cstdio>

#include "core/choose_change.h"
#include "core/options.h"
#include "core/run_state.h"
#include "core/startup.h"

int main(int argc, char** argv) {
  // Standard output buffers as it would by default, in a block of our own: allocated at the first
  // output, the block would come right after the tree print frees its million-line list, and malloc
  // would first sweep all those freed chunks (about 6% of that print).
  static char outputBlock[BUFSIZ];
  std::setvbuf(stdout, outputBlock, isatty(STDOUT_FILENO) ? _IOLBF : _IOFBF, sizeof outputBlock);
  // Static: the run state holds thirteen path buffers.
  static zib::RunState state;
  zib::Next next = zib::startUp(state);
  if (next == zib::Next::goOn) next = zib::runArgumentLoop(state, argc, argv);
  if (next == zib::Next::fail) return zib::kExitFailure;
  if (next == zib::Next::goOn) zib::chooseAndChange(state);
  zib::endRun(state);
  return zib::kExitOk;
}
