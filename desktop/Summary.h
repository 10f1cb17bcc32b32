#pragma once

#include <string>

namespace zx::desktop {

// What the run itself measured; the rest of the summary comes from the
// game's managers and the engine's counters.
struct RunFigures {
    double gameSeconds = 0;
    double wallSeconds = 0;
    unsigned long long frames = 0;
    std::size_t missingTextKeys = 0;
};

// The summary as one line of JSON, its keys always present and in this order:
// runs, kills, run_kills, coins, keys, weapon, skill, invest, stages_open, game_seconds,
// wall_seconds, frames, blank_fallbacks, missing_text_keys, log_errors.
std::string summaryLine(const RunFigures& run);

} // namespace zx::desktop
