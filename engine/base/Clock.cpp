#include "engine/base/Clock.h"

#include <chrono>
#include <cmath>
#include <limits>

namespace zx {
namespace {

bool gVirtual = false;
// Kept as a start plus the time advanced since, so that adding thousands of
// 1/60 s frames to an epoch-sized number loses no precision.
double gVirtualBase = 0;
double gVirtualElapsed = 0;

} // namespace

double Clock::now() {
    if (gVirtual)
        return gVirtualBase + gVirtualElapsed;
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::int64_t Clock::nowSeconds() {
    // A virtual clock can be set to anything: saturate rather than convert a
    // value beyond 64 bits (undefined).
    constexpr double kLimit = 9223372036854775807.0; // 2^63
    const double seconds = std::floor(now());
    if (std::isnan(seconds))
        return 0;
    if (seconds >= kLimit)
        return std::numeric_limits<std::int64_t>::max();
    if (seconds < -kLimit)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(seconds);
}

bool Clock::isVirtual() {
    return gVirtual;
}

void Clock::useVirtual(double startSeconds) {
    gVirtual = true;
    gVirtualBase = startSeconds;
    gVirtualElapsed = 0;
}

void Clock::useReal() {
    gVirtual = false;
}

void Clock::set(double seconds) {
    if (gVirtual) {
        gVirtualBase = seconds;
        gVirtualElapsed = 0;
    }
}

void Clock::advance(double seconds) {
    if (gVirtual)
        gVirtualElapsed += seconds;
}

} // namespace zx
