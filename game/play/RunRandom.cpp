/*
 * Mixes whole clock seconds with a random draw and reduces the sum modulo n.
 */
#include "game/play/RunRandom.h"

#include <climits>
#include <cmath>

#include "engine/base/Clock.h"
#include "game/app/Commons.h"

namespace zx::game {

int TimeRandomMod(int n) {
    if (n < 1)
        n = 1;
    const auto seconds = static_cast<long long>(std::floor(Clock::now()));
    // Summed in 64 bits: a draw near INT_MAX plus the seconds would overflow an int.
    const long long sum = seconds + Commons::GetRandom(true, INT_MAX);
    const long long r = sum % n;
    return static_cast<int>(r < 0 ? r + n : r);
}

} // namespace zx::game
