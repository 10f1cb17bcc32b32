#pragma once

namespace zx::game {

// The draw the play scene uses wherever a choice mixes the clock in: the
// current time in whole seconds plus a random non-negative number, modulo n,
// always in 0..n-1 (an n below 1 counts as 1). The random part comes from
// Commons::GetRandom, so it follows the virtual clock in headless runs.
int TimeRandomMod(int n);

} // namespace zx::game
