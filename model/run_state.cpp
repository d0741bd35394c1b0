// Run flags, clocks and the hook table, all starting empty.
#include "model/run_state.h"

namespace velantor {

bool StopRequested = false;
bool Paused = false;
bool ResetRequested = false;
bool SingleMode = false;

Extended RfClock = 0;
Extended StepTime = 0;

TRunHooks RunHooks;

} // namespace velantor
