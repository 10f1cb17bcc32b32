#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace zx::desktop {

// What each minute of game time cost, for long headless plays (the soak
// script reads it): one CSV row per minute with the game time, the frame
// steps' median, 99th percentile and longest (this thread's CPU time, in
// microseconds), the process's resident memory then (in KiB) and the nodes
// of the running scene then (what the frames had to do: later runs on
// later stages with more bought are heavier fields).
class FrameStats final {
public:
    // Starts the file with its header; false (and nothing kept) when it
    // cannot be written. nodes counts the running scene's nodes.
    bool open(const std::string& path, std::function<std::size_t()> nodes);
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
    std::function<std::size_t()> nodes_;
    std::vector<double> steps_;
    double stepStart_ = 0;
    double nextRow_ = 60;
};

} // namespace zx::desktop
