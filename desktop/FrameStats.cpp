/*
 * Collects the thread CPU time of each step and writes a CSV row whenever game time reaches the
 * next row mark. A step is timed between startStep and endStep, which must come in that order and
 * do nothing until open has succeeded. Each row covers the steps since the row before it and is
 * flushed at once.
 */
#include "desktop/FrameStats.h"

#include <algorithm>
#include <ctime>

#include <unistd.h>

namespace zx::desktop {
namespace {

constexpr double kRowEvery = 60; // game seconds

// Needs a sorted, non-empty vector, as size() - 1 wraps at zero. It rounds to the nearest index: q
// 0.99 of 3600 steps gives 3563.
double At(std::vector<double>& sorted, double q) {
    const auto i = static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(i, sorted.size() - 1)];
}

} // namespace

bool FrameStats::open(const std::string& path, std::function<std::size_t()> nodes) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_)
        return false;
    nodes_ = std::move(nodes);
    std::fputs("game_seconds,frames,step_median_us,step_p99_us,step_max_us,rss_kib,nodes\n", file_);
    std::fflush(file_);
    steps_.reserve(static_cast<std::size_t>(kRowEvery * 240));
    return true;
}

FrameStats::~FrameStats() {
    if (file_)
        std::fclose(file_);
}

double FrameStats::threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

long FrameStats::residentKiB() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    long size = 0, resident = 0;
    const bool read = std::fscanf(statm, "%ld %ld", &size, &resident) == 2;
    std::fclose(statm);
    // statm counts pages, so 4096-byte pages count 4 KiB each.
    return read ? resident * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

void FrameStats::startStep() {
    if (file_)
        stepStart_ = threadSeconds();
}

void FrameStats::endStep(double gameSeconds) {
    if (!file_)
        return;
    steps_.push_back(threadSeconds() - stepStart_);
    // The tolerance lets a sum of inexact frame times just under 60 still count as 60.
    if (gameSeconds + 1e-9 >= nextRow_) {
        writeRow(gameSeconds);
        nextRow_ += kRowEvery;
    }
}

void FrameStats::writeRow(double gameSeconds) {
    if (steps_.empty())
        return;
    std::sort(steps_.begin(), steps_.end());
    std::fprintf(file_, "%.0f,%zu,%.1f,%.1f,%.1f,%ld,%zu\n", gameSeconds, steps_.size(),
                 At(steps_, 0.5) * 1e6, At(steps_, 0.99) * 1e6, steps_.back() * 1e6, residentKiB(),
                 nodes_ ? nodes_() : 0);
    std::fflush(file_);
    steps_.clear();
}

} // namespace zx::desktop
