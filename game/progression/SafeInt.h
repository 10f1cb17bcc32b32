#pragma once

#include <climits>
#include <cstdint>

namespace zx::game {

// Integer steps on saved counters. A restored or damaged text can hold any
// 32-bit value, so sums and differences are taken in 64 bits and saturated
// back into an int instead of overflowing.
inline int ClampToInt(std::int64_t value) {
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

inline int SaturatingAdd(int a, int b) {
    return ClampToInt(static_cast<std::int64_t>(a) + b);
}

inline int SaturatingSub(int a, int b) {
    return ClampToInt(static_cast<std::int64_t>(a) - b);
}

} // namespace zx::game
