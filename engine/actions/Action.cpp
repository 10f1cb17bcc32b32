#include "engine/actions/Action.h"

#include <algorithm>

namespace zx {
namespace {

// Elapsed times are sums of frame intervals; a duration reached within this
// much counts as reached, so a 1 s action ends on the 60th 1/60 s frame.
constexpr double kEpsilon = 1e-6;

} // namespace

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

void Action::step(float) {}

void Action::update(float) {}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    float t = 1;
    if (duration_ > 0) {
        const double ratio = (elapsed_ + kEpsilon >= duration_) ? 1.0 : elapsed_ / duration_;
        t = static_cast<float>(std::clamp(ratio, 0.0, 1.0));
    }
    update(t);
}

bool ActionInterval::isDone() const {
    return elapsed_ + kEpsilon >= duration_;
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1);
}

Speed* Speed::create(ActionInterval* action, float speed) {
    if (!action)
        return nullptr;
    return autoreleased(new Speed(action, speed));
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void Speed::stop() {
    inner_->stop();
    Action::stop();
}

void Speed::step(float dt) {
    inner_->step(dt * speed_);
}

bool Speed::isDone() const {
    return inner_->isDone();
}

} // namespace zx
