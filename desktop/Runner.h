#pragma once

#include "desktop/Options.h"

namespace zx::desktop {

// The program once its options are read: checks the input script, the data
// folder and the resources, starts the host and the game, runs it in a
// window or headless until it is over (the time asked for, the window closed,
// a stop signal or the game's own quit), always through the background hook
// so everything is saved, then prints the summary when asked.
//
// Returns the exit code: 0 for a run that ended normally (a stop signal
// included), 1 when the game could not start or its screenshot could not be
// written, 2 for an input script that cannot be used.
int runProgram(const Options& options);

} // namespace zx::desktop
