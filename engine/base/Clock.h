#pragma once

#include <cstdint>

namespace zx {

// The engine's one wall clock, in seconds since the epoch. Every "now" of the
// game (random seeds, record stamps, energy, the host's day and hour) reads it.
// Real time on the desktop; in headless runs and tests a virtual clock that the
// director advances by each frame's dt and that tests may set or move.
class Clock final {
public:
    static double now();
    // now() in whole seconds, rounded down: what record stamps, the energy
    // count and random seeds use.
    static std::int64_t nowSeconds();

    static bool isVirtual();
    // Switches to the virtual clock, starting at the given time.
    static void useVirtual(double startSeconds);
    // Back to real time.
    static void useReal();
    // Virtual clock only: move to a time (backwards too) or forward by seconds.
    static void set(double seconds);
    static void advance(double seconds);
};

} // namespace zx
