/*
 * Writes finished runs to a CSV file, one row per RunRecord. open creates the file and puts the
 * header in it, write appends and flushes a row, and the destructor closes it. Without an open
 * file, write does nothing, so callers need not ask whether logging is on.
 */
#include "desktop/bot/RunLog.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/base/Json.h"
#include "engine/base/Log.h"

namespace zx::bot {
namespace {

// Rounds to three decimals, so 12.34567 becomes 12.346; NaN and infinity give an empty cell.
std::string number(double value) {
    return std::isfinite(value) ? Json::numberText(std::round(value * 1000) / 1000) : "";
}

} // namespace

double RunRecord::coinsEarned() const {
    // A negative count means the coins were never read, and then no earnings are claimed.
    if (coinsAtStart < 0 || coinsAtEnd < 0)
        return 0;
    return coinsAtEnd - coinsAtStart;
}

RunLog::~RunLog() {
    if (file_)
        std::fclose(file_);
}

bool RunLog::open(const std::string& path) {
    if (path.empty())
        return true;
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        ZX_LOGE("bot: cannot write the run log %s (%s)", path.c_str(), std::strerror(errno));
        return false;
    }
    std::fprintf(file_, "%s\n", header());
    std::fflush(file_);
    return true;
}

void RunLog::write(const RunRecord& run) {
    if (!file_)
        return;
    std::fprintf(file_, "%s\n", row(run).c_str());
    std::fflush(file_);
}

const char* RunLog::header() {
    return "time,stage,event,hard_core,duration,kills,coins_earned,coins,keys,weapon,skill,"
           "investment,hp_lost,heal_modes,skills_cast,end_reason,stages_open";
}

std::string RunLog::row(const RunRecord& run) {
    // The order must match the columns of header() one for one.
    const std::string fields[] = {
        number(run.endedAt),       number(run.stage),
        run.event ? "1" : "0",     run.hardCore ? "1" : "0",
        number(run.duration()),    number(run.kills < 0 ? NAN : run.kills),
        number(run.coinsEarned()), number(std::max(run.coinsAtEnd, 0.0)),
        number(run.keys),          number(run.weapon),
        number(run.skill),         number(run.invest),
        number(run.hpLost),        number(run.healModes),
        number(run.skillsCast),    run.endReason,
        number(run.stagesOpen),
    };
    std::string line;
    for (const std::string& field : fields) {
        // The address test keeps the comma after an empty first cell, when line is still empty at
        // the second field.
        if (!line.empty() || &field != &fields[0])
            line += ',';
        line += field;
    }
    return line;
}

} // namespace zx::bot
