#pragma once

#include <cstdio>
#include <string>

namespace zx::bot {

// One run as the autoplay player saw it, from the first look at the field to
// its end-of-run page.
struct RunRecord {
    double startedAt = 0; // game seconds since the program started
    double endedAt = 0;
    int stage = 0;
    bool event = false;    // the event stage (dogs, triple coins)
    bool hardCore = false; // the jewel gods stood beside the god
    // An event run shows its kills nowhere: -1, an empty cell in the log.
    double kills = 0;
    double coinsAtStart = -1;
    double coinsAtEnd = -1;
    int keys = 0;
    int weapon = 0; // numbers as the shop windows count them
    int skill = 0;
    int invest = 0;
    double hpLost = 0; // in hundredths of the full hit-point bar
    int healModes = 0;
    int skillsCast = 0;
    std::string endReason; // left, fell, declined, stuck
    int stagesOpen = 0;

    double duration() const { return endedAt - startedAt; }
    double coinsEarned() const;
};

// The CSV file of the runs: a header, then a row per run, each flushed as it
// is written so that a killed program leaves every finished run behind.
class RunLog {
public:
    RunLog() = default;
    ~RunLog();
    RunLog(const RunLog&) = delete;
    RunLog& operator=(const RunLog&) = delete;

    // Starts the file (replacing any); false, and a logged line, when it
    // cannot be written. An empty path writes nothing.
    bool open(const std::string& path);
    void write(const RunRecord& run);

    static const char* header();
    static std::string row(const RunRecord& run);

private:
    std::FILE* file_ = nullptr;
};

} // namespace zx::bot
