#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace zx::desktop {

// What each minute of game time cost, for long headless plays (the soak
// script reads it): one CSV row per minute with the game time, the frame
// steps' median, 99th percentile and longest (this thread's CPU time, in
// microseconds) and the process's resident memory then (in KiB).
class FrameStats final {
public:
    // Starts the file with its header; false (and nothing kept) when it
    // cannot be written.
    bool open(const std::string& path);
    bool isOpen() const { return file_ != nullptr; }
    ~FrameStats();
    FrameStats() = default;
    FrameStats(const FrameStats&) = delete;
    FrameStats& operator=(const FrameStats&) = delete;

    // Around one frame step.
    void startStep();
    void endStep(double gameSeconds);

    // This thread's CPU time, in seconds.
    static double threadSeconds();
    // The process's resident memory now, in KiB (0 when it cannot be read).
    static long residentKiB();

private:
    void writeRow(double gameSeconds);

    std::FILE* file_ = nullptr;
    std::vector<double> steps_;
    double stepStart_ = 0;
    double nextRow_ = 60;
};

} // namespace zx::desktop
