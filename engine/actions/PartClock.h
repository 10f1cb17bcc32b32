#pragma once

#include <algorithm>
#include <cstddef>

#include "engine/actions/Action.h"

namespace zx {

// The clock of an action made of parts that run one after another: Sequence,
// and actions that fuse a fixed sequence into one object. Time is split at the
// parts' cumulative ends; when a split is crossed the earlier part is completed
// (t = 1) and stopped before the next starts, even when one frame jumps over
// several. A zero-length part runs exactly once, when its turn is reached.
//
// The parts are given by the owner, as an object with count(), end(i) (the
// cumulative end time of part i), start(i, target), update(i, t) and stop(i).
class PartClock {
public:
    // Splits are sums of frame intervals too; see the epsilon of
    // ActionInterval.
    static constexpr float kSplitEpsilon = 1e-6f;

    void reset() {
        current_ = 0;
        started_ = false;
    }
    // No part has been completed yet.
    bool atFirstPart() const { return current_ == 0; }

    // Brings the parts to the owner's normalised time t of its duration.
    // Inlined into each owner's update: it runs for every sequence of every
    // node each frame, and a call of its own cost them all more than the clock.
    template <typename Parts>
    [[gnu::always_inline]] void advance(Parts& parts, const Action& owner, float t,
                                        float duration) {
        Node* const target = owner.getTarget();
        if (!target)
            return;
        const float now = t >= 1 ? duration : t * duration;
        while (current_ < parts.count()) {
            const float start = current_ == 0 ? 0 : parts.end(current_ - 1);
            const float end = parts.end(current_);
            if (now + kSplitEpsilon < start)
                return;
            if (!started_) {
                parts.start(current_, target);
                started_ = true;
            }
            if (now + kSplitEpsilon < end && t < 1) {
                parts.update(current_, std::clamp((now - start) / (end - start), 0.0f, 1.0f));
                return;
            }
            parts.update(current_, 1);
            // Game code run by the part may have stopped the owner.
            if (!owner.getTarget())
                return;
            parts.stop(current_);
            ++current_;
            started_ = false;
        }
    }

    // Stops the part that is running, if any.
    template <typename Parts>
    void stop(Parts& parts) {
        if (current_ < parts.count() && started_)
            parts.stop(current_);
        started_ = false;
    }

private:
    std::size_t current_ = 0; // first part not yet completed
    bool started_ = false;
};

} // namespace zx
