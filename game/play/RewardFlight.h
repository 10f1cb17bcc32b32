#pragma once

#include <cstddef>

#include "engine/actions/ActionInterval.h"
#include "engine/actions/PartClock.h"
#include "engine/base/Types.h"

namespace zx::game {

// A reward's flight to its counter, as one action: it waits, fades in, hops
// twice, flies into the counter (eased in) while shrinking to half its size,
// fades out and then runs its arrival (which credits the reward). Frame for
// frame it does exactly what this sequence does:
//   Sequence(DelayTime(wait), FadeIn(fadeIn), JumpBy(jump, (0, 10), 10, 2),
//            Spawn(EaseIn(MoveTo(fly, counter), 2), ScaleTo(fly, 0.5)),
//            FadeOut(fadeOut), arrival)
// but as one object instead of ten: the swords of a skill kill fifty enemies
// in one frame and set two hundred coins flying.
class RewardFlight final : public ActionInterval {
public:
    struct Timing {
        float wait, fadeIn, jump, fly, fadeOut;
    };
    // Null without an arrival.
    static RewardFlight* create(const Timing& timing, Point counter, FiniteTimeAction* arrival);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    enum Part : std::size_t { kWait, kFadeIn, kHop, kFly, kFadeOut, kArrival, kParts };
    struct Parts; // the parts as the part clock sees them
    RewardFlight(const float (&durations)[kParts], Point counter, FiniteTimeAction* arrival);
    static float total(const float (&durations)[kParts]);

    float ends_[kParts]; // cumulative end times
    float fly_;
    Point counter_;
    RefPtr<FiniteTimeAction> arrival_;
    PartClock clock_;
    StackedMove move_;
    // The flight into the counter, from where and how big the reward was
    // when it set off.
    Point flyDelta_;
    float scaleFromX_ = 1, scaleFromY_ = 1;
    bool flown_ = false;
};

} // namespace zx::game
