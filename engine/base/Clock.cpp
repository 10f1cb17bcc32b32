#include "engine/base/Clock.h"

#include <chrono>

namespace zx {
namespace {

bool gVirtual = false;
double gVirtualNow = 0;

} // namespace

double Clock::now() {
    if (gVirtual)
        return gVirtualNow;
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

bool Clock::isVirtual() {
    return gVirtual;
}

void Clock::useVirtual(double startSeconds) {
    gVirtual = true;
    gVirtualNow = startSeconds;
}

void Clock::useReal() {
    gVirtual = false;
}

void Clock::set(double seconds) {
    if (gVirtual)
        gVirtualNow = seconds;
}

void Clock::advance(double seconds) {
    if (gVirtual)
        gVirtualNow += seconds;
}

} // namespace zx
