#include "game/play/RewardFlight.h"

#include "engine/actions/ActionEase.h"
#include "engine/scene/Node.h"

namespace zx::game {
namespace {

// The hop: ten points up over two jumps ten points high.
constexpr Point kHopDelta{0, 10};
constexpr float kHopHeight = 10;
constexpr int kHops = 2;
constexpr float kFlyEaseRate = 2;
constexpr float kArrivedScale = 0.5f;

// As every timed action takes its duration.
float durationOf(float seconds) {
    return seconds < 0 ? 0 : seconds;
}

} // namespace

struct RewardFlight::Parts {
    RewardFlight& flight;

    std::size_t count() const { return kParts; }
    float end(std::size_t i) const { return flight.ends_[i]; }

    void start(std::size_t i, Node* target) {
        switch (i) {
        case kHop:
            flight.move_.start(target);
            break;
        case kFly:
            flight.flown_ = false;
            flight.move_.start(target);
            flight.flyDelta_ = flight.counter_ - target->getPosition();
            flight.scaleFromX_ = target->getScaleX();
            flight.scaleFromY_ = target->getScaleY();
            break;
        case kArrival:
            flight.arrival_->startWithTarget(target);
            break;
        default:
            break;
        }
    }

    void update(std::size_t i, float t) {
        Node* const target = flight.target_;
        if (!target)
            return;
        switch (i) {
        case kFadeIn:
            target->setOpacity(FadeIn::opacityAt(t));
            break;
        case kHop:
            flight.move_.place(target, JumpBy::offsetAt(t, kHopDelta, kHopHeight, kHops));
            break;
        case kFly:
            fly(target, t);
            break;
        case kFadeOut:
            target->setOpacity(FadeOut::opacityAt(t));
            break;
        case kArrival:
            flight.arrival_->update(t);
            break;
        default:
            break;
        }
    }

    void stop(std::size_t i) {
        if (i == kArrival)
            flight.arrival_->stop();
    }

    // The move and the shrink run side by side on the part's clock, as a
    // spawn runs them, and stay where they ended once they reach it.
    void fly(Node* target, float t) {
        if (flight.flown_)
            return;
        const float d = flight.fly_;
        const float now = t * d;
        const float local = (d <= 0 || now >= d || t >= 1) ? 1.0f : now / d;
        flight.move_.place(target, flight.flyDelta_ * EaseIn::curve(local, kFlyEaseRate));
        target->setScaleX(flight.scaleFromX_ + (kArrivedScale - flight.scaleFromX_) * local);
        target->setScaleY(flight.scaleFromY_ + (kArrivedScale - flight.scaleFromY_) * local);
        if (local >= 1)
            flight.flown_ = true;
    }
};

RewardFlight* RewardFlight::create(const Timing& timing, Point counter, FiniteTimeAction* arrival) {
    if (!arrival)
        return nullptr;
    const float durations[kParts] = {durationOf(timing.wait),    durationOf(timing.fadeIn),
                                     durationOf(timing.jump),    durationOf(timing.fly),
                                     durationOf(timing.fadeOut), arrival->getDuration()};
    return autoreleased(new RewardFlight(durations, counter, arrival));
}

float RewardFlight::total(const float (&durations)[kParts]) {
    float sum = 0;
    for (float d : durations)
        sum = sum + d;
    return sum;
}

RewardFlight::RewardFlight(const float (&durations)[kParts], Point counter,
                           FiniteTimeAction* arrival)
    : ActionInterval(total(durations)), fly_(durations[kFly]), counter_(counter),
      arrival_(arrival) {
    float end = 0;
    for (std::size_t i = 0; i < kParts; ++i) {
        end += durations[i];
        ends_[i] = end;
    }
}

void RewardFlight::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    clock_.reset();
}

void RewardFlight::stop() {
    Parts parts{*this};
    clock_.stop(parts);
    ActionInterval::stop();
}

void RewardFlight::update(float t) {
    // Most rewards on the field are still waiting for their turn, and the
    // wait shows nothing: the clock would only run the empty wait, whose
    // start, update and stop do nothing.
    if (t < 1 && clock_.atFirstPart() && t * duration_ + PartClock::kSplitEpsilon < ends_[kWait])
        return;
    Parts parts{*this};
    clock_.advance(parts, *this, t, duration_);
}

} // namespace zx::game
