/*
 * Runs an inner interval action on a bent clock: the wrapper's own step turns elapsed time into t,
 * update passes that through ease, and the inner action gets only update calls, so its own elapsed
 * time stays at 0.
 */
#include "engine/actions/ActionEase.h"

#include <cmath>

namespace zx {

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    inner_->update(ease(t));
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    return action ? autoreleased(new EaseIn(action, rate)) : nullptr;
}

float EaseIn::curve(float t, float rate) {
    return std::pow(t, rate);
}

float EaseIn::ease(float t) const {
    return curve(t, rate_);
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return action ? autoreleased(new EaseOut(action, rate)) : nullptr;
}

float EaseOut::ease(float t) const {
    // A rate of 0 has no 1 / rate, so the action is at its end from the first update.
    return rate_ == 0 ? 1.0f : std::pow(t, 1 / rate_);
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    return action ? autoreleased(new EaseInOut(action, rate)) : nullptr;
}

float EaseInOut::ease(float t) const {
    // With rate 2, t = 0.25 gives 0.5 * 0.5^2 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875.
    const float twice = 2 * t;
    if (twice < 1)
        return 0.5f * std::pow(twice, rate_);
    return 1.0f - 0.5f * std::pow(2 - twice, rate_);
}

} // namespace zx
