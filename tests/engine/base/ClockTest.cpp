#include "engine/base/Clock.h"

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace zx {
namespace {

// Whole seconds round down, so a stamp never lies in the future, and stay
// exact far past the range of a 32-bit count.
TEST(ClockTest, WholeSecondsRoundDown) {
    struct Case {
        double now;
        std::int64_t seconds;
    };
    const Case cases[] = {
        {0.0, 0},
        {59.999, 59},
        {1'798'027'200.75, 1'798'027'200},
        {4'102'444'800.5, 4'102'444'800}, // 2100, beyond INT_MAX
        {-0.25, -1},
        {1e300, std::numeric_limits<std::int64_t>::max()}, // a virtual clock set far off saturates
        {-1e300, std::numeric_limits<std::int64_t>::min()},
    };
    for (const Case& c : cases) {
        Clock::useVirtual(c.now);
        EXPECT_EQ(Clock::nowSeconds(), c.seconds) << c.now;
    }
    Clock::useReal();
}

} // namespace
} // namespace zx
