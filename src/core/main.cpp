// The entry point: start-up, the argument loop, then the choice and the change of directory.
#include "core/choose_change.h"
#include "core/options.h"
#include "core/run_state.h"
#include "core/startup.h"

int main(int argc, char** argv) {
  // Static: the run state holds thirteen path buffers.
  static zib::RunState state;
  zib::Next next = zib::startUp(state);
  if (next == zib::Next::goOn) next = zib::runArgumentLoop(state, argc, argv);
  if (next == zib::Next::fail) return zib::kExitFailure;
  if (next == zib::Next::goOn) zib::chooseAndChange(state);
  zib::endRun(state);
  return zib::kExitOk;
}
