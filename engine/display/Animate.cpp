#include "engine/display/Animate.h"

#include <cmath>

#include "engine/display/Sprite.h"

namespace zx {
namespace {

// Times are sums of frame intervals: a frame due within this fraction of a
// loop counts as due, so a 0.2 s frame shows on the 12th 1/60 s frame.
constexpr float kDueEpsilon = 1e-5f;

float loopDuration(const Animation* a) {
    return a->getDuration();
}

} // namespace

Animate* Animate::create(Animation* animation) {
    if (!animation)
        return nullptr;
    return autoreleased(new Animate(animation));
}

Animate::Animate(Animation* animation)
    : ActionInterval(loopDuration(animation) * static_cast<float>(animation->getLoops())),
      animation_(animation) {
    const float units = animation->getTotalDelayUnits();
    float accumulated = 0;
    for (const auto& frame : animation->getFrames()) {
        splitTimes_.push_back(units > 0 ? accumulated / units : 0);
        accumulated += frame->getDelayUnits();
    }
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    originalFrame_ = nullptr;
    if (sprite_ && animation_->getRestoreOriginalFrame())
        originalFrame_ = sprite_->displayFrame();
    nextFrame_ = 0;
    executedLoops_ = 0;
}

void Animate::stop() {
    if (sprite_ && originalFrame_ && animation_->getRestoreOriginalFrame())
        sprite_->setDisplayFrame(originalFrame_.get());
    originalFrame_ = nullptr;
    sprite_ = nullptr;
    ActionInterval::stop();
}

void Animate::update(float t) {
    if (!sprite_ || !target_)
        return;
    const auto& frames = animation_->getFrames();
    const unsigned loops = std::max(1u, animation_->getLoops());
    if (t < 1) {
        t *= static_cast<float>(loops);
        const auto loop = static_cast<unsigned>(t + kDueEpsilon);
        // A loop boundary passed: finish the frames of the loop before and
        // start again from the first.
        while (loop > executedLoops_) {
            for (; nextFrame_ < frames.size(); ++nextFrame_)
                sprite_->setDisplayFrame(frames[nextFrame_]->getSpriteFrame());
            nextFrame_ = 0;
            ++executedLoops_;
        }
        t = t - static_cast<float>(loop);
        if (t < 0)
            t = 0;
    } else {
        // The end: whatever is left of the last loop is shown.
        while (executedLoops_ + 1 < loops) {
            for (; nextFrame_ < frames.size(); ++nextFrame_)
                sprite_->setDisplayFrame(frames[nextFrame_]->getSpriteFrame());
            nextFrame_ = 0;
            ++executedLoops_;
        }
    }
    for (; nextFrame_ < frames.size(); ++nextFrame_) {
        if (splitTimes_[nextFrame_] > t + kDueEpsilon)
            break;
        sprite_->setDisplayFrame(frames[nextFrame_]->getSpriteFrame());
    }
}

} // namespace zx
