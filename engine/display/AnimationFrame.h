#pragma once

#include "engine/base/Ref.h"
#include "engine/display/SpriteFrame.h"

namespace zx {

// One frame of an Animation: the sprite frame and how many delay units it
// stays on screen.
class AnimationFrame final : public Ref {
public:
    static AnimationFrame* create(SpriteFrame* frame, float delayUnits);

    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    float getDelayUnits() const { return delayUnits_; }

private:
    AnimationFrame(SpriteFrame* frame, float delayUnits) : frame_(frame), delayUnits_(delayUnits) {}

    RefPtr<SpriteFrame> frame_;
    float delayUnits_;
};

} // namespace zx
